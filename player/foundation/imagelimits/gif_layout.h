#pragma once
// The layout of a GIF file read from its blocks without decoding a pixel: the size its frames are
// decoded at and the delay of every frame. And the limits within which an animation is played: a
// GIF past them is refused with a text that says which limit it passes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QIODevice;

namespace kav::foundation {

struct GifLayout {
    // The size every frame is decoded at: the file's logical screen, or where the first image
    // reaches when the screen is given as 0.
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> delays;  // one per image, in hundredths of a second; 0 when not given
    size_t FrameCount() const { return delays.size(); }
};

// The layout of the GIF read from `device` (from its current position, read to the end or the
// trailer); nullopt when it does not start with a GIF header. A damaged or cut-off file gives the
// images found before the damage.
std::optional<GifLayout> ScanGif(QIODevice& device);

// What an animation may hold to be played: frames; pixels of one frame (2048 x 2048, a frame of
// 16 MB decoded) and its longer side; pixels of all frames together (what the frames would take if
// they were all decoded at once).
inline constexpr int64_t kMaxGifFrames = 10'000;
inline constexpr int64_t kMaxGifFramePixels = int64_t{2048} * 2048;
inline constexpr int32_t kMaxGifSide = 4096;
inline constexpr int64_t kMaxGifPixels = 1'000'000'000;

// Why the animation is too large to play; nothing when it is within the limits.
std::optional<std::string> GifSizeProblem(const GifLayout& layout);
// The same for a file; nothing when it cannot be read or is no GIF (what its readers then do is theirs).
std::optional<std::string> GifFileSizeProblem(const std::filesystem::path& file);

}  // namespace kav::foundation
