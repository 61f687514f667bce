// Writes the mask pictures "bmsk1" to "bmsk96" as PNG files into a folder:
//   kav_make_masks resources/builtin/RCDATA
#include <cstdio>

#include <QDir>
#include <QImage>

#include "player/layers/core/mask_pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int n = 1; n <= kav::layers::kMaskPictureCount; ++n) {
        const QString path = folder.filePath(QString::fromStdString(kav::layers::MaskPictureName(n)));
        if (!kav::layers::MakeMaskPicture(n).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
