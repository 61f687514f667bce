// Which frame edits which area kind. Kinds that share a frame share its page (see AreaKindOf).
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <utility>

#include "player/mainwindow/frames/area_frame_pages.h"

namespace kav::mainwindow {

namespace {

constexpr std::array<std::pair<int32_t, AreaFramePageFactory>, 5> kAreaFrames{{
    {2, &MakeTextFramePage},
    {8, &MakeCellFramePage},
    {1, &MakeMediaFramePage},
    {13, &MakeMediaFramePage},
    {14, &MakeMediaFramePage},
}};

}  // namespace

AreaFramePageFactory AreaFramePageFactoryOf(int32_t code) {
    for (const auto& [kind, make] : kAreaFrames)
        if (kind == code) return make;
    return nullptr;
}

void PlaceFrameOnPage(QWidget* page, QWidget* frame) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

}  // namespace kav::mainwindow
