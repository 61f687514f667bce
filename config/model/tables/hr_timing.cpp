/*
 * Works out the timing of a high-refresh screen from its settings, the scan description and the
 * gray table. CalcHighRefreshParams takes the gray table text from the catalog or builds it,
 * counts its entries, hands the counts to CalcHRTiming, and stores results in DPara as well as
 * returning them. The order is fixed: the timing needs the counts, and the parameter block needs
 * the OE unit from the timing.
 */
#include "config/model/tables/hr_timing.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "config/model/catalogs/catalog_tables.h"
#include "config/model/catalogs/high_refresh_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/common/text_convert.h"
#include "config/model/scan/scan_options.h"
#include "config/model/tables/gray_table_block.h"
#include "config/model/tables/scan_channel.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {

std::uint8_t GetGrayScaleHR(const TRxc_DPARA& DPara) {
    return DPara.Gray_Scale_HR;
}

// A factor that is not in the list is replaced in DPara by 3, so this lookup can change the
// settings. The index 2 returned with it is right only while the third item of kUserFreqFactorsHR
// is 3.
int Get_User_Freq_Factor_HR_Index(TRxc_DPARA& DPara) {
    for (std::size_t i = 0; i < kUserFreqFactorsHR.size(); ++i) {
        if (kUserFreqFactorsHR[i] == DPara.User_Freq_Factor_HR) return static_cast<int>(i);
    }
    DPara.User_Freq_Factor_HR = 3;
    return 2;
}

THRTiming CalcHRTiming(const TRxc_DPARA& DPara, const THRTimingInput& In,
                       std::span<const std::string> Lines) {
    THRTiming out;
    const double d = DPara.Freq_L_HR + DPara.Freq_H_HR + 2.0;
    // This is 125 MHz divided by `d`, in steps of 100 kHz: with both Freq values at 4, `d` is 10
    // and `c` is 125.
    const double c = 125e6 / d / 100000.0;
    // A zero divisor gives 0. With the input that CalcHighRefreshParams prepares, the result is
    // the user's factor again: 3 x 60 x 16 / 60 / 16 = 3.
    out.ScanNum =
        In.R == 0 || In.b == 0 ? 0 : static_cast<std::uint32_t>(std::trunc(double(In.a) / In.R / In.b));
    const double T = FrameBudget(In.R, 0.98);
    const double extra = double(In.g) * 8.0 * In.b;
    double line = 0;
    // The frame budget is shared out over frames, scans and rows, less the extra time. A zero
    // divisor leaves 0, and a negative rest is raised to 0 so that no negative time reaches the
    // later steps.
    if (In.R != 0 && out.ScanNum != 0 && In.Scan != 0) line = T / In.R / out.ScanNum / In.Scan - extra;
    if (line < 0) line = 0;
    const double gross = In.h == 0 ? 0.0 : line / In.h;
    double net = gross - (DPara.H_Forward_HR + DPara.H_En_HR + DPara.H_Back_HR + 15.0) * 8.0;
    if (net < 0) net = 0;
    out.MaxLoad = In.Fold == 0 ? 0 : static_cast<std::int64_t>(std::trunc(net / In.Fold * c / 10000.0));
    out.SceneTime = static_cast<std::int64_t>(std::trunc(std::trunc(net) / 8.0));
    // One halving per step of the largest OE code makes the table value of that code equal to net
    // / 8, the scene time. With net 6400 and a largest code of 3, `u` is 800 / 8 = 100, and 100 x
    // 2^3 = 800.
    double u = net;
    for (std::uint32_t i = 0; i < In.o; ++i)
        u /= 2.0;
    u /= 8.0;
    // The limit lets OEMin fit the 16-bit OE_Min_HR and keeps the last table value, 65535 x 2^15,
    // within 32 bits.
    if (u > 65535.0) u = 65535.0;
    out.OEMin = static_cast<std::int64_t>(std::trunc(u));
    out.OEUnit = u;
    TOETimeTable table{};
    BuildOETimeTable(table, u);
    const double J = static_cast<double>(SumOETimes(Lines, table));
    const double denominator = (In.h * gross + extra) * In.Scan;
    double duty = denominator == 0 ? 0.0 : J * 8.0 * In.Scan / denominator * 100.0;
    // Only values below 95 gain the five points: 80 becomes 85, while 96 stays 96.
    if (duty + 5.0 < 100.0) duty += 5.0;
    // A full efficiency is shown as 99.90 %; anything below it as it is.
    if (duty >= 100.0) duty = 99.9;
    out.Duty = duty;
    out.DutyText = FormatFloatDot("0.00", duty) + "%";
    return out;
}

THighRefreshParams CalcHighRefreshParams(const TTx& Tx, TRxc_DPARA& DPara, int ScreenIndex,
                                         const ScanJson& Scan) {
    THighRefreshParams out;
    const TScreen& screen = Tx.GetScreen(ScreenIndex);
    const bool reverse = RowOrderReversed(screen.RouteSeq, ScanMparaInt(Scan, "RouteSeq", 0));
    // Without a sending card the rate is 0, and CalcHRTiming then returns zero times. The halving
    // below drops the fraction, so 75 becomes 37.
    std::uint32_t R = Tx.TxcCount() > 0 ? Tx.GetTxc(0).DVI_Frame : 0;
    if (Tx.FPS_Half_Flag != 0) R /= 2;

    {
        auto& catalogs = LibraryCatalogs();
        // `entry` refers to nodes of the shared catalog, so its text is taken while the lock is
        // held. The inner block releases the lock before the calculations start.
        std::lock_guard lock(catalogs.mutex);
        const THighRefreshEntry entry =
            FindHighRefreshEntry(catalogs.highRefresh.list, DPara.Display_Mode_HR, DPara.BrightMode_HR,
                                 DPara.Gray_Scale_HR, DPara.Scan_Rate_HR);
        if (entry.entry && entry.calculMode != 0) {
            out.GrayTableText = entry.entry.child("ScanTable").text().get();
        } else {
            tag_Scan_CH scanCh;
            // If no channel text can be built, the gray table stays empty, which leads to no lines
            // and an entry count of 0.
            if (BuildScanChText(entry.entry, scanCh, out.ScanChText))
                BuildRowOrderText(DPara.Scan_Rate_HR, scanCh, out.GrayTableText, true);
        }
    }

    DPara.Custom_GrayTable_HR = out.GrayTableText;
    SplitGrayTable(out.GrayTableText, out.Lines);
    THRTimingInput in;
    // Called for the entry count and the largest OE code alone. The block it returns is dropped,
    // because the OE unit is not known yet.
    FillGrayTableBlock(out.Lines, in.h, in.o);
    in.R = R;
    in.b = DPara.Scan_Rate_HR;
    in.a = DPara.User_Freq_Factor_HR * R * DPara.Scan_Rate_HR;
    in.Scan = static_cast<std::uint32_t>(ScanMparaInt(Scan, "Scan", 0));
    in.Fold = static_cast<std::uint32_t>(ScanMparaInt(Scan, "Fold_Num", 0));
    const auto& decoder = DecodeTypes[DecodeTypeIndex(ScanMparaInt(Scan, "Decode", 0))];
    in.g = decoder.ExtraTime + DPara.Blanking;
    const THRTiming timing = CalcHRTiming(DPara, in, out.Lines);

    THRParamBlock block{};
    THRParamBlock twin{};
    BuildHRParamBlock(Scan, out.Lines, reverse, timing.OEUnit, twin, block);

    const auto moduleType = FindModuleType(ScanMparaInt(Scan, "ModuleType", 0));
    const std::int64_t doorWidth = moduleType ? moduleType->doorLoadWidth : ModuleTypes[0].doorLoadWidth;
    // The load is also limited by the module's door width; an unknown module type uses the first
    // entry of ModuleTypes.
    out.MaxLoad = std::min(timing.MaxLoad, doorWidth);
    out.OEMin = timing.OEMin;
    out.OEUnit = timing.OEUnit;
    out.DutyText = timing.DutyText;
    DPara.OE_Min_HR = static_cast<std::uint16_t>(timing.OEMin);
    DPara.Scan_Num_HR = timing.ScanNum;
    DPara.Scene_Time_HR = static_cast<std::uint32_t>(timing.SceneTime);
    return out;
}

}  // namespace kav::cfg
