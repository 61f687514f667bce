#include "player/foundation/settings/desktop_bitmaps.h"

#include <QBuffer>
#include <QPainter>
#include <stdexcept>
#include <string>

#include "platform/win/resources.h"

namespace kav::foundation {
namespace {

QImage ResourceImage(const std::string& name, const char* type, const char* format) {
    auto bytes = kav::win::LoadResource(name, type);
    if (!bytes) throw std::runtime_error("built-in picture \"" + name + "\" missing");
    QImage image;
    if (!image.loadFromData(bytes->data(), static_cast<int>(bytes->size()), format)) {
        throw std::runtime_error("built-in picture \"" + name + "\" damaged");
    }
    return image;
}

}  // namespace

void LoadDesktopColorBitmaps(DesktopColorBitmaps& bitmaps) {
    for (size_t i = 0; i < bitmaps.colors.size(); ++i) {
        bitmaps.colors[i] = ResourceImage("desktopcolor" + std::to_string(i), "BITMAP", "BMP");
    }
    bitmaps.work = QImage(1, 1, QImage::Format_RGB888);
}

void FreeDesktopColorBitmaps(DesktopColorBitmaps& bitmaps) {
    bitmaps = DesktopColorBitmaps{};
}

std::vector<QByteArray> CutCircleProgressFrames(const QImage& strip) {
    std::vector<QByteArray> frames;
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
    frames = CutCircleProgressFrames(ResourceImage("circleprogress", "file", "PNG"));
}

void FreeCircleProgressFrames(std::vector<QByteArray>& frames) {
    frames.clear();
}

}  // namespace kav::foundation
