#pragma once
// The largest picture the player reads: its decoded pixels alone take up to 256 MB. A larger one is
// refused before it is decoded, with a text that says it is too large (and not merely unreadable).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <QImage>

class QImageReader;

namespace kav::foundation {

inline constexpr int64_t kMaxPicturePixels = int64_t{8192} * 8192;

// Why a picture of width x height is too large to be read; nothing when it is not.
std::optional<std::string> PictureSizeProblem(int64_t width, int64_t height);

// Reads the picture of `reader`, whose size is checked first. Throws std::runtime_error naming
// `file` when the picture is too large or cannot be read.
QImage ReadPictureWithinLimits(QImageReader& reader, const std::filesystem::path& file);

}  // namespace kav::foundation
