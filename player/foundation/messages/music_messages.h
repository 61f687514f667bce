#pragma once
// The message a music player posts to the window it was given at the end of each track: the main
// window for the background music, a screen's renderer for its program's music.
#include <cstdint>

namespace kav::foundation {

inline constexpr uint32_t kMsgMusicPieceEnded = 4030;

}  // namespace kav::foundation
