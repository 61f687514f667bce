#pragma once
// The flash text list file (".ofxt", JSON) that the flash-text editor writes, as far as the
// rendering reads it, and the text argument of the movies' "addText" function built from it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kav::model {

struct FlashTextFile {
    std::string TextList;
    std::string TextFontname;
    int32_t TextFontsize = 0;   // points
    int32_t TextFontcolor = 0;  // blue-green-red
    std::string TextFontspace;  // handed to the movie as it is written
    bool TextFontbold = false;
    bool TextFontitalic = false;
    int32_t TextBackcolor = 0;  // blue-green-red
};

// The file's keys; nothing when the file does not exist, its extension (any letter case) is not
// ".ofxt", or it is no JSON object.
std::optional<FlashTextFile> ReadFlashTextFile(const std::filesystem::path& path);

// Font height in pixels of a size in points on the 96-dots-per-inch work canvas (rounded).
int32_t FontPixelHeight(int32_t points);

// The one argument of "addText": 25 fields joined by '`'. `joinedLines` are the wrapped lines joined
// with '^'; W x H the stage; P the font height in pixels.
std::string BuildAddTextArgument(const FlashTextFile& file, const std::string& joinedLines, int32_t W,
                                 int32_t H, int32_t P);

}  // namespace kav::model
