/*
 * Fits a caption into a box by measuring it at falling pixel sizes and taking the first at which
 * the widest line and the stack of lines both fit. Failing that, it uses the smallest size, elides
 * long lines and drops those below the box. Text drawn from the result needs CaptionFont at the
 * returned pixelSize, or the measured widths no longer hold.
 */
#include "config/videoproc/ui/canvas/caption_fit.h"

#include <QFontMetrics>
#include <algorithm>

namespace kav::vp {

QFont CaptionFont(int pixelSize) {
    QFont font(QStringLiteral("tahoma"));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

TCaptionFit FitCaption(const QString& caption, int width, int height) {
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto widest = [&lines](const QFontMetrics& m) {
        int w = 0;
        for (const QString& line : lines)
            w = std::max(w, m.horizontalAdvance(line));
        return w;
    };
    const auto high = [&lines](const QFontMetrics& m) {
        return static_cast<int>(lines.size()) * m.lineSpacing();
    };
    // The largest size at which the whole caption fits; else the smallest, which cuts least.
    int size = kCaptionMinPixelSize;
    for (int s = kCaptionPixelSize; s > kCaptionMinPixelSize; --s) {
        const QFontMetrics m(CaptionFont(s));
        if (widest(m) <= width && high(m) <= height) {
            size = s;
            break;
        }
    }
    const QFontMetrics m(CaptionFont(size));
    TCaptionFit fit;
    fit.pixelSize = size;
    for (const QString& line : lines) {
        // With a line spacing of 11 and a height of 30, two lines stay, since a third would need
        // 33; a box lower than one line gives an empty list.
        if (static_cast<int>(fit.lines.size() + 1) * m.lineSpacing() > height) break;
        fit.lines << (m.horizontalAdvance(line) <= width ? line : m.elidedText(line, Qt::ElideRight, width));
    }
    return fit;
}

}  // namespace kav::vp
