/*
 * Checks how a receiving card's outputs are divided into doors, and the widths and channel mapping
 * that go with them. Doors are records owned by the card, while DoorNum says how many of them
 * count, so the two can differ and several tests set them apart on purpose. The Doors helper turns
 * the records into tuples, which lets each test compare the complete door list after a call.
 */
#include "config/model/screen/rxc_doors.h"

#include <gtest/gtest.h>

#include "config/model/screen/tx.h"

namespace kav::cfg {
namespace {

// Tuples hold first output, last output, width. SetRxcDoor takes the width before the last output,
// so its arguments read in a different order.
std::vector<std::tuple<int, int, int>> Doors(const TRxc& card) {
    std::vector<std::tuple<int, int, int>> doors;
    for (int i = 0; i < card.Rxc_DoorCount(); ++i) {
        const auto& d = card.GetRxc_Door(i);
        doors.emplace_back(d.SOutput_Ord, d.EOutput_Ord, d.DoorWidth);
    }
    return doors;
}

// One door is the same as no split, so anything below 2 gives 0, and counts above 8 are held at 8.
TEST(RxcDoors, ClampDoorCount) {
    const std::pair<std::int64_t, std::uint32_t> cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 2},
                                                            {5, 5},  {8, 8}, {9, 8}};
    for (auto [n, clamped] : cases)
        EXPECT_EQ(ClampDoorCount(n), clamped) << n;
}

TEST(RxcDoors, CalcRxcMaxWidth) {
    struct Case {
        std::int64_t moduleType;
        std::uint32_t doors, width;
    };
    // The widths match 384 per door with a ceiling of 1024: 2 doors give 768, and 3 would give
    // 1152 but stop at 1024. Module type 2 has 1024 whatever the door count.
    const Case cases[] = {{0, 2, 768},  {0, 4, 1024}, {0, 0, 384},  {0, 1, 384},
                          {0, 3, 1024}, {2, 0, 1024}, {2, 2, 1024}, {5, 2, 768}};
    for (const auto& c : cases) {
        TRxc card;
        card.DoorNum = c.doors;
        EXPECT_EQ(CalcRxcMaxWidth(card, c.moduleType), c.width) << c.moduleType << "/" << c.doors;
        TScreen screen;
        screen.ModuleType = static_cast<std::uint8_t>(c.moduleType);
        screen.def_DoorNum = c.doors;
        EXPECT_EQ(CalcScreenDefMaxWidth(screen), c.width);
    }
}

TEST(RxcDoors, SetupLaysOutputsOverDoors) {
    struct Case {
        const char* what;
        std::uint32_t doorNum;
        std::uint8_t outputs;
        int existing;
        std::vector<std::tuple<int, int, int>> expected;
    };
    // Outputs are shared by whole division and the last door takes the remainder: 16 over 3 gives
    // 5, 5 and 6. Surplus records are removed, but with DoorNum 0 one default record (0 to 11,
    // width 384) stays. Counts of 1 and 9 leave the list alone.
    const Case cases[] = {
        {"3 doors of 16 outputs", 3, 16, 0, {{0, 4, 101}, {5, 9, 102}, {10, 15, 103}}},
        {"2 doors trims surplus", 2, 12, 5, {{0, 5, 101}, {6, 11, 102}}},
        {"8 doors of 16",
         8,
         16,
         0,
         {{0, 1, 101},
          {2, 3, 102},
          {4, 5, 103},
          {6, 7, 104},
          {8, 9, 105},
          {10, 11, 106},
          {12, 13, 107},
          {14, 15, 108}}},
        {"no doors keeps one record", 0, 16, 3, {{0, 11, 384}}},
        {"invalid count changes nothing", 9, 16, 2, {{0, 11, 384}, {0, 11, 384}}},
        {"one door changes nothing", 1, 16, 0, {}},
    };
    for (const auto& c : cases) {
        TRxc card;
        card.DoorNum = c.doorNum;
        card.OutputCount = c.outputs;
        for (int i = 0; i < c.existing; ++i)
            card.AddRxc_Door(std::make_unique<TRxc_Door>());
        // Distinct widths show which argument reached which door.
        SetupRxcDoors(card, 101, 102, 103, 104, 105, 106, 107, 108);
        EXPECT_EQ(Doors(card), c.expected) << c.what;
    }
}

TEST(RxcDoors, SetDoorUpdatesOrAppends) {
    TRxc card;
    SetRxcDoor(card, 0, 1, 200, 5);
    SetRxcDoor(card, 3, 6, 300, 9);  // fewer doors than index + 1: appended as door 1
    SetRxcDoor(card, 0, 2, 250, 4);
    EXPECT_EQ(Doors(card), (std::vector<std::tuple<int, int, int>>{{2, 4, 250}, {6, 9, 300}}));

    TScreen screen;
    SetScreenDefDoor(screen, 0, 0, 100, 7);
    SetScreenDefDoor(screen, 0, 1, 120, 8);
    ASSERT_EQ(screen.def_Rxc_DoorCount(), 1);
    EXPECT_EQ(screen.Getdef_Rxc_Door(0).DoorWidth, 120);
    EXPECT_EQ(screen.Getdef_Rxc_Door(0).EOutput_Ord, 8);
}

// A load that fits the first door (up to 100) comes back unchanged; from 101 on the result is the
// second door's 300, even for 5000. The third record would give 900 if DoorNum were ignored.
TEST(RxcDoors, DoorSpanWidth) {
    TRxc card;
    EXPECT_EQ(DoorSpanWidth(card, 500), 500u);  // no doors
    card.DoorNum = 2;
    SetRxcDoor(card, 0, 0, 100, 5);
    SetRxcDoor(card, 1, 6, 300, 11);
    SetRxcDoor(card, 2, 0, 900, 0);  // beyond DoorNum: never counted
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{80, 80}, {100, 100}, {101, 300}, {5000, 300}};
    for (auto [load, span] : cases)
        EXPECT_EQ(DoorSpanWidth(card, load), span) << load;
    EXPECT_EQ(Doors(card).size(), 3u) << "doors left unchanged";
}

TEST(RxcDoors, DefaultChannelMapping) {
    struct Case {
        const char* what;
        int channel;
        int value;
        bool isDefault;
    };
    // Each case changes one channel of a new mapping. The value 255 switches a channel off, which
    // still counts as default for channels 24 to 31 but not for 23 and below.
    const Case cases[] = {{"identity", 0, 0, true},
                          {"high channel off", 24, 255, true},
                          {"last channel off", 31, 255, true},
                          {"low channel off", 23, 255, false},
                          {"low channel moved", 3, 4, false},
                          {"high channel moved", 30, 0, false}};
    for (const auto& c : cases) {
        TRxc_ChMux mux;
        mux.ChMux(c.channel) = static_cast<std::uint8_t>(c.value);
        EXPECT_EQ(IsDefaultChMux(mux), c.isDefault) << c.what;
    }
}

TEST(RxcDoors, ScreenMaxWidthOfTheSendingDevice) {
    TTx tx;
    tx.AddScreen(std::make_unique<TScreen>());
    tx.AddScreen(std::make_unique<TScreen>());
    auto card = std::make_unique<TRxc>();
    card->Width = 300;
    tx.GetScreen(1).AddRxc(std::move(card));
    // A screen without cards reports 128 rather than 0, and a missing screen raises the list error
    // instead of returning a width.
    EXPECT_EQ(GetScreenMaxWidth(tx, 0), 128u);
    EXPECT_EQ(GetScreenMaxWidth(tx, 1), 300u);
    EXPECT_THROW(GetScreenMaxWidth(tx, 2), EListError);
}

}  // namespace
}  // namespace kav::cfg
