// The timer frame (kind 6).
#include "player/kinds/timer/timer_area_kind.h"

#include "player/editors/areaframe/canvas_previews.h"
#include "player/editors/areaframe/form_frame_page.h"
#include "player/editors/timerframe/timer_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/timer/timer_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

// Goes through MakeFormFramePage with a ready-made form, not through the text-item template. The
// form also receives the CanvasDatetimePlay built from this host.
std::unique_ptr<AreaFramePage> MakeTimerFramePage(const AreaFrameHost& host, QWidget* page) {
    return MakeFormFramePage(
        new kav::editors::timerframe::TframTimer(host.base, CanvasDatetimePlay(host), page), page);
}

}  // namespace

// Binds the maker to kTimerAreaType, the type the add item in timer_elements.cpp carries.
void TimerAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(&MakeTimerFramePage, {kav::model::kTimerAreaType});
}

}  // namespace kav::kinds
