#pragma once
// Single-line scrolling text as page packs: the whole text as one line cut into area-wide slices,
// or laid sideways for vertical text (page images stored H wide and W high).
#include <cstdint>

namespace kav::foundation {

class RichDocument;
struct Out_innertxtfileInfo;

struct SingleLineMeasure {
    int64_t L = 0;   // length of the text as one line (sum of the line pieces' widths)
    int32_t lh = 0;  // height of the tallest line piece
    int64_t R = 0;   // L rounded up to whole page widths
    friend bool operator==(const SingleLineMeasure&, const SingleLineMeasure&) = default;
};

// Lays the document out at `pw` x `ph` and measures it as one line. Without pieces: L 0, lh `ph`,
// R `pw`; pieces of no width: L = R = `pw`.
SingleLineMeasure MeasureSingleLineReport(RichDocument& report, int32_t pw, int32_t ph);

// Horizontal single lines: direction 0 (moving left), 1 (moving right: the line ends at the right
// edge and the right end is written first) and 2 (direct show) cut the one line into W-wide
// slices; any other code cuts one tall page into H-high slices (3 bottom first).
void LayoutHorizontalLinePack(Out_innertxtfileInfo& info, RichDocument& colour, RichDocument& mask);

// Vertical single lines: run styles below 25 one line per page, 25 and more one long line (26 with
// the line's end first). Pages are H wide and W high; the head records W and H.
void LayoutVerticalLinePack(Out_innertxtfileInfo& info, RichDocument& colour, RichDocument& mask);

}  // namespace kav::foundation
