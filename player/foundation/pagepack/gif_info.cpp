#include "player/foundation/pagepack/gif_info.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cerrno>
#include <span>
#include <stdexcept>
#include <system_error>

#include "platform/win/atomic_file.h"

namespace kav::foundation {
namespace {

// A single frame shows for a second; a frame delay of 0 is shown as 100 ms.
constexpr int64_t kSingleFrameDelay = 1000;
constexpr int64_t kZeroDelay = 100;
// GDI's 9 point text at 96 dots per inch.
constexpr int kErrorTextPixels = 12;

void SaveBitmap(const QImage& bitmap, const std::filesystem::path& target) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        throw std::system_error(std::make_error_code(std::errc::io_error),
                                "cannot encode " + target.string());
    win::WriteFileAtomically(target, std::span(reinterpret_cast<const std::byte*>(data.constData()),
                                               static_cast<size_t>(data.size())));
}

QImage ErrorBitmap(int32_t width, int32_t height) {
    QImage bitmap(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    QPainter painter(&bitmap);
    QFont font("Tahoma");
    font.setPixelSize(kErrorTextPixels);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(bitmap.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Error gif file"));
    return bitmap;
}

bool HasGifSignature(const QByteArray& start) {
    return start.size() == 6 && start.left(3).toUpper() == "GIF";
}

// What a file that cannot be read as a GIF shows: the error bitmap for one second.
void ReportUnreadableGif(int32_t areaWidth, int32_t areaHeight, Out_gifInfo& info) {
    info.w = std::max(areaWidth, 1);
    info.h = std::max(areaHeight, 1);
    info.delay = kSingleFrameDelay;
    info.framecount = 1;
    SaveBitmap(ErrorBitmap(areaWidth, areaHeight), info.outfile);
}

}  // namespace

void GetGifFileInfo(const std::filesystem::path& gifFile, int32_t areaWidth, int32_t areaHeight,
                    Out_gifInfo& info) {
    QFile file(QString::fromStdString(gifFile.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                                "cannot open " + gifFile.string() + ": " + file.errorString().toStdString());
    if (!HasGifSignature(file.read(6)) || !file.seek(0))
        return ReportUnreadableGif(areaWidth, areaHeight, info);
    QImageReader reader(&file, "gif");
    reader.setAutoTransform(false);
    const QImage frame = reader.read();
    // A damaged GIF (its signature, then data the reader cannot decode) is shown like any other file
    // that is no GIF.
    if (frame.isNull()) return ReportUnreadableGif(areaWidth, areaHeight, info);
    // The reader's delay after frame 0 is that frame's delay, in hundredths of a second times 10.
    const int64_t firstDelay = reader.nextImageDelay();
    const int64_t frames = std::max(reader.imageCount(), 1);
    info.framecount = frames;
    info.delay = frames == 1 ? kSingleFrameDelay : (firstDelay > 0 ? firstDelay : kZeroDelay);
    info.w = frame.width();
    info.h = frame.height();
    QImage bitmap(frame.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, frame);
    painter.end();
    SaveBitmap(bitmap, info.outfile);
}

}  // namespace kav::foundation
