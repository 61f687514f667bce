#pragma once
// Life-cycle states of an element.
#include <cstdint>

namespace kav::model {

enum ElementState : int32_t {
    kStateCreated = 1,
    kStateOpen = 2,
    kStatePlaying = 3,
    kStatePaused = 4,
    kStateClosed = 5,
    kStateEditStopped = 10,
    kStateEditing = 11,
    kStateEditingOpen = 20,
};

}  // namespace kav::model
