/*
 * Joins four version numbers with dots; the program's own come from the KAV_VERSION constants.
 */
#include "player/foundation/shared/version_text.h"

#include <cstdio>

namespace kav::foundation {

std::string FormatVersionText(int major, int minor, int release, int build) {
    // Four 32-bit ints need at most 4 * 11 characters, 3 dots and a terminator, 48 bytes in all.
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", major, minor, release, build);
    return text;
}

std::string GetExeVersionText() {
    return FormatVersionText(KAV_VERSION_MAJOR, KAV_VERSION_MINOR, KAV_VERSION_RELEASE, KAV_VERSION_BUILD);
}

}  // namespace kav::foundation
