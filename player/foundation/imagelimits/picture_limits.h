#pragma once
// The largest picture the player reads: its decoded pixels alone take up to 128 MB, four bytes a
// pixel, as much as the decoder is allowed to make of one picture. A larger one is refused before it
// is decoded, with a text that says it is too large (and not merely unreadable).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <QImage>

class QImageReader;

namespace kav::foundation {

inline constexpr int64_t kMaxPicturePixels = int64_t{8192} * 4096;
inline constexpr int kMaxPictureMegabytes = static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024));

// A file refused for its size: what() names the file, reason() says only how large it is and what is
// read, for the operator's message.
class TooLargeError : public std::runtime_error {
  public:
    TooLargeError(const std::string& what, std::string reason)
        : std::runtime_error(what), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
};

// Why a picture of width x height is too large to be read; nothing when it is not.
std::optional<std::string> PictureSizeProblem(int64_t width, int64_t height);

// Reads the picture of `reader`, whose size is checked first; the decoder may make up to
// kMaxPictureMegabytes of it. Throws TooLargeError when the picture
// is too large, std::runtime_error when it cannot be read, both naming `file`.
QImage ReadPictureWithinLimits(QImageReader& reader, const std::filesystem::path& file);

}  // namespace kav::foundation
