#pragma once
// Animated pictures read one frame after another: each frame as it appears on screen drawn over
// black, with the hold value of every frame in hundredths of a second. Only the frame being read is
// held, whatever the length of the animation; playing again starts the reading over.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>

#include "player/foundation/imagelimits/gif_layout.h"

class QIODevice;
class QImageReader;

namespace kav::layers {

using kav::foundation::GifLayout;

// True when the file exists, its first 6 bytes can be read and the first three, upper-cased, are "GIF".
bool IsGifFile(const std::filesystem::path& path);

class GifFrameReader {
  public:
    // Reads the file (kept open, read as needed) or the bytes. Layout() is empty when they are no GIF.
    explicit GifFrameReader(const std::filesystem::path& path);
    explicit GifFrameReader(QByteArray bytes);
    ~GifFrameReader();
    GifFrameReader(const GifFrameReader&) = delete;
    GifFrameReader& operator=(const GifFrameReader&) = delete;

    const std::optional<GifLayout>& Layout() const { return layout_; }
    size_t FrameCount() const { return layout_ ? layout_->FrameCount() : 0; }
    // Why the animation is not played: no GIF, or past the limits; nothing when it may be.
    std::optional<std::string> Problem() const;

    // The frame NextIndex() over black; false at the end, or when it cannot be decoded (the frames
    // after it cannot be read either).
    bool Next(QImage& frame);
    // The frame NextIndex() as the decoder gives it, transparent where the GIF is; false as Next.
    // Let it go before reading on, or the decoder copies it.
    bool NextDecoded(QImage& frame);
    // Decodes the frame NextIndex() without drawing it; false as Next.
    bool Skip();
    size_t NextIndex() const { return next_; }
    // Reading starts again at frame 0.
    void Restart();
    // Frames decoded since the reader was made, skipped ones included.
    size_t DecodedFrames() const { return decoded_; }

  private:
    bool Read(QImage& frame);

    std::unique_ptr<QIODevice> device_;
    std::unique_ptr<QImageReader> reader_;
    std::optional<GifLayout> layout_;
    size_t next_ = 0;
    size_t decoded_ = 0;
    bool failed_ = false;
};

// A decoded frame laid over opaque black.
QImage OverBlack(const QImage& decoded);

// The first frame over black; a null picture when there is none, the bytes are no GIF or the
// animation is past the limits.
QImage FirstGifFrame(const QByteArray& bytes);

// Hold values of the frames: one frame holds interval div 30; several take the file's delays, all
// 10 when the first is 0 (a missing delay counts as 10), and all speed x 10 when speed is not 0.
std::vector<uint32_t> FrameHoldValues(std::span<const uint32_t> delays, size_t frameCount, int32_t interval,
                                      int32_t speed);

// Draws needed for a hold value: (hold x 10) div period, the period at least 1 ms.
int64_t HoldDraws(uint32_t hold, int32_t period);

}  // namespace kav::layers
