#pragma once
// A laid-out rich-text document written as a pack of PNG pages (".wpic" and the document packs of
// the text importers).
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

class QTextDocument;

namespace kav::foundation {

// Settings of the document writer.
struct Out_docfileInfo {
    int32_t w = 0;  // area size in pixels
    int32_t h = 0;
    int32_t borderwidth = 0;
    int32_t Rotate = 0;    // rotation code; 2 and 3 lay the document out sideways
    int32_t position = 0;  // placement of each page's content: 0 top, 1 centred, 2 bottom
    int32_t style = 0;     // source kind, read by the importers
    int32_t runstyle = 0;  // the element's transition code
    std::filesystem::path outfile;
    int64_t pagecount = 0;  // written back by the writer
};

// Vertical extent of one laid-out line in document coordinates.
struct LineExtent {
    int32_t top = 0;
    int32_t bottom = 0;
};

// One page of a paginated document: where it starts and how much content it holds.
struct PageSlice {
    int32_t top = 0;
    int32_t contentHeight = 0;
    friend bool operator==(const PageSlice&, const PageSlice&) = default;
};

// Breaks a document into pages of at most `pageHeight` at line boundaries. `lines` are sorted by
// top. Page 1 starts at 0; a line that would end beyond its page starts the next page at its own
// top. A page's content height is the distance to the next page's top; a single page holds the
// whole document, the last page the document's height less its top.
std::vector<PageSlice> SliceDocumentPages(std::span<const LineExtent> lines, int32_t pageHeight,
                                          int32_t documentHeight);

// Top of a page's content inside the page for `position` 0 (top), 1 (centred, an odd remainder
// going to the bottom) and 2 (bottom); nothing for other codes, whose pages stay black.
std::optional<int32_t> PageContentTop(int32_t position, int32_t pageHeight, int32_t contentHeight);

// Lays `document` out at the layout width (the inner width, or the inner height for rotations 2
// and 3), draws each page on black at its position, and writes the pages as PNG into
// info.outfile, replacing any file there. Sets info.pagecount. The document is laid out in pages
// whatever the run style. Throws std::invalid_argument when the area has no inner size.
void WritePagePack(Out_docfileInfo& info, QTextDocument& document);

}  // namespace kav::foundation
