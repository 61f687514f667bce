// The database frame (kind 9).
#include "player/kinds/database/database_area_kind.h"

#include "player/editors/areaframe/canvas_previews.h"
#include "player/editors/areaframe/form_frame_page.h"
#include "player/editors/database/frame/database_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/database/database_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

std::unique_ptr<AreaFramePage> MakeDatabaseFramePage(const AreaFrameHost& host, QWidget* page) {
    kav::editors::database::DatabaseFrameWiring wiring;
    wiring.base = host.base;
    // The form gets its preview picture through what CanvasAreaBitmap makes from the host, so it
    // needs no knowledge of the canvas itself.
    wiring.previewBitmap = CanvasAreaBitmap(host);
    // Keep is passed explicitly, as for the copy area page; dropping it would switch this page to
    // the template's default. The wiring is moved away here, so set its fields above this line.
    return MakeFormFramePage<PictureMark::Keep>(
        new kav::editors::database::TframDatabase(*host.prompter, std::move(wiring), page), page);
}

}  // namespace

void DatabaseAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(&MakeDatabaseFramePage, {kav::model::kDatabaseAreaType});
}

}  // namespace kav::kinds
