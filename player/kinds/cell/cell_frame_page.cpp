// The cell-table frame (kind 8).
#include "player/kinds/cell/cell_area_kind.h"

#include "player/editors/areaframe/form_frame_page.h"
#include "player/editors/celltable/frame/cell_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/cell/cell_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

// The wiring must be complete before the form is built, because it is moved into the constructor
// and is not usable here afterwards. The host's prompter is dereferenced, so it must be set by the
// time this maker runs.
std::unique_ptr<AreaFramePage> MakeCellFramePage(const AreaFrameHost& host, QWidget* page) {
    kav::editors::celltable::CellFrameWiring wiring;
    wiring.base = host.base;
    wiring.updateareaproper = host.reportChange;
    wiring.projectFileName = host.projectFileName;
    wiring.rendererWindow = host.rendererWindow;
    return MakeFormFramePage(new kav::editors::celltable::TframCell(*host.prompter, std::move(wiring), page),
                             page);
}

}  // namespace

void CellAreaKind::RegisterFramePages(AreaFramePages& pages) {
    // Add only stores the maker under the cell area type; no form is created until the maker is
    // called with a host and a page.
    pages.Add(&MakeCellFramePage, {kav::model::kCellAreaType});
}

}  // namespace kav::kinds
