// The vertical single-line text frame (kind 15).
#include "player/editors/singlelinevti/vertical_line_frame_form.h"
#include "player/mainwindow/frames/text_item_frame_page.h"

namespace kav::mainwindow {

std::unique_ptr<AreaFramePage> MakeVerticalLineFramePage(const AreaFrameHost& host, QWidget* page) {
    using kav::editors::singleline::SingleLineFrameWiring;
    using kav::editors::singlelinevti::TframSingleLineVti;
    // The wiring type is the horizontal single-line frame's, so changing SingleLineFrameWiring
    // affects both frames, while the frame class is this editor's own.
    return std::make_unique<TextItemFramePage<TframSingleLineVti, SingleLineFrameWiring>>(host, page);
}

}  // namespace kav::mainwindow
