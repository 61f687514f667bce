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
    if (!in.read(start, 6)) return false;
    return std::toupper(static_cast<unsigned char>(start[0])) == 'G' &&
           std::toupper(static_cast<unsigned char>(start[1])) == 'I' &&
           std::toupper(static_cast<unsigned char>(start[2])) == 'F';
}

namespace {

// The delay of every image of a GIF as the file stores it (its graphic control extension, 0 when it
// has none). The decoder's own delays are not used: it replaces small delays by its own.
std::vector<uint32_t> ReadGifDelays(const QByteArray& bytes) {
    std::vector<uint32_t> delays;
    const auto size = static_cast<size_t>(bytes.size());
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.constData());
    auto skipSubBlocks = [&](size_t& pos) {
        while (pos < size && d[pos] != 0)
            pos += d[pos] + 1u;
        ++pos;
    };
    if (size < 13) return delays;
    size_t pos = 13;
    if (d[10] & 0x80) pos += 3u * (1u << ((d[10] & 7) + 1));
    uint32_t pending = 0;
    while (pos < size) {
        const uint8_t block = d[pos++];
        if (block == 0x21) {
            if (pos >= size) break;
            const uint8_t label = d[pos++];
            if (label == 0xF9 && pos + 4 < size && d[pos] >= 4) pending = d[pos + 2] | (d[pos + 3] << 8);
            skipSubBlocks(pos);
        } else if (block == 0x2C) {
            if (pos + 9 > size) break;
            const uint8_t packed = d[pos + 8];
            pos += 9;
            if (packed & 0x80) pos += 3u * (1u << ((packed & 7) + 1));
            ++pos;  // minimum code size
            skipSubBlocks(pos);
            delays.push_back(pending);
            pending = 0;
        } else {
            break;  // trailer or damage
        }
    }
    return delays;
}

DecodedFrames Decode(QIODevice& device) {
    DecodedFrames result;
    QImageReader reader(&device, "gif");
    reader.setAutoTransform(false);
    while (true) {
        QImage frame;
        if (!reader.read(&frame)) break;
        QImage onBlack(frame.size(), QImage::Format_RGB32);
        onBlack.fill(0xFF000000u);
        {
            QPainter painter(&onBlack);
            painter.drawImage(0, 0, frame);
        }
        result.frames.push_back(std::move(onBlack));
        if (!reader.canRead()) break;
    }
    return result;
}

DecodedFrames DecodeBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    DecodedFrames result = Decode(buffer);
    if (!result.frames.empty()) result.delays = ReadGifDelays(bytes);
    return result;
}

}  // namespace

DecodedFrames DecodeFrames(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return DecodeBytes(file.readAll());
}

DecodedFrames DecodeFrames(const QByteArray& bytes) {
    return DecodeBytes(bytes);
}

std::vector<uint32_t> FrameHoldValues(std::span<const uint32_t> delays, size_t frameCount, int32_t interval,
                                      int32_t speed) {
    if (frameCount == 0) return {};
    if (frameCount == 1) return {static_cast<uint32_t>(std::max(interval, 0) / 30)};
    std::vector<uint32_t> holds(frameCount, 10);
    if (!delays.empty() && delays[0] != 0) {
        for (size_t i = 0; i < frameCount && i < delays.size(); ++i)
            holds[i] = delays[i];
    }
    if (speed != 0) std::fill(holds.begin(), holds.end(), static_cast<uint32_t>(speed * 10));
    return holds;
}

int64_t HoldDraws(uint32_t hold, int32_t period) {
    return (static_cast<int64_t>(hold) * 10) / std::max(period, 1);
}

}  // namespace kav::layers
