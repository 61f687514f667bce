/*
 * Reads a GIF one frame at a time through Qt's image reader and turns frame delays into numbers of
 * draws. A GifFrameReader scans the layout once and then decodes forward from frame 0; Next,
 * NextDecoded and Skip share one read step and one position. A GIF frame may cover just part of
 * the picture and build on those before it, so skipping still decodes, and going back means
 * Restart. After a failed read nothing more is read until Restart.
 */
#include "player/layers/gif/gif_frames.h"

#include <algorithm>
#include <fstream>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace kav::layers {

bool IsGifFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char start[6] = {};
    // A file shorter than 6 bytes fails here even when it begins with the three letters.
    if (!in.read(start, 6)) return false;
    return std::toupper(static_cast<unsigned char>(start[0])) == 'G' &&
           std::toupper(static_cast<unsigned char>(start[1])) == 'I' &&
           std::toupper(static_cast<unsigned char>(start[2])) == 'F';
}

namespace {

std::unique_ptr<QIODevice> OpenBytes(QByteArray bytes) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(std::move(bytes));
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

std::unique_ptr<QIODevice> OpenFile(const std::filesystem::path& path) {
    auto file = std::make_unique<QFile>(QString::fromStdString(path.string()));
    if (!file->open(QIODevice::ReadOnly)) return nullptr;
    return file;
}

}  // namespace

GifFrameReader::GifFrameReader(const std::filesystem::path& path) : device_(OpenFile(path)) {
    // The scan reads the same device the decoder will use, so Restart has to follow and seek back
    // to 0.
    if (device_) layout_ = kav::foundation::ScanGif(*device_);
    Restart();
}

GifFrameReader::GifFrameReader(QByteArray bytes) : device_(OpenBytes(std::move(bytes))) {
    layout_ = kav::foundation::ScanGif(*device_);
    Restart();
}

// Defined here because the header only forward-declares QIODevice and QImageReader, and unique_ptr
// needs the complete types to delete them.
GifFrameReader::~GifFrameReader() = default;

std::optional<std::string> GifFrameReader::Problem() const {
    if (!layout_) return std::string("The file is no GIF animation.");
    if (layout_->FrameCount() == 0) return std::string("The GIF file holds no picture.");
    return kav::foundation::GifSizeProblem(*layout_);
}

void GifFrameReader::Restart() {
    // The old decoder points at the device and carries its own place in the animation, so it goes
    // before the seek and a new one is made. decoded_ stays, as it counts over all passes.
    reader_.reset();
    next_ = 0;
    failed_ = false;
    if (!device_ || !layout_ || !device_->seek(0)) {
        failed_ = true;
        return;
    }
    reader_ = std::make_unique<QImageReader>(device_.get(), "gif");
    reader_->setAutoTransform(false);
}

bool GifFrameReader::Read(QImage& frame) {
    // Let go first: the decoder then draws the next frame into its own picture, not into a copy.
    frame = QImage();
    if (failed_ || !reader_ || next_ >= FrameCount()) return false;
    // Counted before the read, so a failed attempt counts too; next_ moves on only after success
    // and stays at the frame that failed.
    ++decoded_;
    if (!reader_->read(&frame)) {
        failed_ = true;
        return false;
    }
    ++next_;
    return true;
}

bool GifFrameReader::NextDecoded(QImage& frame) {
    return Read(frame);
}

QImage OverBlack(const QImage& decoded) {
    QImage frame(decoded.size(), QImage::Format_RGB32);
    frame.fill(0xFF000000u);
    QPainter painter(&frame);
    painter.drawImage(0, 0, decoded);
    return frame;
}

bool GifFrameReader::Next(QImage& frame) {
    QImage decoded;
    if (!Read(decoded)) {
        frame = QImage();
        return false;
    }
    frame = OverBlack(decoded);
    return true;
}

bool GifFrameReader::Skip() {
    QImage decoded;
    return Read(decoded);
}

QImage FirstGifFrame(const QByteArray& bytes) {
    GifFrameReader reader(bytes);
    QImage frame;
    if (reader.Problem() || !reader.Next(frame)) return {};
    return frame;
}

std::vector<uint32_t> FrameHoldValues(std::span<const uint32_t> delays, size_t frameCount, int32_t interval,
                                      int32_t speed) {
    if (frameCount == 0) return {};
    // An interval of 3000 gives a hold of 100; neither the delays nor speed matter for a single
    // frame.
    if (frameCount == 1) return {static_cast<uint32_t>(std::max(interval, 0) / 30)};
    // Delays {5, 0, 7} for four frames give {5, 0, 7, 10}, while {0, 5} for two frames gives {10,
    // 10}. A speed of 3 then replaces every value with 30.
    std::vector<uint32_t> holds(frameCount, 10);
    if (!delays.empty() && delays[0] != 0) {
        for (size_t i = 0; i < frameCount && i < delays.size(); ++i)
            holds[i] = delays[i];
    }
    if (speed != 0) std::fill(holds.begin(), holds.end(), static_cast<uint32_t>(speed * 10));
    return holds;
}

int64_t HoldDraws(uint32_t hold, int32_t period) {
    // A hold of 10 is 100 ms, which makes 6 draws at 16 ms each. The product is formed in 64 bits
    // because a large hold times 10 would overflow 32.
    return (static_cast<int64_t>(hold) * 10) / std::max(period, 1);
}

}  // namespace kav::layers
