#pragma once
// The pixel size of an image file.
#include <filesystem>

namespace kav::foundation {

// Width and height of the image file, read from its header. Throws std::runtime_error when the file
// is no readable image.
void GetImageFileSize(const std::filesystem::path& file, int& width, int& height);

}  // namespace kav::foundation
