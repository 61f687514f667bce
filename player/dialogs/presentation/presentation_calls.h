#pragma once
// The presentation library's calls that the presentation window drives, bound by the main window to
// the loaded library (or to a recorder in tests).
#include <cstdint>
#include <functional>

namespace kav::dialogs {

struct PresentationCalls {
    // File (UTF-8 path) and desktop rectangle; the page count, 0 when it cannot be shown.
    std::function<int32_t(const char* file, int32_t left, int32_t top, int32_t width, int32_t height)>
        OpenPPT;
    std::function<int32_t()> ClosePPT;
    // The page shown afterwards (from 1); 0 when nothing is open.
    std::function<int32_t()> Prevsilder;
    std::function<int32_t()> Nextsilder;
    std::function<int32_t(int32_t page)> gotosilder;
};

}  // namespace kav::dialogs
