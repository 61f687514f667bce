#pragma once
// Frame count, first-frame delay and size of a GIF animation, with its first frame saved as a
// 24-bit Windows bitmap (the ".gpic" file of a GIF element).
#include <cstdint>
#include <filesystem>

namespace kav::foundation {

struct Out_gifInfo {
    int32_t w = 0;  // GIF size in pixels
    int32_t h = 0;
    int64_t delay = 0;              // milliseconds per frame
    int64_t framecount = 0;         // frames in the animation
    std::filesystem::path outfile;  // where the first frame goes; set by the caller
};

// Fills w, h, delay and framecount and writes the first frame to info.outfile. A file that is no
// GIF, or whose image data cannot be decoded, gives an area-sized black bitmap reading "Error gif
// file", delay 1000 and one frame.
// Throws std::system_error when the file cannot be opened or outfile cannot be written.
void GetGifFileInfo(const std::filesystem::path& gifFile, int32_t areaWidth, int32_t areaHeight,
                    Out_gifInfo& info);

}  // namespace kav::foundation
