#pragma once
// The width of a combo box's drop-down list, wide enough for its texts. The widget layer measures the
// items and applies the result to the box (and switches its hints on).
namespace kav::foundation {

struct ComboDropInputs {
    int widestItemText = 0;  // widest item text in pixels
    int scrollBarSize = 0;   // the system's vertical scroll-bar width
    int shownLines = 0;      // lines the drop-down shows
    int itemCount = 0;
    int boxWidth = 0;
    int boxLeftOnForm = 0;  // the box's left edge on its form (parents' positions added)
    int screenWidth = 0;
};

struct ComboDropWidth {
    int dropWidth = 0;
    bool clearHorizontalExtent = false;  // the box is wide enough: no horizontal scrolling in the list
};

ComboDropWidth AdjustComboDropWidth(const ComboDropInputs& in);

}  // namespace kav::foundation
