// Plays a project with a sensor area and a copy area in the player under a virtual X server: the
// sensor area on the left shows its read-out ("Sensor not found" without a sending card), and the
// copy area on the right shows, live, the desktop rectangle under the sensor area.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>

#include "player/model/copy/copy_area_element.h"
#include "player/model/sensor/sensor_element.h"
#include "testing/temp_program_folder.h"
#include "tests/demo_player_run.h"
#include "tests/demo_project_areas.h"

namespace {

constexpr int kShots = 10;
const QRect kSensorArea(0, 0, 192, 96);
const QRect kCopyArea(192, 0, 192, 96);

bool IsGreenInk(QRgb p) {
    return qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80;
}

int GreenInk(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += IsGreenInk(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The share of pixels of the copy area equal to the sensor area's.
double CopyMatch(const QImage& shot) {
    int same = 0;
    for (int y = 0; y < kSensorArea.height(); ++y)
        for (int x = 0; x < kSensorArea.width(); ++x)
            same += shot.pixel(kSensorArea.x() + x, y) == shot.pixel(kCopyArea.x() + x, y) ? 1 : 0;
    return static_cast<double>(same) / (kSensorArea.width() * kSensorArea.height());
}

// Turns the demo project of `home` into one with a sensor area and a copy area side by side.
void WriteProject(const std::filesystem::path& home) {
    kav::model::TMSensorTH sensor;
    sensor.FDisplayMode = 0;
    sensor.FTempFont.size = 14;
    kav::model::TMCopyarea copy;
    copy.FCopystyle = 0;  // a desktop rectangle
    copy.FCopysource_x = kSensorArea.x();
    copy.FCopysource_y = kSensorArea.y();
    copy.FCopysource_w = kSensorArea.width();
    copy.FCopysource_h = kSensorArea.height();
    copy.FCopystretch = 0;
    copy.FCopybk = true;
    copy.FCopybkcolor = 0;

    kav::testing::WriteDemoAreas(
        home, {{"{A2000000-0000-4000-8000-000000000001}", "{E2000000-0000-4000-8000-000000000001}", "sensor",
                kSensorArea, sensor},
               {"{A2000000-0000-4000-8000-000000000002}", "{E2000000-0000-4000-8000-000000000002}", "copy",
                kCopyArea, copy}});
}

TEST(SensorCopyPlay, SensorReadOutIsShownAndCopiedLive) {
    if (kav::testing::DemoPlayerRun::Xvfb().isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    kav::testing::DemoPlayerRun demo;
    ASSERT_TRUE(demo.MakeHome());
    WriteProject(demo.Home());
    ASSERT_TRUE(demo.Play(kShots));

    bool shown = false;
    for (int i = 1; i <= kShots && !shown; ++i) {
        const QImage shot = demo.Shot(i);
        if (shot.size() != QSize(384, 192)) continue;
        const int ink = GreenInk(shot, kSensorArea);
        shown = ink > 50 && GreenInk(shot, kCopyArea) > ink * 9 / 10 && CopyMatch(shot) > 0.98;
    }
    EXPECT_TRUE(shown) << "no screenshot shows the sensor read-out and its live copy";
}

}  // namespace
