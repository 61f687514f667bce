#pragma once
// Which frame edits the areas of which type, on which page of the main window's property-frame stack.
// The kinds state their frames where they register them; each frame takes the next page in the order
// the frames are added (the order of the program's table of kinds), the types that share a frame share
// its page.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "player/editors/areaframe/area_frame_page.h"

namespace kav::kinds {

using kav::editors::areaframe::AreaFramePageFactory;

// The frame of an area type: the page of the property-frame stack it lives on and its maker.
struct AreaFrameEntry {
    int32_t page = -1;
    AreaFramePageFactory make = nullptr;
};

class AreaFramePages {
  public:
    // The pages below this one belong to the project, screen and program frames.
    static constexpr int32_t kFirstAreaPage = 3;

    // Files the areas of `areaTypes` under the frame `make` on the next free page (replacing an
    // earlier entry of a type).
    void Add(AreaFramePageFactory make, std::initializer_list<std::string_view> areaTypes);
    // The frame of the areas of a type; page -1 and no maker for a type no kind gave a frame.
    AreaFrameEntry Of(std::string_view areaType) const;
    // The pages the frame stack needs: the project, screen and program pages and every page a frame
    // lives on.
    int32_t PageCount() const;
    // Every type with a frame.
    const std::map<std::string, AreaFrameEntry, std::less<>>& Entries() const { return entries_; }

  private:
    std::map<std::string, AreaFrameEntry, std::less<>> entries_;
    int32_t nextPage_ = kFirstAreaPage;
};

}  // namespace kav::kinds
