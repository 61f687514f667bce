#pragma once
// The timing formulas shared by the register models: GCLK frequency, PWM count, register write time,
// line and blanking times, scan sessions per frame, brightness, gray-scale depth and card limits.
// Times are in nanoseconds, frequencies in MHz. A zero divisor gives a zero result.
#include <cstdint>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/screen.h"

namespace kav::cfg {

// The scan-description members the formulas read (first "MPARA" element).
struct TScanFigures {
    std::uint32_t Fold_Num = 1;
    std::uint32_t M_Width = 0;
    std::uint32_t Empty_Count = 0;
};

// The screen's scan description from the scan library (SharedData().ScanLibrary) by its module type,
// scan and position; the screen is not changed. Without a library entry, fold 1 and width 0.
TScanFigures ScreenScanFigures(const TScreen& screen);

// 125 / (L + H + 2).
double GclkMHz(std::uint32_t levelL, std::uint32_t levelH);

// Chips along one cascade: (W div M_Width) x ((M_Width x Fold_Num + Empty_Count) >> 4), W the width
// for RouteSeq 0 and 1, the height for 2 and 3 (0 for other directions).
std::uint32_t PwmCount(TScreen& screen, const TScanFigures& scan);

// (count + 1) x 18 x 1000 / f(L, H) x k, unrounded.
double RegisterWriteTime(std::uint32_t pwmCount, std::uint32_t freqL, std::uint32_t freqH, double k);

// round((2^F + 33) x 1000 / f(L, H)).
std::uint32_t LineScanTimeA(std::uint32_t F, std::uint32_t levelL, std::uint32_t levelH);

// Blanking x 1000 / f(L, H), in single precision.
float BlankingTime(std::uint32_t blanking, std::uint32_t levelL, std::uint32_t levelH);

// trunc((B / R - write - extra) / ((line + blanking) x scan)), the quotient in single precision;
// 0 when the frame leaves no time or a divisor is zero.
std::uint32_t ScanSessions(double budget, std::uint32_t frameRate, double writeTime, double extra,
                           double lineTime, float blankingTime, std::uint32_t scan);

// line x scan x sessions / (B / R) x 100, the product as an unsigned 32-bit integer.
double BrightnessPercent(std::uint32_t lineTime, std::uint32_t scan, std::uint32_t sessions, double budget,
                         std::uint32_t frameRate);

// round(log2(sessions)) + round(log2(cycles)), clamped to 10..16.
std::uint32_t GrayScaleDepth(std::uint32_t sessions, std::uint32_t gclkCycles);

// min(8192 div (scan x fold), 384).
std::uint32_t ScanMaxWidth(std::uint32_t scan, std::uint32_t fold);
// scan x channels x fold.
std::uint32_t CardMaxHeight(std::uint32_t scan, std::uint32_t maxChnCount, std::uint32_t fold);

}  // namespace kav::cfg
