/*
 * Checks how a picture is cut into horizontal bands for the four ports of a sending card, and how
 * the menu of card ports is built. The layout cases work from a port capacity C of 655360 pixels:
 * the picture's area against C and 2C decides how many distinct bands there are, and the width
 * limits the rows in each. The menu test passes its own port count lookup, so it doesn't depend on
 * a real catalog.
 */
#include "config/model/screen/port_layout.h"

#include <gtest/gtest.h>

#include <array>

namespace kav::cfg {
namespace {

using Band = std::array<int, 4>;  // X, Y, W, H

// Gathers the sixteen port fields into one value, so a single comparison covers the layout.
std::array<Band, 4> Ports(const TTxc& t) {
    return {
        Band{t.Port1_X, t.Port1_Y, t.Port1_W, t.Port1_H}, Band{t.Port2_X, t.Port2_Y, t.Port2_W, t.Port2_H},
        Band{t.Port3_X, t.Port3_Y, t.Port3_W, t.Port3_H}, Band{t.Port4_X, t.Port4_Y, t.Port4_W, t.Port4_H}};
}

struct LayoutCase {
    const char* name;
    std::uint16_t w, h;
    std::array<Band, 4> ports;
};

// F is the number of full-width rows that fit in C, rounded down to a multiple of 32: for width
// 1440, 655360 div 1440 = 455 gives 448. Ports left without rows of their own repeat earlier bands
// instead of staying empty.
const LayoutCase kLayouts[] = {
    // 2073600 > 2C; 1920 x 384 > C, so F = 655360 div 1920 = 341 -> 320.
    {"w1920_h1080",
     1920,
     1080,
     {Band{0, 0, 1920, 320}, Band{0, 320, 1920, 320}, Band{0, 640, 1920, 320}, Band{0, 960, 1920, 120}}},
    // C < 786432 <= 2C; 1024 x 384 fits, the rest fits: ports 3 and 4 repeat 1 and 2.
    {"w1024_h768",
     1024,
     768,
     {Band{0, 0, 1024, 384}, Band{0, 384, 1024, 384}, Band{0, 0, 1024, 384}, Band{0, 384, 1024, 384}}},
    {"w800_h600_fits_one_port",
     800,
     600,
     {Band{0, 0, 800, 600}, Band{0, 0, 800, 600}, Band{0, 0, 800, 600}, Band{0, 0, 800, 600}}},
    {"w1280_h1024_exactly_2C",
     1280,
     1024,
     {Band{0, 0, 1280, 512}, Band{0, 512, 1280, 512}, Band{0, 0, 1280, 512}, Band{0, 512, 1280, 512}}},
    // > 2C with H 1024: 1600 x 512 > C, 1600 x 384 fits; 256 rows left for port 3, none for port 4.
    {"w1600_h1024",
     1600,
     1024,
     {Band{0, 0, 1600, 384}, Band{0, 384, 1600, 384}, Band{0, 768, 1600, 256}, Band{0, 0, 1600, 384}}},
    // F = 655360 div 3840 = 170 -> 160.
    {"w3840_h1080",
     3840,
     1080,
     {Band{0, 0, 3840, 160}, Band{0, 160, 3840, 160}, Band{0, 320, 3840, 160}, Band{0, 480, 3840, 160}}},
    // C < 1296000 <= 2C; the rest (516 rows) does not fit: min(384, F = 448).
    {"w1440_h900",
     1440,
     900,
     {Band{0, 0, 1440, 384}, Band{0, 384, 1440, 384}, Band{0, 0, 1440, 384}, Band{0, 384, 1440, 384}}},
    // > 2C with F = 256: the last 88 rows go to port 3, and port 4 repeats port 1.
    {"w2560_h600",
     2560,
     600,
     {Band{0, 0, 2560, 256}, Band{0, 256, 2560, 256}, Band{0, 512, 2560, 88}, Band{0, 0, 2560, 256}}},
};

class AutoLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AutoLayout, PortsCutThePictureIntoBands) {
    const auto& c = GetParam();
    TTxc txc;
    txc.Custom_Port = false;
    txc.Resolution_W = c.w;
    txc.Resolution_H = c.h;
    // Stale values: the layout must overwrite Port1_X, while Port2_R has to survive. Custom_Port
    // starts false to show that the layout turns it on.
    txc.Port1_X = 77;
    txc.Port2_R = 55;
    AutoLayoutTxcPorts(txc);
    EXPECT_TRUE(txc.Custom_Port);
    EXPECT_EQ(Ports(txc), c.ports);
    EXPECT_EQ(txc.Port2_R, 55) << "right and bottom edges are not part of the layout";
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ports, AutoLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TxcPortMenu, OneItemPerCataloguedPort) {
    TTx tx;
    // A new TTx already holds one sending card, so the two added below become cards 1 and 2.
    tx.GetTxc(0).Control_Type = 2560;
    auto second = std::make_unique<TTxc>();
    second->Control_Type = 9999;  // not in the catalog: no items
    tx.AddTxc(std::move(second));
    auto third = std::make_unique<TTxc>();
    third->Control_Type = 2818;
    tx.AddTxc(std::move(third));
    const PortCountLookup lookup = [](std::uint16_t type) -> std::optional<int> {
        if (type == 2560) return 2;
        if (type == 2818) return 4;
        return std::nullopt;
    };
    const auto items = BuildTxcPortMenu(tx, lookup);
    std::vector<std::string> names, captions;
    for (const auto& item : items) {
        names.push_back(item.Name);
        captions.push_back(item.Caption);
    }
    // The card without a catalog entry adds no items but keeps its number, so the names jump from
    // Txc0 to Txc2. Names and indexes count from 0, captions from 1.
    EXPECT_EQ(names, (std::vector<std::string>{"Txc0_Port0", "Txc0_Port1", "Txc2_Port0", "Txc2_Port1",
                                               "Txc2_Port2", "Txc2_Port3"}));
    EXPECT_EQ(captions.front(), "From send card 1, port 1");
    EXPECT_EQ(captions.back(), "From send card 3, port 4");
    EXPECT_EQ(items.back().Index1, 2);
    EXPECT_EQ(items.back().Index2, 3);

    tx.Tx_Mode = QIV_Mode;
    EXPECT_EQ(BuildTxcPortMenu(tx, lookup).size(), 6u);
    // Network card mode offers no ports at all, whatever the lookup returns.
    tx.Tx_Mode = Nic_Mode;
    EXPECT_TRUE(BuildTxcPortMenu(tx, lookup).empty());
}

}  // namespace
}  // namespace kav::cfg
