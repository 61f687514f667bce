// Plays a project with a sensor area and a copy area in the player under a virtual X server: the
// sensor area on the left shows its read-out ("Sensor not found" without a sending card), and the
// copy area on the right shows, live, the desktop rectangle under the sensor area.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>

#include "player/model/copy/copy_area_element.h"
#include "player/model/core/json_text.h"
#include "player/model/sensor/sensor_element.h"
#include "testing/temp_program_folder.h"
#include "tests/demo_player_run.h"

namespace {

using kav::model::Json;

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

// An area of the page built like the demo's areas, holding one element written by the model.
Json Area(const Json& like, const std::string& id, const std::string& elementId, const std::string& type,
          const QRect& rect, kav::model::TElement& element) {
    Json area = like;
    area["ElementC_uniqu_id"] = id;
    area["ElementC_Name"] = type + " area";
    area["ElementC_Type"] = type;
    area["ElementC_X"] = rect.x();
    area["ElementC_Y"] = rect.y();
    area["ElementC_Width"] = rect.width();
    area["ElementC_Height"] = rect.height();
    element.SetUniqulid(elementId);
    element.SetParentuniqulid(id);
    element.SetFileName("none");
    std::string text;
    element.SaveElement(text);
    area["ElementC_ElementList"] = Json::array({Json::parse(text)});
    area["ElementC_ListCount"] = 1;
    return area;
}

// Turns the demo project of `home` into one with a sensor area and a copy area side by side.
void WriteProject(const std::filesystem::path& home) {
    const auto file = home / "Project" / "demo" / "demo.qy";
    std::ifstream in(file);
    Json project = Json::parse(in);
    in.close();
    Json& screen = project["Screen"][0];
    const Json like = screen["elementlist"][0];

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

    Json areas = Json::array();
    areas.push_back(Area(like, "{A2000000-0000-4000-8000-000000000001}",
                         "{E2000000-0000-4000-8000-000000000001}", "sensor", kSensorArea, sensor));
    areas.push_back(Area(like, "{A2000000-0000-4000-8000-000000000002}",
                         "{E2000000-0000-4000-8000-000000000002}", "copy", kCopyArea, copy));
    for (size_t i = 0; i < areas.size(); ++i) {
        areas[i]["ElementC_ChildIndex"] = static_cast<int>(i);
        areas[i]["ElementC_Index"] = static_cast<int>(i);
    }
    screen["elementlist"] = areas;
    std::ofstream out(file, std::ios::trunc);
    out << project.dump(1);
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
