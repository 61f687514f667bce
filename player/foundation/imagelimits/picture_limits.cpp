/*
 * Refuses a picture by its announced size before its pixels are decoded, and reads it otherwise.
 * The size check has its own error type, so a caller can tell too large from unreadable.
 */
#include "player/foundation/imagelimits/picture_limits.h"

#include <QImageReader>
#include <QString>

#include <stdexcept>

#include "platform/win/gettext.h"

namespace kav::foundation {

std::optional<std::string> PictureSizeProblem(int64_t width, int64_t height) {
    // The limit itself is allowed: 8192 x 4096 passes, 8192 x 4097 does not. In the text, integer
    // division shows 33,554,432 as 33 million.
    if (width * height <= kMaxPicturePixels) return std::nullopt;
    return QString::fromStdString(kav::win::_("the picture is too large: %1 x %2 pixels; pictures of at most "
                                              "%3 million pixels (8192 x 4096) are read"))
        .arg(width)
        .arg(height)
        .arg(kMaxPicturePixels / 1'000'000)
        .toStdString();
}

QImage ReadPictureWithinLimits(QImageReader& reader, const std::filesystem::path& file) {
    // The decoder's own bound agrees with the check, whatever its default.
    reader.setAllocationLimit(kMaxPictureMegabytes);
    // Not every format can tell its size without decoding; the size is then invalid and the
    // allocation limit set above is the bound that remains.
    const QSize size = reader.size();
    if (size.isValid()) {
        if (auto problem = PictureSizeProblem(size.width(), size.height()))
            throw TooLargeError("cannot read picture " + file.string() + ": " + *problem, *problem);
    }
    QImage picture = reader.read();
    if (picture.isNull())
        throw std::runtime_error("cannot read picture " + file.string() + ": " +
                                 reader.errorString().toStdString());
    return picture;
}

}  // namespace kav::foundation
