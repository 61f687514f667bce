/*
 * Turns the colour dialog's choices into calls on the bound PatternCalls functions, limiting speed
 * and blend kind on the way; an unbound function is skipped.
 */
#include "player/dialogs/testpattern/color_test.h"

#include <algorithm>

namespace kav::dialogs {

namespace {

uint8_t Bit(bool on) {
    return on ? 1 : 0;
}

}  // namespace

void ColorTestPresenter::ShowAuto(Channels c) {
    if (calls_.showcolormode)
        calls_.showcolormode(static_cast<int32_t>(ColorChange::Auto), 0, Bit(c.red), Bit(c.green),
                             Bit(c.blue));
}

void ColorTestPresenter::ShowManual(uint8_t level, Channels c) {
    if (calls_.showcolormode)
        calls_.showcolormode(static_cast<int32_t>(ColorChange::Manual), level, Bit(c.red), Bit(c.green),
                             Bit(c.blue));
}

int32_t ColorTestPresenter::SetSpeed(int32_t speed) {
    // The clamped speed is stored even with no function bound, in which case the result is 0 and
    // not a delay.
    speed_ = std::clamp(speed, kColorSpeedMin, kColorSpeedMax);
    return calls_.showcolorspeed ? calls_.showcolorspeed(speed_) : 0;
}

void ColorTestPresenter::ShowGradient(GradientType type, uint32_t kind) {
    // Kinds are unsigned, so only the upper end needs a limit: 9 becomes 5.
    const uint32_t chosen = type == GradientType::CustomBlend ? std::min(kind, kCustomBlendKinds - 1) : 0;
    if (calls_.showGradientmode) calls_.showGradientmode(static_cast<int32_t>(type), chosen);
}

}  // namespace kav::dialogs
