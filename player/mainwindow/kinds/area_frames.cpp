/*
 * Answers page lookups from one registry, filled from the kind table on the first call and shared
 * by both functions.
 */
#include "player/mainwindow/kinds/area_frames.h"

#include "player/mainwindow/kinds/area_kinds_table.h"

namespace kav::mainwindow {

namespace {

// Made on first use and read-only afterwards.
const kav::kinds::AreaFramePages& ProgramFramePages() {
    // Filled inside the initializer so that it can be const; C++ runs that once, even with
    // concurrent first calls.
    static const kav::kinds::AreaFramePages pages = [] {
        kav::kinds::AreaFramePages all;
        ProgramAreaKinds::RegisterFramePages(all);
        return all;
    }();
    return pages;
}

}  // namespace

AreaFrameEntry AreaFrameOf(std::string_view areaType) {
    return ProgramFramePages().Of(areaType);
}

int32_t AreaFramePageCount() {
    return ProgramFramePages().PageCount();
}

}  // namespace kav::mainwindow
