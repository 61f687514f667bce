#pragma once
// Animated pictures decoded frame by frame: each frame as it appears on screen drawn over black, and
// the hold value of every frame in hundredths of a second.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include <QByteArray>
#include <QImage>

namespace kav::layers {

struct DecodedFrames {
    std::vector<QImage> frames;    // the whole picture at each frame, transparent pixels black
    std::vector<uint32_t> delays;  // as the file gives them, hundredths of a second
};

// True when the file exists, its first 6 bytes can be read and the first three, upper-cased, are "GIF".
bool IsGifFile(const std::filesystem::path& path);

// Every frame of an animated picture (file or bytes). No frames when it cannot be read.
DecodedFrames DecodeFrames(const std::filesystem::path& path);
DecodedFrames DecodeFrames(const QByteArray& bytes);

// Hold values of the frames: one frame holds interval div 30; several take the file's delays, all
// 10 when the first is 0 (a missing delay counts as 10), and all speed x 10 when speed is not 0.
std::vector<uint32_t> FrameHoldValues(std::span<const uint32_t> delays, size_t frameCount, int32_t interval,
                                      int32_t speed);

// Draws needed for a hold value: (hold x 10) div period, the period at least 1 ms.
int64_t HoldDraws(uint32_t hold, int32_t period);

}  // namespace kav::layers
