/*
 * Maps area types to their frame's page and maker, numbering pages in the order of the Add calls.
 */
#include "player/kinds/registry/area_frame_pages.h"

namespace kav::kinds {

// The first call files its types on page 3 and the next on page 4, however many types each lists.
void AreaFramePages::Add(AreaFramePageFactory make, std::initializer_list<std::string_view> areaTypes) {
    for (const std::string_view type : areaTypes)
        entries_.insert_or_assign(std::string(type), AreaFrameEntry{nextPage_, make});
    ++nextPage_;
}

AreaFrameEntry AreaFramePages::Of(std::string_view areaType) const {
    const auto it = entries_.find(areaType);
    return it == entries_.end() ? AreaFrameEntry{} : it->second;
}

int32_t AreaFramePages::PageCount() const {
    return nextPage_;
}

}  // namespace kav::kinds
