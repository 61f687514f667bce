#pragma once
// Laying a rich document out at a page width and breaking it into pages of at most a given height,
// with the quantities the page writers measure: line pieces, page starts, document height, and
// drawing one page onto a canvas.
//
//   RichLayout layout = FormatReportPages(doc, 320, 64);   // pages of 320 x at most 64
//   for (size_t p = 0; p < layout.pages.size(); ++p)
//       DrawPage(doc, layout, p, painter, {0, PageContentTop(...)}, 64);
#include <QPoint>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace kav::foundation {

class RichDocument;

// One laid-out piece of the document: a line of a paragraph outside tables, or a whole table.
struct LinePiece {
    int32_t left = 0;  // where its content starts, in document coordinates
    int32_t top = 0;
    int32_t width = 0;  // natural width of its content
    int32_t height = 0;
};

struct RichPage {
    int32_t StartY = 0;           // top of the page in the document
    int32_t StartY2 = 0;          // top of the page's first line
    int32_t StartDrawItemNo = 0;  // index of the page's first line piece
    int32_t contentHeight = 0;    // see ContentHeight below
};

struct RichLayout {
    int32_t pageWidth = 0;
    // Width that drawing covers: the page width, or more where a line that must not wrap is longer.
    int32_t drawWidth = 0;
    int32_t maxPageHeight = 0;
    std::vector<LinePiece> DrawItems;
    std::vector<RichPage> pages;  // at least one
    int32_t DocumentHeight = 0;
    // Height of the document laid out as one page (equal to DocumentHeight in this engine).
    int32_t EndAt = 0;
    // Sum of the laid-out widths of the document's top-level tables (0 without tables).
    int32_t TablesWidth = 0;

    // Sum of the widths of all pieces before page `page`'s first piece (0-based page).
    int64_t PieceWidthBefore(size_t page) const;
    // Sum of the widths of all pieces.
    int64_t TotalPieceWidth() const;
    // Height of the tallest piece; 0 without pieces.
    int32_t TallestPiece() const;
};

// A page height that never breaks: the document laid out as one tall page.
inline constexpr int32_t kOneTallPage = 0x0FFFFFFF;
// A page height that gives every line a page of its own, however low its neighbours are (the
// one-line strips, where each line follows the previous one along the strip).
inline constexpr int32_t kOneLinePerPage = 1;

// Lays `document` out at `pageWidth` and breaks it into pages at line boundaries: a page takes lines
// while they end within `maxPageHeight` of its top. Page content height: the document height when
// there is one page; otherwise the distance to the next page's top, and for the last page the
// document height less its top. An empty document has no pieces and one page.
RichLayout FormatReportPages(RichDocument& document, int32_t pageWidth, int32_t maxPageHeight);

// Draws page `page` (0-based) with its top-left at `at`, at most `height` rows of it, clipped to
// the draw width. With `fromFirstPiece` the page is shifted left so that its first piece starts at
// `at.x()` (one-line strips, where alignment inside the page must not move the line). Text is
// drawn without antialiasing.
void DrawPage(const RichDocument& document, const RichLayout& layout, size_t page, QPainter& painter,
              QPoint at, int32_t height, bool fromFirstPiece = false);

// Top of content of height `contentHeight` in a slot of height `slot`: 0 for alignment 0,
// (slot - contentHeight) / 2 truncated toward zero for 1, slot - contentHeight for 2; nothing for
// any other alignment (nothing is drawn then).
std::optional<int32_t> AlignedTop(int32_t alignment, int32_t slot, int32_t contentHeight);

}  // namespace kav::foundation
