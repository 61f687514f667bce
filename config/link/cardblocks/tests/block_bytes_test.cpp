/*
 * Pins the exact bytes that the parameter, table, door and module builders produce, and the
 * changes a chip description makes to a parameter set. The byte tests fill a model object, call
 * one builder and compare the whole result or chosen positions. The chip tests share a fixture
 * that installs the PWM model factory and parses small XML snippets. Several tests go on changing
 * one object between expectations, so the order of their statements matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "config/link/cardblocks/chip_dpara.h"
#include "config/link/cardblocks/dpara_bytes.h"
#include "config/link/cardblocks/module_bytes.h"
#include "config/link/cardblocks/table_bytes.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/scan/tests/scan_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Turns a fixed array into a vector, so that results of different sizes compare with one type. The
// expected lists stand in extra parentheses because a macro would split them at the commas inside
// the braces.
template <std::size_t N>
Bytes B(const std::array<uint8_t, N>& a) {
    return Bytes(a.begin(), a.end());
}

TEST(DparaBytes, GammaAndModeBytes) {
    cfg::TRxc_DPARA d;
    d.Gamma_Mode = cfg::Gamma_Balanced;
    d.Gamma_Quality = cfg::Quality_Enhanced;
    d.GAMMA_R = 22;
    // 128 + 64 + 22 = 214: the two settings take the top bits and GAMMA_R the low six.
    EXPECT_EQ(GammaByte(d), 0x80 + 0x40 + 22);
    d.Gamma_Type = cfg::GammaType_Advanced;
    d.Gamma_Ad_Type = cfg::GammaAd_PresetC;
    EXPECT_EQ(GammaByte(d), 0xFF) << "bits 7 and 6 and the low six bits 0x3F";

    d.Display_Mode_HR = cfg::Display_PWM_HR;
    d.BrightMode_HR = cfg::BrightMode_High;
    // 128 + 16 + 3 = 147. The 3 comes from the advanced gamma type still set above; once the type
    // is normal again, the expectations below have no such part.
    EXPECT_EQ(ModeByte(d, true), (4 << 5) + (2 << 3) + 3) << "the advanced preset is added";
    d.Gamma_Type = cfg::GammaType_Normal;
    d.Display_Mode = cfg::Display_Text;
    d.OE_Min_Auto = true;
    // 64 + 24 = 88 while the minimum is automatic; with it off, OE_Min_Mode decides and the byte
    // is 64 + 8 = 72.
    EXPECT_EQ(ModeByte(d, false), (2 << 5) | (3 << 3));
    d.OE_Min_Auto = false;
    d.OE_Min_Mode = cfg::OEMin_Refresh;
    EXPECT_EQ(ModeByte(d, false), (2 << 5) | (1 << 3));
}

TEST(DparaBytes, TimingAfterglowAndHighRefresh) {
    cfg::TRxc_DPARA d;
    d.OE_Min = 0x1234;
    d.Freq_H = 5;
    d.Freq_L = 0x1A;
    // Freq_H 5 and the low four bits of Freq_L 0x1A join into 0x5A, and OE_Min goes out low byte
    // first as 34 12.
    EXPECT_EQ(B(TimingBytes(d, false)), (Bytes{12, 8, 23, 9, 0x5A, 9, 0x34, 0x12, 0}));
    d.Gray_Scale_HR = 14;
    d.OE_Min_HR = 300;
    // The high-refresh set has its own fields: 300 is 0x012C, sent as 2C 01, and the 0x5A of the
    // normal frequencies does not show up.
    EXPECT_EQ(B(TimingBytes(d, true)), (Bytes{14, 6, 6, 6, 0x33, 9, 0x2C, 0x01, 0}));

    d.Blanking = 0x0102;
    d.AfterglowStart = 3;
    d.AfterglowEnd = 0x0405;
    // The last three bytes are the frame period, low byte first: 2083333 is 0x1FCA05.
    EXPECT_EQ(B(AfterglowBytes(d, 60)), (Bytes{2, 1, 0, 0, 3, 0, 5, 4, 3, 0x05, 0xCA, 0x1F}));
    EXPECT_EQ(FramePeriod(60), 2083333u);
    // A rate of zero has to give 0 and not divide.
    EXPECT_EQ(FramePeriod(0), 0u);

    d.User_Freq_Factor_HR = 0x102;
    d.Scan_Rate_HR = 4;
    d.Scan_Num_HR = 7;
    d.Scene_Time_HR = 0x11223344;
    // Only the low byte of the factor 0x102 is kept.
    EXPECT_EQ(B(HighRefreshPara0(d)), (Bytes{0x02, 4}));
    EXPECT_EQ(B(HighRefreshPara1(d)), (Bytes{7, 0x44, 0x33, 0x22, 0x11}));

    // Filled by position, so reordering the fields of TSparaValues would change what this checks.
    // The first three values take a byte each, a zero follows, and the other six are 16-bit, low
    // byte first: 16 bytes in all.
    TSparaValues v{1, 2, 3, 0x0405, 0x0607, 0x0809, 128, 96, 0x0A0B};
    EXPECT_EQ(B(SparaBytes(v)), (Bytes{1, 2, 3, 0, 5, 4, 7, 6, 9, 8, 128, 0, 96, 0, 0x0B, 0x0A}));
}

// Every value has a non-zero high byte, so an item cut to its low byte can be told from a whole
// one. The normal row order gets no items here.
void AddItems(cfg::TRxc_DPARA& d, int n) {
    for (int i = 0; i < n; ++i) {
        auto rs = std::make_unique<cfg::TRxc_RSTableItem>();
        rs->RSTableItem = static_cast<uint16_t>(0x0100 + i);
        auto rsHr = std::make_unique<cfg::TRxc_RSTableItem>();
        // Read from rs before its ownership moves into the parameter set on the next line.
        rsHr->RSTableItem = rs->RSTableItem;
        d.AddRSTableItem(std::move(rs));
        d.AddRSTableItem_HR(std::move(rsHr));
        auto row = std::make_unique<cfg::TWordItem>();
        row->WordItem = static_cast<uint16_t>(0x0200 + i);
        d.AddRowOrderItem_HR(std::move(row));
    }
}

TEST(TableBytes, RSTableWidthsAndPadding) {
    cfg::TRxc_DPARA d;
    AddItems(d, 10);
    auto normal = RSTableBytes(d, TRefreshKind::Normal);
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->count, 10);
    EXPECT_EQ(normal->bytes.size(), 20u);
    // The first item is 0x0100 and the tenth 0x0109, each low byte first.
    EXPECT_EQ((Bytes{normal->bytes[0], normal->bytes[1], normal->bytes[18], normal->bytes[19]}),
              (Bytes{0x00, 0x01, 0x09, 0x01}));
    PadTo1024(normal->bytes, true);
    EXPECT_EQ(normal->bytes.size(), 1024u);

    d.Display_Mode_HR = cfg::Display_RefreshRate_HR;
    auto low = RSTableBytes(d, TRefreshKind::HighRefresh);
    ASSERT_TRUE(low);
    // Same items, but outside the PWM display mode the 0x01 high bytes are gone.
    EXPECT_EQ(low->bytes, (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    d.Display_Mode_HR = cfg::Display_PWM_HR;
    EXPECT_EQ(RowOrderBytes(d, TRefreshKind::HighRefresh)->bytes.size(), 20u);
    // A set that is neither normal nor high refresh gives no table at all, which differs from an
    // empty one.
    EXPECT_FALSE(RSTableBytes(d, TRefreshKind::Other));
}

TEST(TableBytes, ETableDataOffsetsAndScanTable) {
    cfg::ScanJson scan = cfg::ScanJson::object();
    scan["EMPTY_TABLE"] = cfg::ScanJson::array();
    for (int i = 0; i < 20; ++i)
        scan["EMPTY_TABLE"].push_back({{"EMPTY_DATA", i == 0 || i == 9 ? 1 : 0}});
    const Bytes e = ETableBytes(scan);
    ASSERT_EQ(e.size(), 1024u);
    // Entry 0 sets bit 0 of byte 0, and entry 9 sets bit 1 of byte 1; the other 1022 bytes stay
    // zero.
    EXPECT_EQ((Bytes{e[0], e[1], e[2]}), (Bytes{0x01, 0x02, 0x00}));
    EXPECT_EQ(std::count(e.begin(), e.end(), 0), 1022);

    cfg::TDATA_OFFSET offsets{};
    offsets[0] = 12;
    offsets[2] = 1;
    const Bytes o = DataOffsetBytes(true, offsets);
    ASSERT_EQ(o.size(), 769u);
    // After the flag byte, 12 is sent as 500 (F4 01), the untouched offset as 0, and 1 as 511 (FF
    // 01).
    EXPECT_EQ((Bytes{o[0], o[1], o[2], o[3], o[4], o[5], o[6]}), (Bytes{1, 0xF4, 0x01, 0, 0, 0xFF, 0x01}));

    // Two rows of four positions; the second row starts beyond the limit of one row.
    cfg::ScanJson yq = cfg::ScanJson::object();
    yq["SCAN_TABLEYQ"] = cfg::ScanJson::array();
    for (int p : {1, 2, 3, 4, 9, 10, 11, 12})
        yq["SCAN_TABLEYQ"].push_back({{"ScanYQ_Pos", p}});
    // The second row starts at 9, beyond 1 x 4, and is dropped; positions 1-4 go out as 0-3.
    EXPECT_EQ(ScanYQTableBytes(yq, 1, 2, 4, true), (Bytes{0, 0, 1, 0, 2, 0, 3, 0}));
    // With a limit of 4 x 4 = 16 both rows stay: 2 rows x 4 positions x 2 bytes.
    EXPECT_EQ(ScanYQTableBytes(yq, 4, 2, 4, true).size(), 16u);
    EXPECT_EQ(ScanYQTableBytes(yq, 1, 2, 4, false).size(), 128u) << "64 positions a row, zeros after four";
}

// One card and the two blocks expected from it. Entry i of outputs belongs to entry i of widths,
// so outputs needs at least as many entries; doorNum is given separately because the card stores
// it apart from its list.
struct DoorCase {
    const char* name;
    std::vector<uint16_t> widths;
    std::vector<uint8_t> outputs;
    uint32_t doorNum;
    uint32_t route;
    uint16_t extent;
    Bytes first;
    Bytes second;
};

TEST(TableBytes, DoorBlocks) {
    // Three doors of 256 start at 0, 256 and 512. Output 4 is doubled to 8 and packed as 8 x 8 + 1
    // = 65. From right to left only the trimmed third door moves, from 512 to 344. The 640 door
    // covers the extent alone, so just its width 0x0280 is sent. Eight doors of 64 reach only 512,
    // and the last still starts at 448.
    const DoorCase cases[] = {
        {"three doors, left to right",
         {256, 256, 256},
         {0, 4, 8},
         3,
         0,
         600,
         {1, 3, 0, 1, 0, 0, 0, 8 * 8 + 1, 0, ((16 * 8) & 0xF8) | 2, 0, 0},
         Bytes(8, 0)},
        {"three doors, right to left",
         {256, 256, 256},
         {0, 4, 8},
         3,
         1,
         600,
         {1, 3, 0, 1, 0, 0, 0, 8 * 8 + 1, 344 & 0xFF, ((16 * 8) & 0xF8) + (344 >> 8), 0, 0},
         Bytes(8, 0)},
        {"one door as wide as the card",
         {640, 256},
         {0, 4},
         2,
         0,
         600,
         {0, 0, 0x80, 0x02, 0, 0, 0, 0, 0, 0, 0, 0},
         Bytes(8, 0)},
        {"no doors", {}, {}, 0, 0, 600, Bytes(12, 0), Bytes(8, 0)},
        {"eight doors too narrow: the last is lengthened",
         {64, 64, 64, 64, 64, 64, 64, 64},
         {0, 1, 2, 3, 4, 5, 6, 7},
         8,
         0,
         600,
         {1, 8, 64, 0, 0, 0, 64, 2 * 8, 128, 4 * 8, 192, 6 * 8},
         {0, 8 * 8 + 1, 64, ((10 * 8) & 0xF8) + 1, 128, ((12 * 8) & 0xF8) + 1, 192, ((14 * 8) & 0xF8) + 1}},
    };
    for (const auto& c : cases) {
        cfg::TRxc card;
        card.DoorNum = c.doorNum;
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            auto door = std::make_unique<cfg::TRxc_Door>();
            door->DoorWidth = c.widths[i];
            door->SOutput_Ord = c.outputs[i];
            card.AddRxc_Door(std::move(door));
        }
        const auto [first, second] = DoorBlocks(card, c.route, c.extent);
        EXPECT_EQ(B(first), c.first) << c.name;
        EXPECT_EQ(B(second), c.second) << c.name;
        // Trimming works on copies: the third door counts as 88 in the calculation but must still
        // be 256 on the card.
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(card.GetRxc_Door(static_cast<int>(i)).DoorWidth, c.widths[i])
                << c.name << ": the card's doors stay";
    }
}

TEST(ModuleBytes, IdentityAndOptionPieces) {
    cfg::TScreen screen;
    screen.Chip_ID = 0x23;
    screen.Chip_ID_Sub = 0x105;
    screen.Chip_ID_Ord = 7;
    screen.Scan_Mode = 0;
    screen.OE = 1;
    screen.DA = 0;
    screen.RouteSeq = 2;
    auto scan = cfg::test::MakeScan(16, 2, 1, 64);
    scan["MPARA"][0]["Special_Tag"] = 1;
    scan["MPARA"][0]["ETABLE_LEN"] = 0x0203;
    const TModuleGeometry g = ReadModuleGeometry(scan);

    // Chip_ID_Sub 0x105 leaves only its low byte 5 in the second place, and the table length
    // 0x0203 appears as 3, 2.
    EXPECT_EQ(B(IdentityPiece(screen, g, {1, true, 5})),
              (Bytes{0xA3, 0x05, 0x90, 1, 0, 1, 2, 1, 64, 0, 16, 0, 3, 2, 5, 7, 0x24}));
    const auto plain = IdentityPiece(screen, g, {0, false, 0});
    EXPECT_EQ((Bytes{plain[0], plain[2], plain[14]}), (Bytes{0x23, 0x10, 0}));
    screen.Scan_Mode = 1;
    // Byte 2 was 0x90 in the first call; with Scan_Mode 1 it stays 0x10 although the second option
    // is true again.
    EXPECT_EQ(IdentityPiece(screen, g, {0, true, 0})[2], 0x10);

    // Both arguments change between these two calls, so together they account for the difference
    // of 0x12.
    EXPECT_EQ(B(ConfOptionPiece(g, true, 1)), (Bytes{0, 0x1B}));
    EXPECT_EQ(B(ConfOptionPiece(g, false, 0)), (Bytes{0, 0x09}));
}

// The factory is installed before each test because applying a chip may have to create a PWM
// model. Chip reloads the one shared document, so a node from an earlier call must not be used
// after the next.
class ChipDparaTest : public ::testing::Test {
  protected:
    void SetUp() override { cfg::InstallPwmModelFactory(); }
    pugi::xml_node Chip(const char* xml) {
        EXPECT_TRUE(doc.load_string(xml));
        return doc.first_child();
    }
    kav::testing::TempProgramFolder folder;
    pugi::xml_document doc;
    cfg::TScreen screen;
};

TEST_F(ChipDparaTest, ModeZeroSetsTheFrequenciesAndNoModel) {
    cfg::TRxc_DPARA& d = screen.DPara();
    // Values unlike the expected 3, 3 and 6, so that the test fails if mode 0 leaves them alone.
    d.Freq_L_HR = 7;
    d.Freq_H_HR = 8;
    d.Freq_HR = 9;
    ApplyChipTypeToDpara(Chip(R"(<ChipType RSTable_Enabled="0" Pwm_Mode="0"/>)"), d, screen);
    EXPECT_EQ((std::vector<int>{d.Freq_L_HR, d.Freq_H_HR, d.Freq_HR, d.Gray_Scale_HR}),
              (std::vector<int>{3, 3, 6, 0}));
    EXPECT_FALSE(d.Pwm_HR);
    EXPECT_FALSE(d.RSTable_Enabled_HR);
    EXPECT_EQ(d.Gamma_Type, cfg::GammaType_Normal);
}

TEST_F(ChipDparaTest, TheChipsSilanAttributeChoosesTheSilanSequence) {
    cfg::TRxc_DPARA& d = screen.DPara();
    ApplyChipTypeToDpara(Chip(R"(<ChipType RSTable_Enabled="0" Silan="1"/>)"), d, screen);
    EXPECT_EQ(d.Silan, 1);
    // Applied to the same parameter set, so the 1 from the first chip has to be cleared and not
    // merely left unset.
    ApplyChipTypeToDpara(Chip(R"(<ChipType RSTable_Enabled="0"/>)"), d, screen);
    EXPECT_EQ(d.Silan, 0) << "a chip without the attribute is no Silan chip";
}

TEST_F(ChipDparaTest, ModelGrayScaleFollowsTheModeAndOwnGammaFillsTheTable) {
    cfg::TRxc_DPARA& d = screen.DPara();
    // A filler that shows how far the chip's gamma list reaches: its three values replace entries
    // 0-2, and entry 3 keeps the 9.
    d.Custom_GAMR.fill(9);
    ApplyChipTypeToDpara(Chip(R"(<ChipType RSTable_Enabled="0" Pwm_Register="1" Pwm_Mode="12">
                                   <OwnGamma><G GammaValue="1,2,3"/></OwnGamma></ChipType>)"),
                         d, screen);
    ASSERT_TRUE(d.Pwm_HR);
    EXPECT_TRUE(d.Pwm_Register_HR);
    EXPECT_EQ(ModelGrayScale(d.Pwm_HR.get()), 12u);
    EXPECT_EQ(d.Gamma_Type, cfg::GammaType_Advanced);
    EXPECT_EQ(d.Gamma_Ad_Type, cfg::GammaAd_PresetA);
    EXPECT_EQ((std::vector<int>{d.Custom_GAMR[0], d.Custom_GAMR[2], d.Custom_GAMR[3]}),
              (std::vector<int>{1, 3, 9}));

    d.Gray_Scale_HR = 5;
    // This chip names no mode, so the 12 comes from the model the parameter set already holds.
    SyncDparaGrayScale(Chip(R"(<ChipType RSTable_Enabled="0"/>)"), d);
    EXPECT_EQ(d.Gray_Scale_HR, 12);
    d.Gray_Scale_HR = 5;
    SyncDparaGrayScale(Chip(R"(<ChipType/>)"), d);
    EXPECT_EQ(d.Gray_Scale_HR, 5) << "an RS-table chip keeps its gray scale";

    // A marker value: it must still be there afterwards, which shows that the output is left
    // unwritten.
    uint8_t gray = 99;
    GetPwmGrayScaleHR(d, gray);
    EXPECT_EQ(gray, 99) << "mode 12 reports no depth of its own";
}

TEST_F(ChipDparaTest, ComputedDepthIsClampedForTheHighRefreshPage) {
    cfg::TRxc_DPARA& d = screen.DPara();
    ApplyChipTypeToDpara(Chip(R"(<ChipType RSTable_Enabled="0" Pwm_Register="1" Pwm_Mode="1"/>)"), d, screen);
    ASSERT_TRUE(d.Pwm_HR);
    const auto depth = ModelGrayScale(d.Pwm_HR.get());
    ASSERT_TRUE(depth);
    // The parameter set stores the model's depth as computed; only the value for the page is
    // limited to 10..16.
    EXPECT_EQ(d.Gray_Scale_HR, static_cast<uint8_t>(*depth));
    // Starts outside 10..16, so an output that is never written fails the check below.
    uint8_t gray = 0;
    GetPwmGrayScaleHR(d, gray);
    EXPECT_EQ(gray, std::clamp<uint32_t>(*depth, 10, 16));
}

}  // namespace
}  // namespace kav::link
