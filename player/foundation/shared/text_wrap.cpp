/*
 * Breaks text into lines by character widths alone, without regard to words. WrapTextToLines
 * measures each character in the font and leaves the breaking to WrapCharacterWidths, which needs
 * no font.
 */
#include "player/foundation/shared/text_wrap.h"

#include <QFontMetrics>
#include <vector>

namespace kav::foundation {

tparalines WrapCharacterWidths(std::span<const int> charWidths, int spacing, int lineHeight, int width) {
    tparalines result;
    const int n = static_cast<int>(charWidths.size());
    int running = 0;
    int previous = 0;
    int lineStart = 1;
    auto record = [&](int start, int length) {
        result.tlines.push_back({static_cast<int32_t>(result.tlines.size() + 1), start, length, lineHeight});
    };
    for (int i = 1; i <= n; ++i) {
        // `running` is now the left edge of character i within its line.
        running += previous + spacing;
        const int w = charWidths[static_cast<size_t>(i - 1)];
        // The second condition keeps at least one character on a line, so one wider than `width`
        // still gets placed.
        if (running + w > width && i > lineStart) {
            record(lineStart, i - lineStart);
            lineStart = i;
            // Character i now starts at 0; `previous` is set to its width below, ready for the
            // next step.
            running = 0;
        }
        previous = w;
    }
    // The loop records a line only when the next one begins, so the last is still open here.
    if (n > 0) record(lineStart, n - lineStart + 1);
    return result;
}

void WrapTextToLines(const QString& text, int spacing, int /*spare*/, tparalines& lines, const QFont& font,
                     int width) {
    const QFontMetrics metrics(font);
    std::vector<int> widths;
    widths.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text)
        widths.push_back(metrics.horizontalAdvance(c));
    lines = WrapCharacterWidths(widths, spacing, metrics.height(), width);
}

}  // namespace kav::foundation
