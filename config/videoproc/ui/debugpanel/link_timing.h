#pragma once
// The nine link timing settings of the video-processor tasks as the console's debug panel edits them:
// one edit each with its label, step and maximum, starting at the setting's default; a change goes
// into the shared setting at once.
#include <array>
#include <atomic>
#include <cstdint>
#include <variant>

#include "config/link/videoproc/protocol/state/qiv_state.h"

namespace kav::vp {

struct TQIVLinkTiming {
    const char* edit;     // RzSpinEditEx1 .. RzSpinEditEx9
    const char* heading;  // a heading above the label; null when none
    const char* label;    // the label above the edit (the panel's own texts, not translated)
    int step;
    int maximum;
    int initial;
    // The setting the edit changes; null for the edit that only shows its value.
    std::variant<std::nullptr_t, std::atomic<std::uint16_t> TQIVSharedState::*,
                 std::atomic<std::int32_t> TQIVSharedState::*>
        setting;
};

inline constexpr std::size_t kQIVLinkTimingCount = 9;
// In the panel's order.
const std::array<TQIVLinkTiming, kQIVLinkTimingCount>& QIVLinkTimings();

// Stores an edit's value into its setting: a 16-bit setting takes at most 65535. True when the
// setting is the live-set interval (the repeat timers then take it).
bool StoreQIVLinkTiming(const TQIVLinkTiming& timing, TQIVSharedState& state, int value);

}  // namespace kav::vp
