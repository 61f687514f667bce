#pragma once
// The page of a frame whose items are texts edited in a page editor (multi-line, single-line and
// vertical single-line): each takes the same wiring fields and is bound to the selected area the same
// way.
#include <utility>

#include "player/editors/areaframe/form_frame_page.h"

namespace kav::editors::areaframe {

template <class Frame, class Wiring>
std::unique_ptr<AreaFramePage> MakeTextItemFramePage(const AreaFrameHost& host, QWidget* page) {
    Wiring wiring;
    wiring.base = host.base;
    wiring.projectFileName = host.projectFileName;
    wiring.rendererWindow = host.rendererWindow;
    wiring.languageId = host.languageId;
    return MakeFormFramePage(new Frame(*host.prompter, std::move(wiring), page), page);
}

}  // namespace kav::editors::areaframe
