/*
 * Asks the image reader for the size first and decodes the whole picture only when no valid size
 * is reported.
 */
#include "player/foundation/shared/image_file_size.h"

#include <QImageReader>
#include <QString>
#include <stdexcept>

namespace kav::foundation {

void GetImageFileSize(const std::filesystem::path& file, int& width, int& height) {
    QImageReader reader(QString::fromStdString(file.string()));
    QSize size = reader.size();
    if (!size.isValid()) {
        QImage image = reader.read();
        if (image.isNull()) {
            throw std::runtime_error("cannot read image " + file.string() + ": " +
                                     reader.errorString().toStdString());
        }
        size = image.size();
    }
    // Assigned only once a size is known, so both outputs keep their old values on a throw.
    width = size.width();
    height = size.height();
}

}  // namespace kav::foundation
