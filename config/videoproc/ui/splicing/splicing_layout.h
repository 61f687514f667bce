#pragma once
// The LED screen size and the output rectangles of a device record within the model's limits: the
// splicing computation for equal and unequal splicing in each splicing mode, the LED size clamp of
// models with a built-in sending card, the splicing-mode combo, the ranges of the LED-screen edits
// and the image-window edits kept inside the LED screen.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/model/qiv/qiv_para.h"
#include "config/videoproc/ui/splicing/splicing_profile.h"

namespace kav::vp {

// Splicing modes (FDeviceMode) and statuses (FSplic_Status).
enum class TSplicingMode : uint16_t { Single = 0, Cross = 1, Vertical = 2, Horizontal = 3, Copy = 4 };
enum class TSplicingStatus : uint16_t { Equal = 0, Unequal = 1, EqualRequested = 2 };

// Which splicing radio button the computation checked.
enum class TSplicingRadio : uint8_t { None, Equal, Unequal };

// Computes rec's LED size and output rectangles in place (ComputeSplicingLayout, without showing
// them). Returns the radio button to check.
TSplicingRadio ComputeSplicingLayout(cfg::TQIV_para& rec, TSplicingProfile& profile,
                                     const TSplicingReload& reload);

// LED size and frame rate of a model without splicing modes that has a built-in sending card.
void ClampLEDSizeToRange(cfg::TQIV_para& rec, const TSplicingProfile& profile);

// The splicing-mode combo: `items` its texts, `modeNames` the translated names of modes 1..4.
struct TSplicingModeView {
    int32_t itemIndex = -1;        // the selected item
    std::optional<uint16_t> page;  // the splicing page to open (mode 1..4)
};
TSplicingModeView ShowSplicingMode(cfg::TQIV_para& rec, const std::vector<std::string>& items,
                                   const std::array<std::string, 4>& modeNames, uint8_t& changed);

// The translated names of splicing modes 1..4, as the combo shows them.
std::array<std::string, 4> TranslatedSpliceModeNames();

// Maximum and step of one edit (minimum 0).
struct TEditRange {
    int32_t max = 0;
    int32_t step = 1;
};
struct TLEDScreenEditRanges {
    TEditRange ledW, ledH;
    bool outputs = false;  // the output edits below are set (every mode but 0)
    std::array<TEditRange, 4> outX{}, outY{}, outW{}, outH{};
};
// None for protocols other than 1 to 3.
std::optional<TLEDScreenEditRanges> LEDScreenEditRanges(uint16_t mode, const TSplicingProfile& profile);

// Follows the working copy's LED size into the image edits' bound (m_LED_W_Max, m_LED_H_Max); returns
// the image edits' maxima (W, H, X, Y per image) when the bound changed.
struct TImageEditMaxima {
    std::array<std::array<int32_t, 4>, 4> wHxY{};  // per image: W, H, X, Y
};
std::optional<TImageEditMaxima> UpdateWindowEditLimits(const cfg::TQIV_para& working, uint32_t& ledWMax,
                                                       uint32_t& ledHMax, const TSplicingProfile& profile);

// The image edits' minima (W, H, X, Y per image): the model's smallest image and its first start.
std::array<std::array<int32_t, 4>, 4> ImageEditMinima(const TSplicingProfile& profile);

// Fits the image rectangles of images 1..winCount into ledWMax x ledHMax as the image edits show
// them: X and Y within their edits' ranges first, then W and H cut to what is left of the screen and
// brought into their edits' ranges (`maxima` from UpdateWindowEditLimits, the minima the model's). So
// an image of no size (one the device reports as 0 x 0) gets the model's smallest image. Returns
// whether anything changed.
bool FitImageWindowEdits(cfg::TQIV_para& rec, uint32_t ledWMax, uint32_t ledHMax,
                         const TImageEditMaxima& maxima, const TSplicingProfile& profile, uint16_t winCount);

}  // namespace kav::vp
