/*
 * Fills a set of pictures from bitmaps built into the program and empties it again. A missing or
 * unreadable bitmap throws, and pictures loaded before it stay in the set.
 */
#include "player/foundation/settings/desktop_bitmaps.h"

#include <stdexcept>
#include <string>

#include "platform/win/resources.h"

namespace kav::foundation {
namespace {

QImage ResourceImage(const std::string& name, const char* type, const char* format) {
    auto bytes = kav::win::LoadResource(name, type);
    if (!bytes) throw std::runtime_error("built-in picture \"" + name + "\" missing");
    QImage image;
    if (!image.loadFromData(bytes->data(), static_cast<int>(bytes->size()), format)) {
        throw std::runtime_error("built-in picture \"" + name + "\" damaged");
    }
    return image;
}

}  // namespace

void LoadDesktopColorBitmaps(DesktopColorBitmaps& bitmaps) {
    for (size_t i = 0; i < bitmaps.colors.size(); ++i) {
        bitmaps.colors[i] = ResourceImage("desktopcolor" + std::to_string(i), "BITMAP", "BMP");
    }
    // The constructor leaves the pixel uninitialised, so it must be written before it is read.
    bitmaps.work = QImage(1, 1, QImage::Format_RGB888);
}

void FreeDesktopColorBitmaps(DesktopColorBitmaps& bitmaps) {
    // Assigning a fresh set releases this set's hold on its pictures.
    bitmaps = DesktopColorBitmaps{};
}

}  // namespace kav::foundation
