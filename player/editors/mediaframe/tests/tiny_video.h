#pragma once
// A tiny video written with the FFmpeg libraries for the import tests: `frames` frames of one colour
// at 25 frames per second, MPEG-4 in an AVI file.
#include <filesystem>

namespace kav::editors::mediaframe::testing {

// True when the file was written.
bool WriteTinyVideo(const std::filesystem::path& file, int width, int height, int frames = 3);

}  // namespace kav::editors::mediaframe::testing
