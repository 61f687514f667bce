/*
 * Prepares the spinner's pictures and its place on the screen. LoadCircleProgressFrames reads the
 * built-in strip and has it cut into PNG frames; ComposeBusyFrame later decodes one of them onto a
 * nearly transparent window picture. BusyFormPosition is plain arithmetic and shares nothing with
 * the rest.
 */
#include "common/busyframes/circle_frames.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <stdexcept>

#include "platform/win/resources.h"

namespace kav::common {

std::vector<QByteArray> CutCircleProgressFrames(const QImage& strip) {
    std::vector<QByteArray> frames;
    // Also keeps the division below from dividing by zero; a strip narrower than it is high gives
    // a count of 0 and no frames.
    if (strip.isNull() || strip.height() <= 0) return frames;
    const int count = strip.width() / strip.height();
    for (int i = 0; i < count; ++i) {
        QImage frame(kCircleFrameSize, kCircleFrameSize, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        {
            QPainter painter(&frame);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QRect(0, 0, kCircleFrameSize, kCircleFrameSize), strip,
                              QRect(kCircleFrameSize * i, 0, kCircleFrameSize, kCircleFrameSize));
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        frame.save(&buffer, "PNG");
        frames.push_back(std::move(png));
    }
    return frames;
}

void LoadCircleProgressFrames(std::vector<QByteArray>& frames) {
    auto bytes = kav::win::LoadResource("circleprogress", "file");
    if (!bytes) throw std::runtime_error("built-in picture \"circleprogress\" missing");
    QImage strip;
    if (!strip.loadFromData(bytes->data(), static_cast<int>(bytes->size()), "PNG")) {
        throw std::runtime_error("built-in picture \"circleprogress\" damaged");
    }
    // Assigned only after both checks, so a throw leaves the caller's frames as they were.
    frames = CutCircleProgressFrames(strip);
}

void FreeCircleProgressFrames(std::vector<QByteArray>& frames) {
    frames.clear();
}

QImage ComposeBusyFrame(const QByteArray* frame) {
    QImage image(kBusyFormSize, kBusyFormSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0, 0, 0, 2));
    if (frame) {
        QImage spinner;
        // A frame that cannot be decoded leaves the plain background, the same as no frame.
        if (spinner.loadFromData(*frame, "PNG")) {
            QPainter painter(&image);
            painter.drawImage((kBusyFormSize - spinner.width()) / 2, (kBusyFormSize - spinner.height()) / 2,
                              spinner);
        }
    }
    return image;
}

QPoint BusyFormPosition(const QRect& parentRect) {
    // A parent at left -300, 100 wide, gives -300 + 32 = -268, which becomes 0 below; at left 100,
    // 400 wide, it gives 100 + 182 = 282.
    const int left = parentRect.left() + (parentRect.width() - kBusyFormSize) / 2;
    const int top = parentRect.top() + (parentRect.height() - kBusyFormSize) / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

}  // namespace kav::common
