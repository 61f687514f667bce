#pragma once
// The property frames of the program's area kinds, as the kinds register them.
#include <cstdint>
#include <string_view>

#include "player/kinds/registry/area_frame_pages.h"

namespace kav::mainwindow {

using kav::editors::areaframe::AreaFrameHost;
using kav::editors::areaframe::AreaFramePage;
using kav::editors::areaframe::AreaFrameTarget;
using kav::kinds::AreaFrameEntry;

// The frame of the areas of a type; page -1 and no maker when the kind shows no frame.
AreaFrameEntry AreaFrameOf(std::string_view areaType);
// The pages the property-frame stack needs: the project, screen and program pages (0 to 2) and
// every page a kind's frame lives on.
int32_t AreaFramePageCount();

}  // namespace kav::mainwindow
