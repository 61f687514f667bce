// Which frame edits which area kind, on which page of the property-frame stack. Kinds that share a
// frame share its page.
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

#include "player/mainwindow/frames/area_frame_pages.h"

namespace kav::mainwindow {

namespace {

// Kind code, frame page, maker.
struct AreaFrameRow {
    int32_t kind;
    AreaFrameEntry frame;
};

// clang-format off
constexpr AreaFrameRow kAreaFrames[] = {
    {1, {3, &MakeMediaFramePage}},
    {2, {4, &MakeTextFramePage}},
    {3, {5, &MakeSingleLineFramePage}},
    {4, {6, &MakeArtTextFramePage}},
    {5, {8, &MakeClockFramePage}},
    {6, {7, &MakeTimerFramePage}},
    {7, {11, &MakeCaptureFramePage}},
    {8, {9, &MakeCellFramePage}},
    {9, {10, &MakeDatabaseFramePage}},
    {11, {12, &MakeSensorFramePage}},
    {12, {14, &MakeWeatherFramePage}},
    {13, {3, &MakeMediaFramePage}},
    {14, {3, &MakeMediaFramePage}},
    {15, {13, &MakeVerticalLineFramePage}},
    {16, {15, &MakeFlashTextFramePage}},
    {17, {16, &MakeCopyAreaFramePage}},
};
// clang-format on

}  // namespace

AreaFrameEntry AreaFrameOf(int32_t code) {
    for (const AreaFrameRow& row : kAreaFrames)
        if (row.kind == code) return row.frame;
    return {};
}

void PlaceFrameOnPage(QWidget* page, QWidget* frame) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

}  // namespace kav::mainwindow
