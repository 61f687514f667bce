#pragma once
// The picture shown while nothing is scheduled: a picture file drawn on opaque black at the screen's
// size by a fit mode, or, when the file is missing, the given text in red.
#include <QByteArray>
#include <cstdint>
#include <filesystem>
#include <string>

namespace kav::render::playback {

// Fit modes: 0 stretched over the whole picture, 1 aspect ratio kept and centred, 2 own size centred
// (cut when larger), 3 tiled from the top-left corner at its own size. Returns a PNG of width x height.
QByteArray picturetopngstream(const std::filesystem::path& file, const std::string& text, int32_t height,
                              int32_t width, int32_t fitMode);

}  // namespace kav::render::playback
