/*
 * Checks the scan tables stored in the screen parameters for the normal and the high-refresh
 * display, and the figures derived from them. Each build fills two parallel lists, one with row
 * numbers and one with the row order of the scan description. Screen route, scan route and the
 * check flag decide whether an order is reversed. The helpers at the top copy the lists into plain
 * vectors so that a test can compare them whole.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/model/catalogs/library_catalogs.h"
#include "config/model/scan/scan_table.h"
#include "config/model/scan/tests/scan_fixture.h"
#include "config/model/tables/rs_table.h"

namespace kav::cfg {
namespace {

std::vector<std::uint16_t> RS(const TRxc_DPARA& d) {
    std::vector<std::uint16_t> v;
    for (int i = 0; i < d.RSTableItemCount(); ++i)
        v.push_back(d.GetRSTableItem(i).RSTableItem);
    return v;
}
std::vector<std::uint16_t> Rows(const TRxc_DPARA& d) {
    std::vector<std::uint16_t> v;
    for (int i = 0; i < d.RowOrderItemCount(); ++i)
        v.push_back(d.GetRowOrderItem(i).WordItem);
    return v;
}
std::vector<std::uint16_t> RS_HR(const TRxc_DPARA& d) {
    std::vector<std::uint16_t> v;
    for (int i = 0; i < d.RSTableItem_HRCount(); ++i)
        v.push_back(d.GetRSTableItem_HR(i).RSTableItem);
    return v;
}
std::vector<std::uint16_t> Rows_HR(const TRxc_DPARA& d) {
    std::vector<std::uint16_t> v;
    for (int i = 0; i < d.RowOrderItem_HRCount(); ++i)
        v.push_back(d.GetRowOrderItem_HR(i).WordItem);
    return v;
}

TEST(ChipRSTableMode, FollowsTheChipSwitch) {
    struct Case {
        std::uint8_t enabled;
        std::uint8_t highRefresh;
        TRxc_DisplayMode_HR mode;
        std::uint8_t highRefreshAfter;
        TRxc_DisplayMode_HR modeAfter;
    };
    // A switch other than 1 forces high refresh on and PWM mode. With 1, PWM gives way to
    // refresh-rate mode, but only while high refresh is on, and gray mode is kept.
    const std::vector<Case> cases = {
        {0, 0, Display_Gray_HR, 1, Display_PWM_HR},        {2, 1, Display_RefreshRate_HR, 1, Display_PWM_HR},
        {1, 1, Display_PWM_HR, 1, Display_RefreshRate_HR}, {1, 0, Display_PWM_HR, 0, Display_PWM_HR},
        {1, 1, Display_Gray_HR, 1, Display_Gray_HR},
    };
    for (const auto& c : cases) {
        TTx tx;
        TRxc_DPARA d;
        tx.Rxc_HighRefresh = c.highRefresh;
        d.Display_Mode_HR = c.mode;
        ApplyChipRSTableMode(c.enabled, tx, d);
        EXPECT_EQ(tx.Rxc_HighRefresh, c.highRefreshAfter);
        EXPECT_EQ(d.Display_Mode_HR, c.modeAfter);

        // This variant gets no TTx and so cannot see the high-refresh flag: with switch 1 and PWM
        // it selects refresh-rate mode even in the row where the flag is 0.
        TRxc_DPARA alone;
        alone.Display_Mode_HR = c.mode;
        ApplyRSTableDisplayMode(c.enabled, alone);
        const TRxc_DisplayMode_HR expected = c.enabled != 1             ? Display_PWM_HR
                                             : c.mode == Display_PWM_HR ? Display_RefreshRate_HR
                                                                        : c.mode;
        EXPECT_EQ(alone.Display_Mode_HR, expected);
    }
}

class RSTables : public ::testing::Test {
  protected:
    // Returns the screen just added, so its index is always ScreenCount() - 1.
    TScreen& AddScreen(std::uint32_t routeSeq) {
        tx.AddScreen(std::make_unique<TScreen>());
        TScreen& s = tx.GetScreen(tx.ScreenCount() - 1);
        s.RouteSeq = routeSeq;
        return s;
    }
    testing::TempProgramFolder folder;
    TTx tx;
};

TEST_F(RSTables, NormalTableEntriesAndRowOrder) {
    TScreen& screen = AddScreen(1);
    TRxc_DPARA& d = screen.DPara();
    // Scan route 1 equals the screen's route, so nothing is reversed and Row_Ord can be compared
    // row by row.
    ScanJson scan = test::MakeScan(4, 0, 1);
    const std::vector<int> rowOrd = {18, 40, 2, 3};
    for (int i = 0; i < 4; ++i)
        scan["ROW_TABLE"][i]["Row_Ord"] = rowOrd[static_cast<std::size_t>(i)];
    d.ClearRSTableItem();
    BuildRSTable(tx, 0, 4, d, scan, true);

    const TScanTable table(4, d.Gray_Scale, DisplayModeRefreshFactor(d.Display_Mode));
    // More entries than the 4 scan lines are required, so that the loop below covers rows that
    // occur more than once.
    ASSERT_GT(table.stableLen, 4u);
    ASSERT_EQ(d.RSTableItemCount(), static_cast<int>(table.stableLen));
    ASSERT_EQ(d.RowOrderItemCount(), static_cast<int>(table.stableLen));
    for (std::uint32_t i = 0; i < table.stableLen; ++i) {
        const auto& row = table.stable[i];
        // The low byte holds the bit in its high half and the OE code in its low half. For row 1
        // with bit 11 and OE 7 the entry is 0x01B7, and with Row_Ord 40 the row-order entry is
        // 0x08B7.
        const std::uint16_t low = static_cast<std::uint16_t>(((row.bit << 4) & 0xF0) | (row.oe & 0x0F));
        EXPECT_EQ(RS(d)[i], ((row.abcde & 0x1F) << 8) | low);
        // Row-order values keep their low five bits: 40 becomes 8.
        EXPECT_EQ(Rows(d)[i], ((rowOrd[row.abcde] & 0x1F) << 8) | low);
    }
    // Rebuilding leaves no entry of the previous call behind.
    BuildRSTable(tx, 0, 4, d, scan, true);
    EXPECT_EQ(d.RSTableItemCount(), static_cast<int>(table.stableLen));
}

TEST_F(RSTables, ReversedRowOrderAndShortRowTable) {
    TRxc_DPARA& d = AddScreen(0).DPara();
    ScanJson scan = test::MakeScan(4, 0, 1);  // made right to left, the screen runs left to right
    for (int i = 0; i < 4; ++i)
        scan["ROW_TABLE"][i]["Row_Ord"] = 20 + i;
    BuildRSTable(tx, 0, 4, d, scan, true);
    const auto rs = RS(d);
    const auto rows = Rows(d);
    // Row r takes the Row_Ord of row 3 - r, so row 0 gets 23 and row 3 gets 20. The values stay
    // below 32 and lose nothing to the five-bit limit.
    for (std::size_t i = 0; i < rs.size(); ++i)
        EXPECT_EQ(rows[i] >> 8, 20 + 3 - (rs[i] >> 8)) << i;
    // With the check flag off the same differing routes cause no reversal.
    BuildRSTable(tx, 0, 4, d, scan, false);
    const auto straight = Rows(d);
    for (std::size_t i = 0; i < rs.size(); ++i)
        EXPECT_EQ(straight[i] >> 8, 20 + (RS(d)[i] >> 8)) << i;

    // Three rows cannot serve four scan lines, so the row order falls back to the plain row
    // numbers.
    scan["ROW_TABLE"].erase(3);
    BuildRSTable(tx, 0, 4, d, scan, true);
    EXPECT_EQ(Rows(d), RS(d));
}

TEST_F(RSTables, HighRefreshPwmModeRows) {
    struct Case {
        std::uint32_t screenRoute;
        int scanRoute;
        bool check;
        std::vector<std::uint16_t> rows;
        std::vector<std::uint16_t> rs;
    };
    // In PWM mode there is one entry for each scan line, with the row in the high byte and a low
    // byte of 0.
    const std::vector<std::uint16_t> down = {0x0300, 0x0200, 0x0100, 0x0000};
    const std::vector<std::uint16_t> up = {0x0000, 0x0100, 0x0200, 0x0300};
    // In these cases the row order depends on the scan route alone: descending for 0 and 3,
    // ascending for 1. The row numbers are reversed only for screen route 1 against scan route 0
    // with the check on; 2 against 1 differs too and stays ascending.
    const std::vector<Case> cases = {
        {0, 0, true, down, up}, {1, 0, true, down, down}, {1, 0, false, down, up},
        {2, 1, true, up, up},   {3, 3, true, down, up},
    };
    for (const auto& c : cases) {
        TRxc_DPARA& d = AddScreen(c.screenRoute).DPara();
        d.Display_Mode_HR = Display_PWM_HR;
        BuildRSTableHR(tx, tx.ScreenCount() - 1, 4, d, test::MakeScan(4, 0, c.scanRoute), c.check);
        EXPECT_EQ(Rows_HR(d), c.rows) << c.screenRoute << "/" << c.scanRoute;
        EXPECT_EQ(RS_HR(d), c.rs) << c.screenRoute << "/" << c.scanRoute;
    }
}

TEST_F(RSTables, HighRefreshTableModesHoldTheParameterBlock) {
    OpenLibraryCatalogs();
    TRxc_DPARA& d = AddScreen(1).DPara();
    d.Display_Mode_HR = Display_RefreshRate_HR;
    d.Scan_Rate_HR = 4;
    ScanJson scan = test::MakeScan(16, 0, 1);
    for (int i = 0; i < 16; ++i)
        scan["ROW_TABLE"][i]["Row_Ord"] = 15 - i;
    BuildRSTableHR(tx, 0, 16, d, scan, true);
    // Closed before the first assertion, because a failing ASSERT leaves the test at once and
    // would leave the catalogs open.
    CloseLibraryCatalogs();
    const auto rs = RS_HR(d);
    const auto rows = Rows_HR(d);
    // In the table modes each item carries one byte of the 640-byte parameter block instead of a
    // row entry.
    ASSERT_EQ(rs.size(), 640u);
    ASSERT_EQ(rows.size(), 640u);
    EXPECT_EQ(rs[0], 4) << "four refresh groups";
    // The 48 default slots divided among 4 groups give 12 entries in each.
    EXPECT_EQ(rs[128], 12);
    EXPECT_EQ(rs[384], 0xB7);
    for (int i = 0; i < 16; ++i) {
        // The first list carries the block with Row_Ord, the second its twin with plain row
        // numbers.
        EXPECT_EQ(rs[256 + i], 15 - i);
        EXPECT_EQ(rows[256 + i], i);
    }
    EXPECT_FALSE(d.Custom_GrayTable_HR.empty());
    EXPECT_EQ(d.Scan_Num_HR, 2u);
}

TEST(RouteSeqIndex, PositionsInOptionOrder) {
    // Routes 1 and 0 trade places in the option order, and an unknown value such as 7 selects the
    // first option.
    const std::vector<std::pair<std::uint8_t, int>> cases = {{1, 0}, {0, 1}, {2, 2}, {3, 3}, {7, 0}};
    for (const auto& [value, index] : cases)
        EXPECT_EQ(RouteSeqToIndex(value), index) << int(value);
}

TEST(MaxRSTableOE, LargestSlot) {
    TRxc_DPARA d;
    d.ClearRSTableItem();
    EXPECT_EQ(MaxRSTableOE(d), 0);
    // Only the low four bits count: the first entry is the larger number but has OE 7, the second
    // has 9.
    for (std::uint16_t v : {0x03B7, 0x0129}) {
        auto item = std::make_unique<TRxc_RSTableItem>();
        item->RSTableItem = v;
        d.AddRSTableItem(std::move(item));
    }
    EXPECT_EQ(MaxRSTableOE(d), 9);
}

TEST(DutyAndRefresh, TwoEntriesAndEmptyTable) {
    TRxc_DPARA d;
    d.ClearRSTableItem();
    d.Freq_L = 3;
    d.Freq_H = 3;
    d.H_Forward = 8;
    d.H_En = 23;
    d.H_Back = 9;
    d.OE_Forward = 9;
    const ScanJson scan = test::MakeScan(16);
    int refresh = 0;
    // The -1 shows that an empty table sets the duty to 0 rather than leaving it alone.
    double duty = -1;
    CalcDutyAndRefresh(128, scan, d, 10, refresh, duty);
    EXPECT_EQ(refresh, 30);
    EXPECT_EQ(duty, 0.0);
    // The OE codes are 0 and 1. With OE_Min 10 they are on for 10 x 8 and 20 x 8, together the 240
    // expected below.
    for (std::uint16_t v : {0x0100, 0x0211}) {
        auto item = std::make_unique<TRxc_RSTableItem>();
        item->RSTableItem = v;
        d.AddRSTableItem(std::move(item));
    }
    CalcDutyAndRefresh(128, scan, d, 10, refresh, duty);
    EXPECT_NEAR(duty, 240.0 / 17168.0 * 100.0, 1e-12);
    EXPECT_EQ(refresh, 58824);
    // OE_Min 0 counts as 1: on 8 and 16.
    CalcDutyAndRefresh(128, scan, d, 0, refresh, duty);
    EXPECT_NEAR(duty, 24.0 / 17168.0 * 100.0, 1e-12);
}

}  // namespace
}  // namespace kav::cfg
