#pragma once
// Time texts of video elements and the volume scale of the player.
#include <cstdint>
#include <string_view>

namespace kav::playcontrol {

// "HH:MM:SS" as microseconds of the player's clock, plus 5000; an empty text gives 0. Throws
// std::invalid_argument when the text is not three colon-separated integers.
int64_t TimeStrToPTS(std::string_view text);

// An element volume 0..100 as the player's volume 0..128 (values outside 0..100 are clamped first).
int32_t PlayerVolumeOf(int32_t volume);

}  // namespace kav::playcontrol
