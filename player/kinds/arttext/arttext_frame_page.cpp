// The art-text frame (kind 4).
#include "player/kinds/arttext/arttext_area_kind.h"

#include <QFontDatabase>

#include "player/editors/areaframe/form_frame_page.h"
#include "player/editors/arttext/art_text_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/arttext/art_text_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

// Fills the font list before the frame is wrapped as an AreaFramePage. The same page widget goes
// to the frame's constructor and to the wrapper. QFontDatabase needs a running QGuiApplication, so
// this must not be called earlier.
std::unique_ptr<AreaFramePage> MakeArtTextFramePage(const AreaFrameHost& host, QWidget* page) {
    kav::editors::arttext::ArtTextFrameWiring wiring;
    wiring.base = host.base;
    auto* frame = new kav::editors::arttext::TframArtText(std::move(wiring), page);
    // The installed font families, as the system's font configuration lists them.
    frame->showfontlist(QFontDatabase::families());
    return MakeFormFramePage(frame, page);
}

}  // namespace

// Hands over the address of the function with its area type; no frame is built here.
void ArtTextAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(&MakeArtTextFramePage, {kav::model::kArtTextAreaType});
}

}  // namespace kav::kinds
