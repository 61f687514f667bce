/*
 * Builds the canvas's right-click menu as a tree of plain items and decides separately which of
 * them show. BuildCanvasMenu lays the items out in the order of TCanvasMenuIndex,
 * CanvasMenuVisibility picks a row of states from the selection, protocol, image id and window
 * count, and ApplyMenuVisibility writes that row into the tree. Items are matched by position, not
 * by tag, so the built order, the index enum and the columns of the rows must change together.
 */
#include "config/videoproc/ui/canvas/canvas_menu.h"

#include "platform/win/gettext.h"

namespace kav::vp {

namespace {

TCanvasMenuItem Item(const char* caption, int32_t tag = kNoMenuTag) {
    return TCanvasMenuItem{win::_(caption), tag, true, {}};
}

TCanvasMenuItem Separator() {
    return TCanvasMenuItem{"-", kNoMenuTag, true, {}};
}

int32_t Tag(TCanvasMenuTag tag) {
    return static_cast<int32_t>(tag);
}

}  // namespace

std::vector<TCanvasMenuItem> BuildCanvasMenu() {
    TCanvasMenuItem layer = Item("Image layer");
    layer.children = {Item("Bring to front", Tag(TCanvasMenuTag::BringToFront)),
                      Item("Send to back", Tag(TCanvasMenuTag::SendToBack))};
    TCanvasMenuItem pattern = Item("Test pattern");
    pattern.children.push_back(Item("Close", Tag(TCanvasMenuTag::TestPatternClose)));
    static constexpr std::array<const char*, 8> kPatterns = {"Pattern 1", "Pattern 2", "Pattern 3",
                                                             "Pattern 4", "Pattern 5", "Pattern 6",
                                                             "Pattern 7", "Pattern 8"};
    // The tags run on from Pattern1, so "Pattern 7" gets 4 + 6 = 10; with "Close" in front of the
    // patterns it sits at child index 7, which is what kPattern7Index relies on.
    for (size_t i = 0; i < kPatterns.size(); ++i)
        pattern.children.push_back(Item(kPatterns[i], Tag(TCanvasMenuTag::Pattern1) + int32_t(i)));
    return {layer,
            Separator(),
            Item("Selected image", Tag(TCanvasMenuTag::SelectedImage)),
            pattern,
            Separator(),
            Item("Full screen", Tag(TCanvasMenuTag::FullScreen)),
            Separator(),
            Item("Close image", Tag(TCanvasMenuTag::CloseImage))};
}

TCanvasMenuVisibility CanvasMenuVisibility(bool selected, uint16_t protocol, int32_t id, int32_t winCount) {
    constexpr TMenuVisibility H = TMenuVisibility::Hide;
    constexpr TMenuVisibility V = TMenuVisibility::Show;
    constexpr TMenuVisibility K = TMenuVisibility::Keep;
    // Rows: top items 0..7, then "Pattern 7" and "Pattern 8".
    using Row = std::array<TMenuVisibility, 10>;
    // This row stands when nothing is selected, for protocols above 3, and for a negative id under
    // protocols 1 to 3.
    Row row{H, H, H, H, H, H, H, H, K, K};
    if (!selected) {
        // nothing shows
    } else if (protocol >= 1 && protocol <= 3) {
        // Image 0 never gets "Close image" or its separator; with a single window the layer and
        // selection entries, which need a second image, go as well.
        if (id == 0 && winCount > 1)
            row = {V, V, V, V, V, V, H, H, V, V};
        else if (id == 0)
            row = {H, H, H, V, V, V, H, H, V, V};
        else if (id >= 1)
            row = {V, V, V, V, V, V, V, V, V, V};
    } else if (protocol == 0) {
        // Under protocol 0, image 0 hides patterns 7 and 8 inside a visible submenu, while images
        // from 1 up lose the whole submenu, so the state of the two patterns can stay as it is.
        if (id == 0)
            row = {V, V, H, V, V, V, H, H, H, H};
        else if (id >= 1)
            row = {V, H, H, H, V, V, V, V, K, K};
        else
            row = {H, H, H, H, V, V, H, H, K, K};
    }
    TCanvasMenuVisibility v;
    for (size_t i = 0; i < kCanvasMenuTopCount; ++i)
        v.top[i] = row[i];
    v.pattern7 = row[8];
    v.pattern8 = row[9];
    return v;
}

namespace {

void Apply(TCanvasMenuItem& item, TMenuVisibility v) {
    // Keep leaves the flag from an earlier call, so on a reused menu the outcome depends on what
    // was applied before.
    if (v != TMenuVisibility::Keep) item.visible = v == TMenuVisibility::Show;
}

}  // namespace

void ApplyMenuVisibility(std::vector<TCanvasMenuItem>& menu, const TCanvasMenuVisibility& visibility) {
    for (size_t i = 0; i < kCanvasMenuTopCount && i < menu.size(); ++i)
        Apply(menu[i], visibility.top[i]);
    const size_t patternIndex = static_cast<size_t>(TCanvasMenuIndex::TestPattern);
    if (patternIndex < menu.size()) {
        auto& patterns = menu[patternIndex].children;
        if (kPattern7Index < patterns.size()) Apply(patterns[kPattern7Index], visibility.pattern7);
        if (kPattern8Index < patterns.size()) Apply(patterns[kPattern8Index], visibility.pattern8);
    }
}

}  // namespace kav::vp
