#include "player/foundation/imagelimits/picture_limits.h"

#include <QImageReader>

#include <stdexcept>

namespace kav::foundation {

std::optional<std::string> PictureSizeProblem(int64_t width, int64_t height) {
    if (width * height <= kMaxPicturePixels) return std::nullopt;
    return "the picture is too large: " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; pictures of at most " + std::to_string(kMaxPicturePixels / 1'000'000) +
           " million pixels (8192 x 8192) are read";
}

QImage ReadPictureWithinLimits(QImageReader& reader, const std::filesystem::path& file) {
    const QSize size = reader.size();
    if (size.isValid()) {
        if (auto problem = PictureSizeProblem(size.width(), size.height()))
            throw std::runtime_error("cannot read picture " + file.string() + ": " + *problem);
    }
    QImage picture = reader.read();
    if (picture.isNull())
        throw std::runtime_error("cannot read picture " + file.string() + ": " +
                                 reader.errorString().toStdString());
    return picture;
}

}  // namespace kav::foundation
