#pragma once
// Every message number the main window receives, under one name each, whichever module sends it.
// The records some of them carry are the senders' (the canvas's, the busy indicator's).
#include <cstdint>

#include "player/foundation/messages/music_messages.h"

namespace kav::foundation {

// Copy data from another process: accepted and ignored.
inline constexpr uint32_t kMsgCopyData = 74;
// The link check finished.
inline constexpr uint32_t kMsgLinkChecked = 2033;
// The busy indicator became visible; wParam = opcode, lParam = opcode2: the main window runs the
// deferred operation that the opcode names.
inline constexpr uint32_t kMsgBusyVisible = 2034;
// Play after a start with the play-start marker.
inline constexpr uint32_t kMsgPlayAppStart = 2040;
// Refresh the Play, Pause, Stop and Play List buttons of screen wParam.
inline constexpr uint32_t kMsgRefreshPlayButtons = 2061;
// A play window's pop-up menu asks for the split settings; wParam = screen index.
inline constexpr uint32_t kMsgSplitSettings = 2062;
// The effect of an area's picture preview changed (lParam the record).
inline constexpr uint32_t kMsgAreaEffectChanged = 2066;
// Raise a play window; wParam = the play window's screen index.
inline constexpr uint32_t kMsgRaisePlayWindow = 2068;
// The background music's track ended: kMsgMusicPieceEnded (4030), the music player's own message.
// The video preview's position (lParam the record).
inline constexpr uint32_t kMsgPreviewPosition = 4032;
// A renderer closed its monitor window / the operator closed a monitor window (wParam its screen).
inline constexpr uint32_t kMsgMonitorFreed = 4033;
inline constexpr uint32_t kMsgMonitorClosed = 4035;
// The edit canvas: a press on the play window, on no area or on an area (sent, lParam the record).
inline constexpr uint32_t kMsgAreaSelect = 42769;
// The edit canvas: the selection frame was moved or resized (sent, lParam the record).
inline constexpr uint32_t kMsgAreaRect = 42770;
// An area's properties changed (lParam the record).
inline constexpr uint32_t kMsgAreaPropertyChanged = 42772;
// Posted: wParam 0 brings the selected area to the front, 1 sends it to the back.
inline constexpr uint32_t kMsgAreaLayer = 42773;
// Sent, wParam the renderer's window: a click into a screen that is not in edit mode.
inline constexpr uint32_t kMsgShowScreenPage = 42774;

}  // namespace kav::foundation
