#pragma once
// Message numbers of the screen renderers: what their message windows accept and what they tell the
// main window.
#include <cstdint>

namespace kav::render {

// Accepted by a renderer's message window.
inline constexpr uint32_t kMsgRenderCreated = 2069;
inline constexpr uint32_t kMsgAddArea = 2025;
inline constexpr uint32_t kMsgPasteArea = 2085;
inline constexpr uint32_t kMsgPasteProgramArea = 2084;
inline constexpr uint32_t kMsgUpdateAreaPng = 2077;
inline constexpr uint32_t kMsgProgramChange = 2047;
inline constexpr uint32_t kMsgPlayStop = 2043;
inline constexpr uint32_t kMsgPlayStartMenu = 2036;
inline constexpr uint32_t kMsgPlayStopMenu = 2037;
inline constexpr uint32_t kMsgConvertPlayFiles = 2034;
inline constexpr uint32_t kMsgNextMusic = 4030;
inline constexpr uint32_t kMsgCaptureBmp = 42775;
// Accepted and ignored.
inline constexpr uint32_t kIgnoredRendererMessages[] = {2045,  2046, 2076, 2125, 0x000F /* paint */,
                                                        0x0113 /* timer */};

// Accepted by a play window's procedure.
// Program change request: while it stands the frame pass shows only the notification banner.
inline constexpr uint32_t kMsgPlayWindowChangeProgram = 2045;
// The notification banner finished its passes (posted by its watcher): the banner is stopped and freed.
inline constexpr uint32_t kMsgPlayWindowNotificationDone = 5025;

// Sent or posted to the main window.
// Refresh the Play, Pause, Stop and Play List buttons of screen wParam.
inline constexpr uint32_t kMsgRefreshPlayButtons = 2061;
inline constexpr uint32_t kMsgPreviewPosition = 4032;
inline constexpr uint32_t kMsgMonitorFreed = 4033;
inline constexpr uint32_t kMsgMonitorClosed = 4035;

}  // namespace kav::render
