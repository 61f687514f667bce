#pragma once
// TVolume: mute and volume of the sound lines through the ALSA mixer of the default card. Each line
// is found by the mixer controls that carry it, the first one present wins.
#include <cstdint>
#include <span>
#include <string_view>

namespace kav::mainwindow {

enum class VolumeLine : int32_t { Speakers = 0, Microphone = 1, Wave = 2, Synthesizer = 3 };

// The mixer controls of `line`, in the order they are tried.
std::span<const std::string_view> VolumeControlNames(VolumeLine line);
// Whether the line is a capture line (its switch and volume are the capture ones).
bool IsCaptureLine(VolumeLine line);

class TVolume {
  public:
    // False when there is no mixer or none of the line's controls has a switch.
    bool SetVolumeMute(VolumeLine line, bool mute) const;
    // Sets every channel of the line to `percent` (0-100) of its range; false as above.
    bool SetVolume(VolumeLine line, int32_t percent) const;
};

// The wave output's mute (blanking the screen mutes it).
inline bool SetWaveMuted(bool muted) {
    return TVolume().SetVolumeMute(VolumeLine::Wave, muted);
}

}  // namespace kav::mainwindow
