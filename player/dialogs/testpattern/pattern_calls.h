#pragma once
// The test-pattern library's calls that the test dialogs drive, bound by the main window to the loaded
// library (or to a recorder in tests).
#include <cstdint>
#include <functional>

#include "testpattern/include/probix.h"

namespace kav::dialogs {

struct PatternCalls {
    std::function<int32_t(const ProbixLineRecord&)> showlinemode;
    std::function<int32_t(int32_t speed)> showcolorspeed;
    std::function<int32_t(int32_t mode, uint8_t value, uint8_t red, uint8_t green, uint8_t blue)>
        showcolormode;
    std::function<void(int32_t type, uint32_t kind)> showGradientmode;
};

}  // namespace kav::dialogs
