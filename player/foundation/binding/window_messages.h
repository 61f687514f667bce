#pragma once
// Window messages that the foundation posts or sends to the main window.
#include <cstdint>

namespace kav::foundation {

// The gigabit sender transmitted a frame; the handler opens the next cycle.
inline constexpr std::uint32_t kGigabitFrameSentMessage = 2056;
// The configuration library asks to stop or to resume the gigabit output.
inline constexpr std::uint32_t kGigabitOutputStopMessage = 2057;
inline constexpr std::uint32_t kGigabitOutputStartMessage = 2058;
// The link state changed; lParam 0 when the link works, 1 when it failed.
inline constexpr std::uint32_t kLinkStateMessage = 2063;

}  // namespace kav::foundation
