#include "player/editors/areaframe/area_frame_page.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "player/editors/framebase/wheel_scrolls_frame.h"

namespace kav::editors::areaframe {

void PlaceFrameOnPage(QWidget* page, QWidget* frame) {
    // A frame taller than the window scrolls on its page instead of stretching the window.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName("FramePageScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(frame);
    kav::editors::framebase::LeaveWheelToScrolling(frame);
    layout->addWidget(scroll);
}

}  // namespace kav::editors::areaframe
