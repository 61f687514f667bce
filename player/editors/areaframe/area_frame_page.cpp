#include "player/editors/areaframe/area_frame_page.h"

#include <QVBoxLayout>
#include <QWidget>

namespace kav::editors::areaframe {

void PlaceFrameOnPage(QWidget* page, QWidget* frame) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

}  // namespace kav::editors::areaframe
