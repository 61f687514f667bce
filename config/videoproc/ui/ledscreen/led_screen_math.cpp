/*
 * Supplies the numeric building blocks of the LED-screen rules: rounding to steps, upper bounds
 * from clock and area, and the placing of outputs in equal splicing. Terms that do not apply come
 * back as kNoLimit, so a caller can take the minimum of several without special cases. The
 * functions keep no state; only the layout function writes, and it writes into the edits passed to
 * it.
 */
#include "config/videoproc/ui/ledscreen/led_screen_math.h"

#include <algorithm>
#include <numeric>

#include "config/link/videoproc/protocol/limits/pixel_clock.h"

namespace kav::vp::led {

i64 Floor(i64 x, i64 step) {
    // 1930 with a step of 16 gives 1920. The step test also prevents a division by zero, and
    // kNoLimit passes through unrounded.
    return step > 0 && x < kNoLimit ? (x / step) * step : x;
}

i64 Lcm(i64 a, i64 b) {
    if (a <= 0) return b;
    if (b <= 0) return a;
    return std::lcm(a, b) & 0xFFFF;
}

i64 FrameRate(const tag_QIVRange& p, const cfg::TQIV_para& rec) {
    return p.Enable_OutFreq ? rec.LED_Freq : p.Range_LED_Freq;
}

i64 ClockTerm(i64 clockMHz, i64 size, i64 blankSame, i64 rate, i64 blankOther) {
    // Negative values are caught here because the casts to unsigned below would turn them into
    // huge ones.
    if (clockMHz < 0 || size < 0) return kNoLimit;
    const std::optional<std::int64_t> bound =
        PixelClockBound(static_cast<std::uint32_t>(clockMHz), size, static_cast<std::uint32_t>(blankSame),
                        rate, static_cast<std::uint32_t>(blankOther));
    return bound && *bound >= 0 ? *bound : kNoLimit;
}

i64 AreaTerm(i64 area, i64 d) {
    return d > 0 ? area / d : kNoLimit;
}

i64 Across(std::uint16_t mode, TLedAxis axis, i64 n) {
    switch (mode) {
        case 1:
            return 2;
        case 2:
            return axis == TLedAxis::Width ? 1 : n;
        case 3:
            return axis == TLedAxis::Width ? n : 1;
        default:
            return 1;
    }
}

bool SplicingProtocol(const tag_QIVRange& p) {
    return p.QIV_Protocol >= 1 && p.QIV_Protocol <= 3;
}

bool ModelSplices(const tag_QIVRange& p) {
    return p.Range_Splic_Mode != 0 && p.Range_LED_OutCount >= 2;
}

void EqualLayoutAlong(TLedScreenEdits& e, std::uint16_t mode, AxisOf a, i64 t, i64 n) {
    const bool split = (mode == 2 && !a.width()) || (mode == 3 && a.width());
    if (mode == 1) {
        // The second column (outputs 2 and 4) or the second row (outputs 3 and 4) starts where output 1
        // ends; the output beside output 1 shares its position.
        const int beside = a.width() ? 2 : 1;
        // For widths, output 3 lies under output 1 and output 2 begins the second column; for
        // heights the two swap roles.
        const int far = a.width() ? 1 : 2;
        for (int k = 0; k < 4; ++k)
            a.Size(e, k) = t / 2;
        a.Pos(e, beside) = a.Pos(e, 0);
        a.Pos(e, far) = a.Pos(e, 3) = a.Pos(e, 0) + a.Size(e, 0);
        return;
    }
    if (split) {
        // The clamp prevents a division by zero and keeps the count within the four edits.
        const i64 count = std::clamp<i64>(n, 1, 4);
        for (int k = 0; k < 4; ++k) {
            // A total of 3840 over three outputs gives 1280 each at 0, 1280 and 2560. Output 4
            // gets size 0 at 3840, so its far edge still marks the end of the chain.
            a.Size(e, k) = k < count ? t / count : 0;
            a.Pos(e, k) = k == 0 ? 0 : a.Pos(e, k - 1) + a.Size(e, k - 1);
        }
        return;
    }
    // Across the split (or every output a copy of the whole screen).
    for (int k = 0; k < 4; ++k) {
        a.Size(e, k) = t;
        a.Pos(e, k) = 0;
    }
}

}  // namespace kav::vp::led
