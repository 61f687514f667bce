#pragma once
// Rich-text documents of the text elements rendered into page packs of PNG pages whose alpha is
// opaque exactly where the document draws: multi-line text and tables in pages or one scrolling
// column, single-line text as one long line (single_line_pack.h).
#include <cstdint>
#include <filesystem>

#include "player/foundation/textpack/masked_pages.h"

namespace kav::foundation {

class RichDocument;

struct Out_innertxtfileInfo {
    int32_t w = 0;  // element size in pixels
    int32_t h = 0;
    int32_t style = 0;  // 0 multi-line text, 1 single-line text, 2 cell table; others as 1
    int32_t borderwidth = 0;
    int32_t Rotate = 0;    // 2 and 3 exchange the inner width and height
    int32_t position = 0;  // vertical alignment: 0 top, 1 middle, 2 bottom
    int32_t runstyle = 0;  // transition code (multi-line, table) or direction code (single line)
    std::filesystem::path outfile;
    int64_t pagecount = 0;  // written back
    bool vertical = false;  // single-line text laid vertically
};

// Run styles of the multi-line kinds that scroll continuously upward and downward.
inline constexpr int32_t kRunScrollUp = 26;
inline constexpr int32_t kRunScrollDown = 28;
// Run styles from this one on are the continuous movements (left, up, right, down).
inline constexpr int32_t kFirstMovementStunt = 25;

// Loads the side file (HTML; a missing or unreadable file is an empty document) into a colour copy
// and a mask copy, prepares the mask, and writes the pack by `style` and `vertical`. Sets
// info.pagecount. Throws std::invalid_argument when the element has no inner size.
void RichDocToPagePack(const std::filesystem::path& documentFile, Out_innertxtfileInfo& info);
// The same with the first pages of a paged (not scrolling) multi-line or table pack in place first
// (PackGrowth); the other layouts are written whole, and then `growth` is told.
void RichDocToPagePack(const std::filesystem::path& documentFile, Out_innertxtfileInfo& info,
                       const PackGrowth& growth);

// The same for a document already in memory (the editors' previews and the tests).
void RichDocToPagePack(const RichDocument& document, Out_innertxtfileInfo& info,
                       const PackGrowth& growth = {});

// The multi-line layout for `style` 0 and 2: pages of the inner size, or for run styles 26 and 28
// one tall rendering cut into inner-high slices (28 bottom first, content at the bottom).
void LayoutMultiLinePack(Out_innertxtfileInfo& info, RichDocument& colour, RichDocument& mask,
                         const PackGrowth& growth = {});

}  // namespace kav::foundation
