#pragma once
// The image windows of a device record on the layout canvas, and the small page states the parameter
// display derives from the same record: pressed source and rotation buttons, the crop page (source,
// limits, values and the clamping of its four edits), the all-inputs EDID values and the pressed
// fixed-mode and user-mode buttons. Widgets are the console's; these functions say what they show.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/model/qiv/qiv_para.h"
#include "config/videoproc/ui/canvas/img_size_move.h"

namespace kav::vp {

// The fill colours of images 1 to 4 (area ids 0 to 3).
inline constexpr std::array<TColor, 4> kImageAreaColors = {Rgb(0x2D, 0x7B, 0xB8), Rgb(0xF0, 0x87, 0x20),
                                                           Rgb(0x1A, 0xA9, 0x1C), Rgb(0xAA, 0x59, 0xC4)};

// A source found among the enabled entries of a source mask: the number of enabled entries before it
// and its position in the model's source list.
struct TSourceSlot {
    int32_t rank = 0;
    int32_t slot = 0;
};
struct TNthSource {
    uint16_t code = 0;
    int32_t slot = 0;
};

// What these operations read of the connected model's profile, and the console's services they call.
struct TImagePageContext {
    uint16_t protocol = 0;
    std::array<uint32_t, 4> winSourceMask{};  // enabled sources per image
    uint32_t cutSourceMask = 0;
    uint32_t edidSourceMask = 0;
    uint16_t cutWMin = 0, cutHMin = 0, cutXMin = 0, cutYMin = 0;
    uint16_t cutWMax = 0, cutHMax = 0;
    std::vector<std::string> sourceNames;  // by list position

    std::function<bool(uint16_t typeWord)> isWindowOpen;
    std::function<std::optional<TSourceSlot>(uint16_t code, uint32_t mask)> findSourceSlot;
    std::function<std::optional<TNthSource>(int32_t n, uint32_t mask)> findNthEnabledSource;
    // Multi-line caption of image (0..3) with its source, the record and a hot-spare code.
    std::function<std::string(int32_t image, uint16_t source, const cfg::TQIV_para& rec, uint16_t hotSpare)>
        buildImageCaption;
};

// The window fields of image 1..4 of a record.
struct TImageWindowFields {
    uint16_t type = 0, source = 0, w = 0, h = 0, x = 0, y = 0, hotSpare = 0, sourceW = 0, sourceH = 0;
};
TImageWindowFields ImageWindowOf(const cfg::TQIV_para& rec, int32_t image);

// Adds, updates or removes the canvas area of image 1..4 (DrawImage1Area .. DrawImage4Area).
void DrawImageArea(TImgSizeMove& canvas, int32_t image, const cfg::TQIV_para& rec,
                   const TImagePageContext& ctx);

// The pressed button (0..6) of image 1..4's source buttons for source `code`; none when the source is
// not enabled for the image.
std::optional<int32_t> ImageSourceButton(int32_t image, uint16_t code, const TImagePageContext& ctx);

// The pressed rotation button of a type word: 0 N, 1 H, 2 V, 3 HV; none for another value.
std::optional<int32_t> ImageRotationButton(uint16_t typeWord);

// The crop page's own state (console fields).
struct TCropPageState {
    uint16_t m_Select_Source = 0;
    uint32_t m_Cut_W_Max = 0;
    uint32_t m_Cut_H_Max = 0;
    bool m_Cut_Enable = false;
};

// What the crop page shows after PrepareCropPage.
struct TCropPageView {
    std::optional<int32_t> pressedImage;               // crop image button 0..3 (protocols 1 and 2)
    std::optional<std::string> sourceName;             // text of the crop-source field
    std::optional<bool> cropStatus;                    // "Open" (true) / "Close" of the status combo
    std::optional<std::array<int32_t, 4>> editMaxima;  // W, H, X, Y
};

// `rec` the record shown, `deviceRecord` the current device's read-back record (protocol 3 limits).
TCropPageView PrepareCropPage(const cfg::TQIV_para& rec, const cfg::TQIV_para& deviceRecord,
                              TCropPageState& state, const TImagePageContext& ctx);

struct TCropValues {
    uint16_t w = 0, h = 0, x = 0, y = 0;
};
// The crop edits' values for the record (the source `selectSource` on protocol 3); none when nothing
// changes.
std::optional<TCropValues> CropValues(const cfg::TQIV_para& rec, uint16_t selectSource, uint16_t protocol);

// The four crop edits with the ranges of the X and Y edits.
struct TCropEdits {
    int32_t w = 0, h = 0, x = 0, y = 0;
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};
struct TCropBounds {
    uint32_t wMax = 0, hMax = 0;  // the crop page's m_Cut_W_Max, m_Cut_H_Max
    int32_t wMin = 0, hMin = 0, xMin = 0, yMin = 0;
};
// Run when an edit is left or a key is pressed in it; each keeps wMin <= W and X + W <= wMax (and the
// same vertically) whichever edit the user touched last.
void ClampCropWidth(TCropEdits& e, const TCropBounds& b);
void ClampCropX(TCropEdits& e, const TCropBounds& b);
void ClampCropHeight(TCropEdits& e, const TCropBounds& b);
void ClampCropY(TCropEdits& e, const TCropBounds& b);

struct TEdidValues {
    uint16_t w = 0, h = 0, freq = 0;
};
// The all-inputs EDID edits for the n-th enabled EDID source (n = the source combo's item index).
std::optional<TEdidValues> EdidAllValues(const cfg::TQIV_para& rec, int32_t n, const TImagePageContext& ctx);

// The fixed-mode page for splicing mode m and mode number u.
enum class TFixedModeGroup : uint8_t { Field, Vertical, Horizontal };
struct TFixedModeSelection {
    TFixedModeGroup group = TFixedModeGroup::Field;
    int32_t pressed = 0;  // 0..3 "Fixed mode 1" .. "Fixed mode 4", kHiddenFixedModeButton for the hidden one
};
inline constexpr int32_t kHiddenFixedModeButton = 4;
std::optional<TFixedModeSelection> FixedModeSelection(uint16_t m, uint16_t u);

// The pressed user-mode button 0..7, none when no button is down.
std::optional<int32_t> UserModeButton(uint8_t u, bool press);

}  // namespace kav::vp
