// The date and time frame (kind 5).
#include "player/kinds/clock/clock_area_kind.h"

#include "player/editors/areaframe/canvas_previews.h"
#include "player/editors/areaframe/form_frame_page.h"
#include "player/editors/clockframe/clock_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/clock/datetime_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

std::unique_ptr<AreaFramePage> MakeClockFramePage(const AreaFrameHost& host, QWidget* page) {
    // The form takes its date and time preview from CanvasDatetimePlay, built from the same host.
    // No PictureMark is named, so this page runs with the template's default, whereas the database
    // page asks for Keep.
    return MakeFormFramePage(
        new kav::editors::clockframe::TUFramTimeN(host.base, CanvasDatetimePlay(host), page), page);
}

}  // namespace

void ClockAreaKind::RegisterFramePages(AreaFramePages& pages) {
    // The clock type is filed alone, so its frame shares its page with no other type.
    pages.Add(&MakeClockFramePage, {kav::model::kClockAreaType});
}

}  // namespace kav::kinds
