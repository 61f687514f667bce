#include "player/kinds/registry/area_frame_pages.h"

#include <algorithm>

namespace kav::kinds {

void AreaFramePages::Add(std::string_view areaType, int32_t page, AreaFramePageFactory make) {
    entries_.insert_or_assign(std::string(areaType), AreaFrameEntry{page, make});
}

AreaFrameEntry AreaFramePages::Of(std::string_view areaType) const {
    const auto it = entries_.find(areaType);
    return it == entries_.end() ? AreaFrameEntry{} : it->second;
}

int32_t AreaFramePages::PageCount() const {
    int32_t count = kFirstAreaPage;
    for (const auto& [type, entry] : entries_)
        count = std::max(count, entry.page + 1);
    return count;
}

}  // namespace kav::kinds
