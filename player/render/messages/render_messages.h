#pragma once
// Every message number a screen renderer's message window receives, under one name each. What the
// renderers tell the main window and their play windows is in player/foundation/messages.
#include <cstdint>

#include "platform/win/messages.h"
#include "player/foundation/messages/music_messages.h"

namespace kav::render {

inline constexpr uint32_t kMsgRenderCreated = 2069;
// Area requests of the tree editor: the request's address in wParam.
inline constexpr uint32_t kMsgAddArea = 2025;
inline constexpr uint32_t kMsgPasteArea = 2085;
inline constexpr uint32_t kMsgPasteProgramArea = 2084;
inline constexpr uint32_t kMsgUpdateAreaPng = 2077;
inline constexpr uint32_t kMsgProgramChange = 2047;
inline constexpr uint32_t kMsgPlayStop = 2043;
inline constexpr uint32_t kMsgPlayStartMenu = 2036;
inline constexpr uint32_t kMsgPlayStopMenu = 2037;
inline constexpr uint32_t kMsgConvertPlayFiles = 2034;
// The program music player's track ended: the next track plays (the music player's own message).
using kav::foundation::kMsgMusicPieceEnded;
inline constexpr uint32_t kMsgCaptureBmp = 42775;
// Accepted and ignored: 2045 (the play window's program change request), 2046, 2076 and 2125 have no
// work in the renderer's window.
inline constexpr uint32_t kIgnoredRendererMessages[] = {
    2045, 2046, 2076, 2125, kav::win::WM_PAINT, kav::win::WM_TIMER};

}  // namespace kav::render
