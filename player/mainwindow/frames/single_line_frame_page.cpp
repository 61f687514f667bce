// The single-line scrolling text frame (kind 3).
#include "player/editors/singleline/single_line_frame_form.h"
#include "player/mainwindow/frames/text_item_frame_page.h"

namespace kav::mainwindow {

std::unique_ptr<AreaFramePage> MakeSingleLineFramePage(const AreaFrameHost& host, QWidget* page) {
    using namespace kav::editors::singleline;
    // The shared template does the page's work; only the frame and its wiring type are chosen
    // here. The using directive stays inside the function to keep the editor's names out of this
    // namespace.
    return std::make_unique<TextItemFramePage<TframSingleLine, SingleLineFrameWiring>>(host, page);
}

}  // namespace kav::mainwindow
