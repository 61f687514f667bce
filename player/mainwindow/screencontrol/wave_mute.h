#pragma once
// The wave output's mute switch through the ALSA mixer of the default card (the "PCM" control, else
// "Master").

namespace kav::mainwindow {

// False when there is no mixer or no such control.
bool SetWaveMuted(bool muted);

}  // namespace kav::mainwindow
