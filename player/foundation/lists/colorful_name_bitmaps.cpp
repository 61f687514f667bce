/*
 * Keeps one shared set of swatch pictures behind a mutex. Loading replaces the whole set, freeing
 * empties it, and readers receive their own copy of the array.
 */
#include "player/foundation/lists/colorful_name_bitmaps.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include "player/foundation/lists/builtin_resource.h"

namespace kav::foundation {
namespace {

struct Swatches {
    std::mutex mutex;
    std::array<QImage, kColorfulNameBitmapCount> bitmaps;
};

Swatches& Shared() {
    static Swatches swatches;
    return swatches;
}

}  // namespace

void LoadColorfulNameBitmaps() {
    // Decoding into a local array lets a failure throw before the shared set is touched, and keeps
    // the lock short.
    std::array<QImage, kColorfulNameBitmapCount> loaded;
    for (int i = 0; i < kColorfulNameBitmapCount; ++i) {
        const std::string name = "colorfulname" + std::to_string(i);
        const auto bytes = RequireResource(name, "BITMAP");
        if (!loaded[i].loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP"))
            throw std::runtime_error("resource " + name + " is no bitmap");
    }
    std::lock_guard lock(Shared().mutex);
    Shared().bitmaps = std::move(loaded);
}

void FreeColorfulNameBitmaps() {
    std::lock_guard lock(Shared().mutex);
    Shared().bitmaps = {};
}

std::array<QImage, kColorfulNameBitmapCount> ColorfulNameBitmaps() {
    std::lock_guard lock(Shared().mutex);
    // The copy stays usable after the set is freed, because QImage shares its pixel data by
    // reference count.
    return Shared().bitmaps;
}

}  // namespace kav::foundation
