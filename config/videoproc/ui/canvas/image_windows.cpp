/*
 * Turns the flat, numbered fields of a device record into what the layout canvas and the parameter
 * pages show. ImageWindowOf picks one image's fields, and both the area drawing and the crop page
 * build on it; the protocol and source masks in TImagePageContext decide which fields count.
 * Nothing is kept here between calls: the crop page's memory is the caller's TCropPageState, which
 * PrepareCropPage fills with the limits that the clamp functions then work against. An empty
 * optional means there is nothing to press or fill in.
 */
#include "config/videoproc/ui/canvas/image_windows.h"

#include <algorithm>

namespace kav::vp {

// The initialisers are positional, so their order has to match the members of TImageWindowFields,
// which share one type. An image outside 1 to 4 gives all zeros.
TImageWindowFields ImageWindowOf(const cfg::TQIV_para& r, int32_t image) {
    switch (image) {
        case 1:
            return {r.Win1_Type, r.Win1_Source,   r.Win1_W,        r.Win1_H,       r.Win1_X,
                    r.Win1_Y,    r.Win1_HotSpare, r.Win1_Source_W, r.Win1_Source_H};
        case 2:
            return {r.Win2_Type, r.Win2_Source,   r.Win2_W,        r.Win2_H,       r.Win2_X,
                    r.Win2_Y,    r.Win2_HotSpare, r.Win2_Source_W, r.Win2_Source_H};
        case 3:
            return {r.Win3_Type, r.Win3_Source,   r.Win3_W,        r.Win3_H,       r.Win3_X,
                    r.Win3_Y,    r.Win3_HotSpare, r.Win3_Source_W, r.Win3_Source_H};
        case 4:
            return {r.Win4_Type, r.Win4_Source,   r.Win4_W,        r.Win4_H,       r.Win4_X,
                    r.Win4_Y,    r.Win4_HotSpare, r.Win4_Source_W, r.Win4_Source_H};
        default:
            return {};
    }
}

namespace {

constexpr uint16_t kTypeNoSignal = 0x0100;  // bit 8: the output shows black
constexpr uint16_t kTypeMirrorMask = 0x000F;

// Calling an empty std::function throws, so without this service a window counts as closed.
bool IsOpen(const TImagePageContext& ctx, uint16_t typeWord) {
    return ctx.isWindowOpen && ctx.isWindowOpen(typeWord);
}

std::string Caption(const TImagePageContext& ctx, int32_t image, uint16_t source, const cfg::TQIV_para& rec,
                    uint16_t hotSpare) {
    return ctx.buildImageCaption ? ctx.buildImageCaption(image, source, rec, hotSpare) : std::string();
}

std::optional<TSourceSlot> FindSlot(const TImagePageContext& ctx, uint16_t code, uint32_t mask) {
    return ctx.findSourceSlot ? ctx.findSourceSlot(code, mask) : std::nullopt;
}

// image must be 1 to 4, as image - 1 is both the area id and the colour index. A zero width or
// height leaves the canvas as it is, including an area drawn earlier.
void AddIfSized(TImgSizeMove& canvas, int32_t image, const TImageWindowFields& win, int32_t mirror,
                const std::string& caption, bool signal) {
    if (win.w == 0 || win.h == 0) return;
    canvas.addarea(image - 1, win.x, win.y, win.w, win.h, mirror, caption, signal,
                   kImageAreaColors[image - 1]);
}

// Shifting a 32-bit word by 32 or more is undefined, so such a bit number reads as not set.
bool TestBit(uint32_t word, uint32_t bit) {
    return bit < 32 && ((word >> bit) & 1u) != 0;
}

}  // namespace

void DrawImageArea(TImgSizeMove& canvas, int32_t image, const cfg::TQIV_para& rec,
                   const TImagePageContext& ctx) {
    if (image < 1 || image > 4) return;
    const uint16_t p = ctx.protocol;
    // Images 3 and 4 of protocol 0 and every image of an unknown protocol are left alone.
    if (p > 3 || (p == 0 && image > 2)) return;
    const TImageWindowFields win = ImageWindowOf(rec, image);
    // Image 1 skips the open test; a closed image 2 to 4 loses its area.
    if (image > 1 && !IsOpen(ctx, win.type)) {
        canvas.deletearea(image - 1);
        return;
    }
    if (p >= 1) {
        const std::string caption = Caption(ctx, image - 1, win.source, rec, win.hotSpare);
        // The type word carries both values: 0x0102 gives mirror mode 2 and, with bit 8 set, no
        // signal.
        AddIfSized(canvas, image, win, win.type & kTypeMirrorMask, caption, (win.type & kTypeNoSignal) == 0);
        return;
    }
    // Protocol 0: image 2 may be a graphic overlay shown inside image 1's caption.
    const bool overlay = rec.Graphic_Switch == 1;
    if (image == 2 && overlay) {
        canvas.deletearea(1);
        return;
    }
    // With the overlay on, image 1's caption receives the overlay's source as its hot-spare
    // argument, since image 2 then has no area of its own. Out_Switch serves as the signal flag
    // and the mirror mode is 0.
    const uint16_t hotSpare = image == 1 && overlay ? rec.Win2_Source : 0;
    AddIfSized(canvas, image, win, 0, Caption(ctx, image - 1, win.source, rec, hotSpare), rec.Out_Switch);
}

std::optional<int32_t> ImageSourceButton(int32_t image, uint16_t code, const TImagePageContext& ctx) {
    if (image < 1 || image > 4) return std::nullopt;
    const auto slot = FindSlot(ctx, code, ctx.winSourceMask[image - 1]);
    if (!slot) return std::nullopt;
    return slot->rank;
}

std::optional<int32_t> ImageRotationButton(uint16_t typeWord) {
    // Just the low four bits count: 0x0103 gives button 3, while 0x0004 gives none.
    const int32_t rotation = typeWord & kTypeMirrorMask;
    if (rotation > 3) return std::nullopt;
    return rotation;
}

TCropPageView PrepareCropPage(const cfg::TQIV_para& rec, const cfg::TQIV_para& deviceRecord,
                              TCropPageState& state, const TImagePageContext& ctx) {
    TCropPageView view;
    const uint16_t p = ctx.protocol;
    if (p == 1 || p == 2) {
        // Select_Window counts from 0, ImageWindowOf from 1. A value above 3 leaves the source and
        // limits already in the state.
        if (rec.Select_Window <= 3) {
            const TImageWindowFields win = ImageWindowOf(rec, rec.Select_Window + 1);
            view.pressedImage = rec.Select_Window;
            state.m_Select_Source = win.source;
            state.m_Cut_W_Max = win.sourceW;
            state.m_Cut_H_Max = win.sourceH;
        }
        const auto slot = FindSlot(ctx, state.m_Select_Source, ctx.cutSourceMask);
        if (slot) {
            if (slot->slot >= 0 && size_t(slot->slot) < ctx.sourceNames.size())
                view.sourceName = ctx.sourceNames[slot->slot];
            state.m_Cut_Enable = true;
        } else {
            state.m_Cut_Enable = false;
        }
    } else if (p == 3) {
        state.m_Cut_Enable = FindSlot(ctx, state.m_Select_Source, ctx.cutSourceMask).has_value();
        // The profile's maxima are the starting point; the first open image of the device record
        // that shows the selected source replaces them with its source size. The selected source
        // itself is input here and is not changed.
        state.m_Cut_W_Max = ctx.cutWMax;
        state.m_Cut_H_Max = ctx.cutHMax;
        for (int32_t image = 1; image <= 4; ++image) {
            const TImageWindowFields win = ImageWindowOf(deviceRecord, image);
            if (win.source == state.m_Select_Source && IsOpen(ctx, win.type)) {
                state.m_Cut_W_Max = win.sourceW;
                state.m_Cut_H_Max = win.sourceH;
                break;
            }
        }
    }
    // Protocols other than 1 to 3 arrive here with m_Cut_Enable as the caller left it. When it is
    // off, cropStatus and editMaxima stay empty.
    if (!state.m_Cut_Enable) return view;
    view.cropStatus = TestBit(rec.Cut_Switch, state.m_Select_Source);
    // A source size below the crop minimum (no signal, nothing reported) falls back to 1024 x 768.
    if (state.m_Cut_W_Max < ctx.cutWMin) state.m_Cut_W_Max = 1024;
    if (state.m_Cut_H_Max < ctx.cutHMin) state.m_Cut_H_Max = 768;
    // An offset may grow until the minimum crop size is left: a width of 1920 with a minimum of 64
    // gives an X maximum of 1856. The fallback comes first, or a source size of 0 would make this
    // negative.
    view.editMaxima = std::array<int32_t, 4>{int32_t(state.m_Cut_W_Max), int32_t(state.m_Cut_H_Max),
                                             int32_t(state.m_Cut_W_Max) - ctx.cutWMin,
                                             int32_t(state.m_Cut_H_Max) - ctx.cutHMin};
    return view;
}

std::optional<TCropValues> CropValues(const cfg::TQIV_para& r, uint16_t selectSource, uint16_t protocol) {
    if (protocol <= 2) return TCropValues{r.Cut_W, r.Cut_H, r.Cut_X, r.Cut_Y};
    if (protocol != 3) return std::nullopt;
    switch (selectSource) {
        case 0:
            return TCropValues{r.DP1_Cut_W, r.DP1_Cut_H, r.DP1_Cut_X, r.DP1_Cut_Y};
        case 1:
            return TCropValues{r.DP2_Cut_W, r.DP2_Cut_H, r.DP2_Cut_X, r.DP2_Cut_Y};
        case 2:
            return TCropValues{r.HDMI1_Cut_W, r.HDMI1_Cut_H, r.HDMI1_Cut_X, r.HDMI1_Cut_Y};
        case 3:
            return TCropValues{r.HDMI2_Cut_W, r.HDMI2_Cut_H, r.HDMI2_Cut_X, r.HDMI2_Cut_Y};
        case 4:
            return TCropValues{r.DVI1_Cut_W, r.DVI1_Cut_H, r.DVI1_Cut_X, r.DVI1_Cut_Y};
        case 5:
            return TCropValues{r.DVI2_Cut_W, r.DVI2_Cut_H, r.DVI2_Cut_X, r.DVI2_Cut_Y};
        case 6:
            return TCropValues{r.VGA_Cut_W, r.VGA_Cut_H, r.VGA_Cut_X, r.VGA_Cut_Y};
        default:
            return std::nullopt;
    }
}

namespace {

// The size edit of one axis: size within [min, max], then the offset limited so the crop fits.
void ClampSize(int32_t& size, int32_t& offset, int32_t offsetMin, int32_t offsetMax, int64_t max,
               int32_t min) {
    size = int32_t(std::min<int64_t>(size, max));
    size = std::max(size, min);
    // c is the room left beside the crop: with max 1920, size 1500 and offset 600 it is 420, and
    // the offset drops to 420.
    int32_t c = static_cast<uint16_t>(max - size);
    // The inner std::max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    c = std::clamp(c, offsetMin, std::max(offsetMin, offsetMax));
    offset = std::min(offset, c);
    // Takes effect when offsetMin exceeds the room left: max 1920, size 1920 and an offset held at
    // 8 shrink the size to 1912.
    if (max - offset < size) size = int32_t(max - offset);
}

// The offset edit of one axis: offset within [offsetMin, max - min], then the size limited to what
// is left.
void ClampOffset(int32_t& size, int32_t& offset, int32_t offsetMin, int64_t max, int32_t min) {
    // Here the offset wins and the size gives way: max 1920, min 64, size 1500 and offset 600 keep
    // the offset and cut the size to 1320.
    offset = int32_t(std::min<int64_t>(offset, max - min));
    offset = std::max(offset, offsetMin);
    const int32_t c = std::max<int32_t>(static_cast<uint16_t>(max - offset), min);
    size = std::min(size, c);
    // Needed when offsetMin lies above max - min: c was then raised to min, and the offset steps
    // back so that the crop fits.
    if (max - size < offset) offset = int32_t(max - size);
}

}  // namespace

void ClampCropWidth(TCropEdits& e, const TCropBounds& b) {
    ClampSize(e.w, e.x, e.xMin, e.xMax, b.wMax, b.wMin);
}

void ClampCropX(TCropEdits& e, const TCropBounds& b) {
    ClampOffset(e.w, e.x, b.xMin, b.wMax, b.wMin);
}

void ClampCropHeight(TCropEdits& e, const TCropBounds& b) {
    ClampSize(e.h, e.y, e.yMin, e.yMax, b.hMax, b.hMin);
}

void ClampCropY(TCropEdits& e, const TCropBounds& b) {
    ClampOffset(e.h, e.y, b.yMin, b.hMax, b.hMin);
}

std::optional<TEdidValues> EdidAllValues(const cfg::TQIV_para& r, int32_t n, const TImagePageContext& ctx) {
    if (ctx.protocol < 1 || ctx.protocol > 3 || !ctx.findNthEnabledSource) return std::nullopt;
    // n is a position among the enabled sources, so it is first turned into a source code, which
    // the switch below works on.
    const auto source = ctx.findNthEnabledSource(n, ctx.edidSourceMask);
    if (!source) return std::nullopt;
    switch (source->code) {
        case 0:
            return TEdidValues{r.DP1_EDID_W, r.DP1_EDID_H, r.DP1_EDID_Freq};
        case 1:
            return TEdidValues{r.DP2_EDID_W, r.DP2_EDID_H, r.DP2_EDID_Freq};
        case 2:
            return TEdidValues{r.HDMI1_EDID_W, r.HDMI1_EDID_H, r.HDMI1_EDID_Freq};
        case 3:
            return TEdidValues{r.HDMI2_EDID_W, r.HDMI2_EDID_H, r.HDMI2_EDID_Freq};
        case 4:
            return TEdidValues{r.DVI1_EDID_W, r.DVI1_EDID_H, r.DVI1_EDID_Freq};
        case 5:
            return TEdidValues{r.DVI2_EDID_W, r.DVI2_EDID_H, r.DVI2_EDID_Freq};
        default:
            return std::nullopt;
    }
}

std::optional<TFixedModeSelection> FixedModeSelection(uint16_t m, uint16_t u) {
    TFixedModeSelection selection;
    switch (m) {
        case 1:
        case 4:
            selection.group = TFixedModeGroup::Field;
            break;
        case 2:
            selection.group = TFixedModeGroup::Vertical;
            break;
        case 3:
            selection.group = TFixedModeGroup::Horizontal;
            break;
        default:
            return std::nullopt;
    }
    // The high byte is ignored: 0x010A has the low byte 10 and presses button 1. A low byte
    // outside 9 to 12 presses the hidden button.
    const int32_t low = u & 0xFF;
    selection.pressed = low >= 9 && low <= 12 ? low - 9 : kHiddenFixedModeButton;
    return selection;
}

std::optional<int32_t> UserModeButton(uint8_t u, bool press) {
    if (!press || u > 7) return std::nullopt;
    return u;
}

}  // namespace kav::vp
