#pragma once
// What the colour-test dialog shows: colours that ramp through the levels of the chosen channels
// ("Auto Changed"), one fixed colour ("Manual Changed"), and the still gradients ("Static blend",
// "Noise test", "Custom blend" with one of six kinds).
#include <cstdint>

#include "player/dialogs/testpattern/pattern_calls.h"

namespace kav::dialogs {

enum class ColorChange : int32_t { Auto = 0, Manual = 1 };
enum class GradientType : int32_t { StaticBlend = 0, Noise = 1, CustomBlend = 2 };

struct Channels {
    bool red = false;
    bool green = false;
    bool blue = false;
};

inline constexpr int32_t kColorSpeedMin = 1;
inline constexpr int32_t kColorSpeedMax = 20;
inline constexpr uint32_t kCustomBlendKinds = 6;

class ColorTestPresenter {
  public:
    explicit ColorTestPresenter(PatternCalls calls) : calls_(std::move(calls)) {}

    // Ramps the chosen channels (none chosen: every channel in turn).
    void ShowAuto(Channels channels);
    // Shows `level` in the chosen channels and 0 in the others.
    void ShowManual(uint8_t level, Channels channels);
    // The ramp's pace: speed x 74 ms per picture; returns that delay.
    int32_t SetSpeed(int32_t speed);
    // `kind` counts for the custom blend only (0-5).
    void ShowGradient(GradientType type, uint32_t kind = 0);

    int32_t speed() const { return speed_; }

  private:
    PatternCalls calls_;
    int32_t speed_ = 1;
};

}  // namespace kav::dialogs
