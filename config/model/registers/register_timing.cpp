/*
 * Computes the timing figures and card limits from plain numbers, apart from two functions that
 * take the screen. The scan figures of the library feed the PWM count, which sets the register
 * write time. That time, with line and blanking times, determines how many scan sessions fit into
 * a frame, and the sessions in turn feed brightness and gray-scale depth.
 */
#include "config/model/registers/register_timing.h"

#include <cmath>

#include "config/model/common/numbers.h"
#include "config/model/common/shared_data.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {

TScanFigures ScreenScanFigures(const TScreen& screen) {
    // The lookup gets local copies, so nothing it does to them reaches the screen.
    std::uint32_t scanCount = screen.Scan;
    std::uint32_t confNum = screen.Conf_Num;
    std::uint32_t routeSeq = screen.RouteSeq;
    ScanJson scan;
    TScanFigures figures;
    if (!GetLibraryScan(screen.ModuleType, scanCount, confNum, scan, SharedData().ScanLibrary, routeSeq))
        return figures;
    figures.Fold_Num = static_cast<std::uint32_t>(ScanMparaInt(scan, "Fold_Num", 0));
    figures.M_Width = static_cast<std::uint32_t>(ScanMparaInt(scan, "M_Width", 0));
    figures.Empty_Count = static_cast<std::uint32_t>(ScanMparaInt(scan, "Empty_Count", 0));
    return figures;
}

double GclkMHz(std::uint32_t levelL, std::uint32_t levelH) {
    return 125.0 / (levelL + levelH + 2.0);
}

std::uint32_t PwmCount(TScreen& screen, const TScanFigures& scan) {
    std::uint32_t W = 0;
    if (screen.RouteSeq == 0 || screen.RouteSeq == 1)
        W = screen.GetMaxWidth();
    else if (screen.RouteSeq == 2 || screen.RouteSeq == 3)
        W = screen.GetMaxHeight();
    if (scan.M_Width == 0) return 0;
    // Both steps round down: a width of 128 with M_Width 32, Fold_Num 2 and no empty outputs gives
    // 4 x (64 >> 4) = 16.
    return (W / scan.M_Width) * ((scan.M_Width * scan.Fold_Num + scan.Empty_Count) >> 4);
}

double RegisterWriteTime(std::uint32_t pwmCount, std::uint32_t freqL, std::uint32_t freqH, double k) {
    return (pwmCount + 1.0) * 18.0 * 1000.0 / GclkMHz(freqL, freqH) * k;
}

std::uint32_t LineScanTimeA(std::uint32_t F, std::uint32_t levelL, std::uint32_t levelH) {
    // For F = 9 and levels 3 and 3 this gives (512 + 33) x 1000 / 15.625 = 34880 ns.
    const auto cycles = static_cast<double>(RoundHalfUp(std::pow(2.0, F)));
    return static_cast<std::uint32_t>(RoundHalfUp((cycles + 33.0) * 1000.0 / GclkMHz(levelL, levelH)));
}

float BlankingTime(std::uint32_t blanking, std::uint32_t levelL, std::uint32_t levelH) {
    const float f = 125.0f / static_cast<float>(levelL + levelH + 2);
    return static_cast<float>(blanking * 1000.0f) / f;
}

std::uint32_t ScanSessions(double budget, std::uint32_t frameRate, double writeTime, double extra,
                           double lineTime, float blankingTime, std::uint32_t scan) {
    const double divisor = (lineTime + blankingTime) * scan;
    if (frameRate == 0 || divisor <= 0) return 0;
    // A budget of 990000000 at 60 frames leaves 16500000 ns. With no write, extra or blanking
    // time, a line time of 33344 and scan 16, the quotient is 30.9, so 30 sessions fit.
    const auto quotient = static_cast<float>((budget / frameRate - writeTime - extra) / divisor);
    // Written as a negation so that NaN also gives 0; a negative value must not reach the unsigned
    // conversion.
    if (!(quotient > 0)) return 0;
    return static_cast<std::uint32_t>(std::trunc(quotient));
}

double BrightnessPercent(std::uint32_t lineTime, std::uint32_t scan, std::uint32_t sessions, double budget,
                         std::uint32_t frameRate) {
    if (frameRate == 0 || budget == 0) return 0;
    const std::uint32_t product = lineTime * scan * sessions;
    return product / (budget / frameRate) * 100.0;
}

std::uint32_t GrayScaleDepth(std::uint32_t sessions, std::uint32_t gclkCycles) {
    auto roundedLog = [](std::uint32_t v) -> std::int64_t {
        return v == 0 ? 0 : RoundHalfUp(std::log2(static_cast<float>(v)));
    };
    // Each logarithm is rounded before adding: 30 sessions and 513 cycles give 5 + 9 = 14. A zero
    // count adds 0 instead of an infinite logarithm.
    const std::int64_t depth = roundedLog(sessions) + roundedLog(gclkCycles);
    if (depth > 16) return 16;
    if (depth < 10) return 10;
    return static_cast<std::uint32_t>(depth);
}

std::uint32_t ScanMaxWidth(std::uint32_t scan, std::uint32_t fold) {
    const std::uint32_t divisor = scan * fold;
    if (divisor == 0) return 0;
    // Scan 32 with fold 1 gives 256, while scan 16 gives 512 and is capped at 384.
    const std::uint32_t width = 8192 / divisor;
    return width < 384 ? width : 384;
}

std::uint32_t CardMaxHeight(std::uint32_t scan, std::uint32_t maxChnCount, std::uint32_t fold) {
    return scan * maxChnCount * fold;
}

}  // namespace kav::cfg
