// Which frame edits which area kind. Kinds that share a frame share its page (see AreaKindOf).
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

#include "player/mainwindow/frames/area_frame_pages.h"

namespace kav::mainwindow {

namespace {

// clang-format off
constexpr std::pair<int32_t, AreaFramePageFactory> kAreaFrames[] = {
    {1, &MakeMediaFramePage},
    {2, &MakeTextFramePage},
    {3, &MakeSingleLineFramePage},
    {4, &MakeArtTextFramePage},
    {5, &MakeClockFramePage},
    {6, &MakeTimerFramePage},
    {7, &MakeCaptureFramePage},
    {8, &MakeCellFramePage},
    {9, &MakeDatabaseFramePage},
    {11, &MakeSensorFramePage},
    {12, &MakeWeatherFramePage},
    {13, &MakeMediaFramePage},
    {14, &MakeMediaFramePage},
    {15, &MakeVerticalLineFramePage},
    {16, &MakeFlashTextFramePage},
    {17, &MakeCopyAreaFramePage},
};
// clang-format on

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
