/*
 * Copies a locked frame surface into an image and writes that image as a per-screen BMP, in two
 * separate steps so that the file can be written after the lock is released.
 */
#include "player/output/capture/capture_bmp.h"

#include <cstring>
#include <string>

#include "platform/win/program_folder.h"

namespace kav::output {

std::filesystem::path CaptureBmpPath(int screenIndex) {
    return kav::win::ProgramFolder() / ("CapgibitCopyScreen" + std::to_string(screenIndex) + ".bmp");
}

QImage CaptureImage(const kav::d3d::Surface& frame) {
    QImage image(frame.width(), frame.height(), QImage::Format_RGB32);
    // QImage is null for an empty size or a failed allocation; SaveCaptureBmp then reports false.
    if (image.isNull()) return image;
    for (int y = 0; y < frame.height(); ++y) {
        const uint32_t* src = frame.Row(y);
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(y));
        // For example, 0x00123456 becomes 0xFF123456.
        for (int x = 0; x < frame.width(); ++x)
            dst[x] = src[x] | 0xFF000000u;  // the unused byte of an X8R8G8B8 frame
    }
    return image;
}

bool SaveCaptureBmp(const QImage& image, int screenIndex) {
    if (image.isNull()) return false;
    return image.save(QString::fromStdString(CaptureBmpPath(screenIndex).string()), "BMP");
}

}  // namespace kav::output
