#pragma once
// What the receiving-card connection page and the card parameters dialog check and copy of a card:
// the load check of a size, the size limits by the screen's cascade, the data-group expansion
// condition and the copy of a card's layout. No widgets.
#include <cstdint>
#include <string>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/rxc.h"
#include "config/model/screen/screen.h"

namespace kav::cfg {

// A load check's outcome for the size boxes.
struct TLoadCheck {
    int code = 0;  // RxcLoadResult
    std::string text;
    bool widthRed = false;
    bool heightRed = false;
};

// Which size a load check prefers when both are over their limits.
enum class TLoadPreference { None = 0, Width = 1, Height = 2 };

// The size maxima of the card boxes.
struct TSizeLimits {
    std::uint32_t maxWidth = 1024;
    std::uint32_t maxHeight = 1024;
};

// The scan description of a screen in the scan library index (its module type, scan and Conf_Num);
// null when the index has none.
ScanJson ScreenScanObj(const ScanJson& index, const TScreen& screen);
// The data-group expansion condition: Trunc(size x 10) div RowsPerChn = Trunc(size / RowsPerChn) x 10.
bool SizeSuitsRowsPerChn(std::uint32_t size, int rowsPerChn);
bool HorizontalCascade(std::uint32_t routeSeq);
// Load check of a card of the given size, preferring one size's warning when both apply.
TLoadCheck CheckCardLoad(const TRxc& card, std::uint32_t routeSeq, std::uint32_t width, std::uint32_t height,
                         const ScanJson& scan, TLoadPreference preference);
// Maxima of a card's sizes by the cascade: the load width along it, 1024 across.
TSizeLimits CardSizeLimits(const TRxc& card, const TScreen& screen);
TSizeLimits ScreenSizeLimits(const TScreen& screen);
// Copies the split, counts, mode, group order, map and doors of `from` (not ChEx_Controller).
void CopyCardLayout(TRxc& to, const TRxc& from);
// The screen's default card settings take `from`'s, with def_ChEx_Controller.
void CopyLayoutToScreenDefaults(TScreen& screen, const TRxc& from);

}  // namespace kav::cfg
