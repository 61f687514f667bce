#pragma once
// The per-area play list of a program: one record per area telling which areas get a controller of
// their own and which only show another area's picture (areas with identical content, and areas that
// copy another area of the program).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "player/model/core/play_page.h"

namespace kav::render::playback {

struct tagplayelements {
    int32_t index = 0;
    int32_t playindex = -1;
    int32_t sameindex = -1;
    std::string uniqulid;
    std::string copyuniqulid;
    std::string ElementType;
    int32_t pleft = 0;
    int32_t ptop = 0;
    int32_t pwidth = 0;
    int32_t pheight = 0;
    int32_t pshowstyle = -1;
    bool piscopy = false;
    bool pcopybk = false;
    int32_t pcopybkcolor = 0;
    bool compared = false;
};

// The records of the program's areas, in area order, with duplicates and copies resolved.
std::vector<tagplayelements> playanalizefilenew(const kav::model::TPlayD3DBillList& nowplay);

// Position of the program's first area whose unique id is `id`, -1 when none.
int32_t findareaindex(const kav::model::TPlayD3DBillList& nowplay, std::string_view id);

// The number the kind registered for an element type string with the program's element factory; 255
// for a type string no kind numbered.
uint8_t gettypeindex(std::string_view elementType);

// The position in the controller list of the controller that draws record `i`: its own number, or
// the number of the record it repeats; -1 when there is none.
int32_t ControllerNumberOf(const std::vector<tagplayelements>& records, size_t i);

// The comparison text of an area: its identity-free object with its elements' identity-free objects,
// wrapped in an area list of one.
std::string AreaComparisonText(const kav::model::TElementContainer& area);

}  // namespace kav::render::playback
