// The multi-line text frame (kind 2).
#include "player/editors/textframe/text_frame_form.h"
#include "player/mainwindow/frames/text_item_frame_page.h"

namespace kav::mainwindow {

std::unique_ptr<AreaFramePage> MakeTextFramePage(const AreaFrameHost& host, QWidget* page) {
    using namespace kav::editors::textframe;
    // Same template as the single-line frame, instantiated with this editor's own frame and
    // wiring, so a change to the template affects both.
    return std::make_unique<TextItemFramePage<TframText, TextFrameWiring>>(host, page);
}

}  // namespace kav::mainwindow
