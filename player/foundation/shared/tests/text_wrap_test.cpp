/*
 * Checks line breaking on plain numbers first and then on text measured in a real font, along with
 * the font smoothing switch. Spans turns a wrap result into pairs that compare easily and checks
 * the remaining fields of each line on the way. Positions in the results count from 1.
 */
#include "player/foundation/shared/text_wrap.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <vector>

#include "player/foundation/shared/font_smoothing.h"

namespace kav::foundation {
namespace {

// (start, length) of each line.
using Lines = std::vector<std::pair<int, int>>;

Lines Spans(const tparalines& lines, int height) {
    Lines spans;
    for (size_t i = 0; i < lines.tlines.size(); ++i) {
        const auto& l = lines.tlines[i];
        // Lines are numbered from 1 without gaps, in the order they are stored.
        EXPECT_EQ(l.breakindex, static_cast<int>(i) + 1);
        EXPECT_EQ(l.breakheight, height);
        spans.emplace_back(l.breakstart, l.breaklength);
    }
    return spans;
}

struct WrapCase {
    std::vector<int> widths;
    int spacing;
    int width;
    Lines lines;
};

TEST(WrapCharacterWidths, BreaksWhenTheNextCharacterWouldNotFit) {
    // The spacing comes before the first character too, but a line begun by a break starts without
    // it: in the first case line one takes 16 and line two only 6 + 2 + 6 = 14.
    const WrapCase cases[] = {
        {{6, 6, 6, 6, 6}, 2, 20, {{1, 2}, {3, 2}, {5, 1}}},  // 2 + 6 + 2 + 6 = 16; a third would reach 24
        {{6, 6, 6, 6}, 0, 24, {{1, 4}}},                     // exactly the width fits
        {{6, 6, 6, 6, 6}, 0, 23, {{1, 3}, {4, 2}}},
        {{30, 5, 5}, 0, 20, {{1, 1}, {2, 2}}},        // a wide character keeps its own line
        {{9, 9, 9}, 5, 4, {{1, 1}, {2, 1}, {3, 1}}},  // narrower than one character: one each
        {{}, 2, 20, {}},
        {{4}, 50, 10, {{1, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Spans(WrapCharacterWidths(c.widths, c.spacing, 17, c.width), 17), c.lines)
            << c.widths.size() << " chars, spacing " << c.spacing << ", width " << c.width;
    }
}

TEST(WrapTextToLines, MeasuresTheTextInTheFont) {
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(QChar('M'));
    ASSERT_GT(w, 0);
    tparalines lines;
    // An old entry that has to be gone afterwards, since the wrap replaces the list and does not
    // add to it. The 12345 passed below has no effect on the result.
    lines.tlines.push_back({9, 9, 9, 9});
    // Room for three characters with spacing 1: 1 + w + 1 + w + 1 + w fits, a fourth does not.
    WrapTextToLines("MMMMMMM", 1, 12345, lines, font, 3 * w + 3);
    EXPECT_EQ(Spans(lines, metrics.height()), (Lines{{1, 3}, {4, 3}, {7, 1}}));
}

TEST(FontSmoothing, SwitchesAntialiasing) {
    QFont font("DejaVu Sans");
    SetFontSmoothing(font, false);
    EXPECT_TRUE(font.styleStrategy() & QFont::NoAntialias);
    SetFontSmoothing(font, true);
    EXPECT_TRUE(font.styleStrategy() & QFont::PreferAntialias);
    // Switching smoothing on has to take the earlier NoAntialias away, not just add a second flag.
    EXPECT_FALSE(font.styleStrategy() & QFont::NoAntialias);
}

}  // namespace
}  // namespace kav::foundation
