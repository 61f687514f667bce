#pragma once
// The records the property frames send with their area messages to the main window: what changed in
// an area (kMsgAreaPropertyChanged) and the effect of its picture preview (kMsgAreaEffectChanged).
// Each is valid only during the send.
#include <cstdint>

namespace kav::foundation {

// Message 42772: an area's properties changed.
struct TAreaChangeMsg {
    int32_t area = 0;  // 0-based
    uint8_t changeFile = 0;
    uint8_t changeBackground = 0;
};

// Message 2066: the effect of an area's picture preview changed.
struct TAreaStuntMsg {
    int32_t area = 0;
    int32_t speed = 0;
    int32_t effect = 0;
    int32_t direction = 0;
};

}  // namespace kav::foundation
