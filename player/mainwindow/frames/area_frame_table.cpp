// Which frame edits which area kind, on which page of the property-frame stack. Kinds that share a
// frame share its page.
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <string_view>
#include <utility>

#include "player/mainwindow/frames/area_frame_pages.h"
#include "player/model/arttext/art_text_element.h"
#include "player/model/capture/capture_video_element.h"
#include "player/model/cell/cell_element.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/copy/copy_area_element.h"
#include "player/model/database/database_element.h"
#include "player/model/flashtext/flash_text_element.h"
#include "player/model/picture/picture_element.h"
#include "player/model/sensor/sensor_element.h"
#include "player/model/singleline/single_line_element.h"
#include "player/model/text/text_element.h"
#include "player/model/timer/timer_element.h"
#include "player/model/weather/weather_element.h"

namespace kav::mainwindow {

namespace {

// Area type, frame page, maker.
struct AreaFrameRow {
    // Compared as a whole string with the area's type, so a spelling that differs only in case
    // finds no row.
    std::string_view type;
    AreaFrameEntry frame;
};

// clang-format off
constexpr AreaFrameRow kAreaFrames[] = {
    {kav::model::kMediaAreaType, {3, &MakeMediaFramePage}},
    {kav::model::kVideoAreaType, {3, &MakeMediaFramePage}},
    {kav::model::kPictureAreaType, {3, &MakeMediaFramePage}},
    {kav::model::kTextAreaType, {4, &MakeTextFramePage}},
    {kav::model::kSingleLineAreaType, {5, &MakeSingleLineFramePage}},
    {kav::model::kArtTextAreaType, {6, &MakeArtTextFramePage}},
    {kav::model::kClockAreaType, {8, &MakeClockFramePage}},
    {kav::model::kTimerAreaType, {7, &MakeTimerFramePage}},
    {kav::model::kCaptureAreaType, {11, &MakeCaptureFramePage}},
    {kav::model::kCellAreaType, {9, &MakeCellFramePage}},
    {kav::model::kDatabaseAreaType, {10, &MakeDatabaseFramePage}},
    {kav::model::kSensorAreaType, {12, &MakeSensorFramePage}},
    {kav::model::kWeatherAreaType, {14, &MakeWeatherFramePage}},
    {kav::model::kVerticalLineAreaType, {13, &MakeVerticalLineFramePage}},
    {kav::model::kFlashTextAreaType, {15, &MakeFlashTextFramePage}},
    {kav::model::kCopyAreaType, {16, &MakeCopyAreaFramePage}},
};
// clang-format on

}  // namespace

// Scans the rows from the top and returns the first match. A type listed twice would silently use
// its upper row, so each type needs exactly one row.
AreaFrameEntry AreaFrameOf(std::string_view areaType) {
    for (const AreaFrameRow& row : kAreaFrames)
        if (row.type == areaType) return row.frame;
    // A type without a row gives a value-initialized entry, not an error, so the caller has to
    // check the entry before using its maker.
    return {};
}

// Page numbers count from 0, so the stack needs the highest page plus one: the copy area's page 16
// gives 17. Starting at 3 keeps pages 0 to 2 in the count whatever the table holds.
int32_t AreaFramePageCount() {
    int32_t count = 3;
    // The rows are not in page order (clock on 8 stands before timer on 7), so every row is
    // compared and the last one is not taken as the highest.
    for (const AreaFrameRow& row : kAreaFrames)
        count = std::max(count, row.frame.page + 1);
    return count;
}

// Expects a page that has no layout yet, because Qt does not replace a layout already installed.
// Adding the frame also makes it a child of the page, which then deletes it.
void PlaceFrameOnPage(QWidget* page, QWidget* frame) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

}  // namespace kav::mainwindow
