// The flash-text frame (kind 16).
#include "player/kinds/flashtext/flashtext_area_kind.h"

#include "player/editors/areaframe/form_frame_page.h"
#include "player/editors/flashtext/flash_text_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/flashtext/flash_text_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

std::unique_ptr<AreaFramePage> MakeFlashTextFramePage(const AreaFrameHost& host, QWidget* page) {
    // Besides the common base wiring, the form receives the project file name and the language id
    // from the host. All of it must be set before the move into the constructor below, which also
    // dereferences the host's prompter.
    kav::editors::flashtext::FlashTextFrameWiring wiring;
    wiring.base = host.base;
    wiring.projectFileName = host.projectFileName;
    wiring.languageId = host.languageId;
    return MakeFormFramePage(
        new kav::editors::flashtext::TframFlashText(*host.prompter, std::move(wiring), page), page);
}

}  // namespace

void FlashTextAreaKind::RegisterFramePages(AreaFramePages& pages) {
    // Filing the type here is what lets Of find a maker for flash text areas.
    pages.Add(&MakeFlashTextFramePage, {kav::model::kFlashTextAreaType});
}

}  // namespace kav::kinds
