#pragma once
// Records shared by the flash-text element, its editor and the line wrapper, and the names of the
// flash-text effects.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kav::foundation {

// One wrapped line.
struct tparalinepro {
    int32_t breakindex = 0;   // line number from 1
    int32_t breakstart = 0;   // first character, counted from 1
    int32_t breaklength = 0;  // number of characters
    int32_t breakheight = 0;  // line height in pixels
};

struct tparalines {
    std::vector<tparalinepro> tlines;
};

struct Out_FlashInfo {
    int32_t w = 0;
    int32_t h = 0;
    int32_t stunt = 0;  // flash effect number
    int64_t delay = 0;
    int64_t framecount = 0;
    std::string outfile;  // path of the picture to write
};

// The 73 effect names (translation keys of the editor's effect list); entry i names the flash movie
// "FW_" followed by i.
std::span<const std::string_view> FlashEffectNames();

}  // namespace kav::foundation
