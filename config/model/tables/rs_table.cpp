/*
 * Fills the RS table and the row-order table of the display parameters, for normal and for high
 * refresh, and works out the mode, duty and refresh that go with them. Both builders clear their
 * two tables, settle whether the rows run in reverse and then append item by item through the
 * small Add helpers. MaxRSTableOE and CalcDutyAndRefresh read the OE nibble back out of the normal
 * table, so BuildRSTable has to run first. BuildRSTableHR branches on Display_Mode_HR, so that
 * mode must be settled before it is called.
 */
#include "config/model/tables/rs_table.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "config/model/common/numbers.h"
#include "config/model/common/shared_tables.h"
#include "config/model/scan/scan_table.h"
#include "config/model/tables/gray_table_block.h"
#include "config/model/tables/hr_timing.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {

namespace {

// A scan description without RouteSeq counts as direction 0 here.
bool ReverseFlag(const TTx& Tx, int ScreenIndex, const ScanJson& ScanDesc, bool ReverseCheck) {
    if (!ReverseCheck) return false;
    return RowOrderReversed(Tx.GetScreen(ScreenIndex).RouteSeq, ScanMparaInt(ScanDesc, "RouteSeq", 0));
}

// The row takes bits 8 to 12, the bit index bits 4 to 7 and the OE code bits 0 to 3; larger values
// lose their upper bits. Row 3, bit 7, OE 5 gives 0x0375.
std::uint16_t RSEntry(std::uint32_t row, std::uint32_t bit, std::uint32_t oe) {
    return static_cast<std::uint16_t>(((row << 8) & 0x1F00) + ((bit << 4) & 0xF0) + (oe & 0x0F));
}

std::unique_ptr<TRxc_RSTableItem> RSItem(std::uint16_t value) {
    auto item = std::make_unique<TRxc_RSTableItem>();
    item->RSTableItem = value;
    return item;
}
std::unique_ptr<TWordItem> RowItem(std::uint16_t value) {
    auto item = std::make_unique<TWordItem>();
    item->WordItem = value;
    return item;
}

void AddRS(TRxc_DPARA& d, std::uint16_t value) {
    d.AddRSTableItem(RSItem(value));
}
void AddRow(TRxc_DPARA& d, std::uint16_t value) {
    d.AddRowOrderItem(RowItem(value));
}
void AddRS_HR(TRxc_DPARA& d, std::uint16_t value) {
    d.AddRSTableItem_HR(RSItem(value));
}
void AddRow_HR(TRxc_DPARA& d, std::uint16_t value) {
    d.AddRowOrderItem_HR(RowItem(value));
}

}  // namespace

// With RSTable_Enabled at 1, Rxc_HighRefresh keeps its value and a mode other than PWM is left
// alone.
void ApplyChipRSTableMode(std::uint8_t RSTable_Enabled, TTx& Tx, TRxc_DPARA& DPara) {
    if (RSTable_Enabled != 1) {
        Tx.Rxc_HighRefresh = 1;
        DPara.Display_Mode_HR = Display_PWM_HR;
    } else if (Tx.Rxc_HighRefresh == 1 && DPara.Display_Mode_HR == Display_PWM_HR) {
        DPara.Display_Mode_HR = Display_RefreshRate_HR;
    }
}

// Leaves the PWM mode without asking whether high refresh is on, which ApplyChipRSTableMode does
// check.
void ApplyRSTableDisplayMode(std::uint8_t RSTable_Enabled, TRxc_DPARA& DPara) {
    if (RSTable_Enabled != 1)
        DPara.Display_Mode_HR = Display_PWM_HR;
    else if (DPara.Display_Mode_HR == Display_PWM_HR)
        DPara.Display_Mode_HR = Display_RefreshRate_HR;
}

void BuildRSTable(const TTx& Tx, int ScreenIndex, int Scan, TRxc_DPARA& DPara, const ScanJson& ScanDesc,
                  bool ReverseCheck) {
    DPara.ClearRSTableItem();
    DPara.ClearRowOrderItem();
    const bool reverse = ReverseFlag(Tx, ScreenIndex, ScanDesc, ReverseCheck);
    // A negative Scan becomes 0 before the cast, which would otherwise turn it into a huge row
    // count.
    const auto scan = static_cast<std::uint32_t>(std::max(Scan, 0));
    const TScanTable table(scan, DPara.Gray_Scale, DisplayModeRefreshFactor(DPara.Display_Mode));
    const auto rows =
        std::span(table.stable).first(std::min<std::size_t>(table.stableLen, table.stable.size()));
    for (const auto& row : rows)
        AddRS(DPara, RSEntry(row.abcde, row.bit, row.oe));

    // With fewer ROW_TABLE elements than scan rows there is no complete mapping, so the row order
    // becomes a plain copy of the RS table.
    if (ScanRowTableSize(ScanDesc) < scan) {
        for (int i = 0; i < DPara.RSTableItemCount(); ++i)
            AddRow(DPara, DPara.GetRSTableItem(i).RSTableItem);
        return;
    }
    // Maps a row address to its Row_Ord, read from the far end when reversed: with 16 rows,
    // address 0 then takes element 15.
    std::vector<std::uint32_t> rowOrd(scan);
    for (std::uint32_t i = 0; i < scan; ++i)
        rowOrd[i] = static_cast<std::uint8_t>(ScanRowOrd(ScanDesc, reverse ? scan - 1 - i : i));
    for (const auto& row : rows) {
        // A row address outside the scan keeps its own number.
        const std::uint32_t value = row.abcde < scan ? rowOrd[row.abcde] : row.abcde;
        AddRow(DPara, RSEntry(value, row.bit, row.oe));
    }
}

void BuildRSTableHR(const TTx& Tx, int ScreenIndex, int Scan, TRxc_DPARA& DPara, const ScanJson& ScanDesc,
                    bool ReverseCheck) {
    DPara.ClearRSTableItem_HR();
    DPara.ClearRowOrderItem_HR();
    const bool reverse = ReverseFlag(Tx, ScreenIndex, ScanDesc, ReverseCheck);
    // In PWM mode the two tables can run in different directions: the row order follows the scan's
    // own RouteSeq, the RS table the comparison with the screen. For Scan = 4, `down` yields
    // 0x300, 0x200, 0x100, 0 and `up` the opposite order.
    if (DPara.Display_Mode_HR == Display_PWM_HR) {
        const std::int64_t scanRoute = ScanMparaInt(ScanDesc, "RouteSeq", 0);
        const bool scanReversed = scanRoute == 0 || scanRoute == 3;
        for (int p = 1; p <= Scan; ++p) {
            const auto down = static_cast<std::uint16_t>(((Scan - p) & 0xFF) << 8);
            const auto up = static_cast<std::uint16_t>(((p - 1) & 0xFF) << 8);
            AddRow_HR(DPara, scanReversed ? down : up);
            AddRS_HR(DPara, reverse ? down : up);
        }
        return;
    }
    // This call also updates the high-refresh fields of DPara. Its gray table groups and OE unit
    // then feed the parameter block, so it has to come before BuildHRParamBlock.
    const THighRefreshParams params = CalcHighRefreshParams(Tx, DPara, ScreenIndex, ScanDesc);
    THRParamBlock block{};
    THRParamBlock twin{};
    BuildHRParamBlock(ScanDesc, params.Lines, reverse, params.OEUnit, twin, block);
    for (std::uint8_t b : block)
        AddRS_HR(DPara, b);
    const int count = std::min<int>(DPara.RSTableItem_HRCount(), static_cast<int>(twin.size()));
    for (int i = 0; i < count; ++i)
        AddRow_HR(DPara, twin[static_cast<std::size_t>(i)]);
}

// A result of 0 can mean either the first option or a value that was not found.
int RouteSeqToIndex(std::uint8_t RouteSeq) {
    for (std::size_t i = 0; i < RouteSeqOptions.size(); ++i) {
        if (RouteSeqOptions[i].Mode_Num == RouteSeq) return static_cast<int>(i);
    }
    return 0;
}

std::uint8_t MaxRSTableOE(const TRxc_DPARA& DPara) {
    std::uint8_t largest = 0;
    for (int i = 0; i < DPara.RSTableItemCount(); ++i)
        largest = std::max<std::uint8_t>(largest, DPara.GetRSTableItem(i).RSTableItem & 0x0F);
    return largest;
}

// Each entry costs the longer of shifting a line and showing it, plus a fixed overhead. With
// OE_Min 2 and OE code 3 the on time is (2 << 3) * 8 = 128. Duty is the summed on time over the
// whole total.
void CalcDutyAndRefresh(std::uint32_t MaxWidth, const ScanJson& ScanDesc, const TRxc_DPARA& DPara, int OE_Min,
                        int& Refresh, double& Duty) {
    const auto fold = static_cast<std::uint32_t>(ScanMparaInt(ScanDesc, "Fold_Num", 0));
    const std::uint32_t unit = OE_Min == 0 ? 1u : static_cast<std::uint32_t>(OE_Min);
    const std::uint32_t over = (DPara.H_Forward + DPara.H_En + DPara.H_Back + DPara.OE_Forward) * 8u;
    const std::uint32_t shift = MaxWidth * fold * (DPara.Freq_H + DPara.Freq_L + 2u) * 8u;
    std::uint32_t total = 0;
    std::uint32_t sumOn = 0;
    for (int i = 0; i < DPara.RSTableItemCount(); ++i) {
        const std::uint32_t on = (unit << (DPara.GetRSTableItem(i).RSTableItem & 0x0F)) * 8u;
        total += std::max(shift, on) + over;
        sumOn += on;
    }
    // An empty table leaves the total at 0; 1 keeps the division defined, giving duty 0 and
    // refresh 30.
    if (total == 0) total = 1;
    Duty = static_cast<double>(sumOn) / total * 100.0;
    // Whole thousands only: a total of 16,666,000 gives t = 16666 and a refresh of 60. Below 1000,
    // t is 0 and the fixed 30 avoids dividing by it.
    const std::uint32_t t = total / 1000;
    Refresh = t > 0 ? static_cast<int>(RoundHalfUp(1000000.0 / t)) : 30;
}

}  // namespace kav::cfg
