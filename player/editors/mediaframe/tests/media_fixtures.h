#pragma once
// The files the import tests bring in: a picture, a GIF, a text file, an RTF document and a tiny video.
#include <filesystem>

namespace kav::editors::mediaframe::testing {

struct MediaFixtures {
    std::filesystem::path png, gif, txt, rtf, video;
};

// Writes the set into `folder`; the video is 64 x 48.
MediaFixtures WriteMediaFixtures(const std::filesystem::path& folder);

}  // namespace kav::editors::mediaframe::testing
