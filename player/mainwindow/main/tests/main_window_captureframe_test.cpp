// A video-capture area as the operator makes one: its frame shows on its page with the devices found
// at start-up, the new element takes the first device, and choosing another device reaches the area.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QStackedWidget>
#include <QTreeWidget>

#include "player/editors/capture/capture_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/capture/capture_devices.h"
#include "player/model/capture/capture_video_element.h"
#include "player/model/core/element_container.h"

namespace kav::mainwindow {
namespace {

// The program-wide device lists of the test, emptied afterwards.
class DeviceList {
  public:
    DeviceList() {
        kav::model::VideoDeviceDescription grabber;
        grabber.name = "Grabber A";
        grabber.hasDecoder = true;
        grabber.standardFlags = 1 | 32;  // NTSC_M, PAL_D
        kav::model::VideoDeviceDescription camera;
        camera.name = "Camera B";
        int video = 0;
        int audio = 0;
        kav::model::EnumVideoCaptureDevices({grabber, camera}, {"Line In"}, video, audio);
    }
    ~DeviceList() {
        int video = 0;
        int audio = 0;
        kav::model::EnumVideoCaptureDevices({}, {}, video, audio);
    }
};

TEST(MainWindowCaptureFrameTest, CaptureAreaShowsItsFrameWithTheDevices) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    const DeviceList devices;  // after start-up's own scan
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddVideoCard1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("videocard"));
    auto* frame = dynamic_cast<kav::editors::capture::TframVideo*>(
        testing::FramePage(w, "videocard")->findChild<QWidget*>("framVideo"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->cmbVideoInput->count(), 2);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    const auto& element = dynamic_cast<const kav::model::TMCaptureVideo&>(*area.ElementList[0].element);
    EXPECT_EQ(element.FVideoInputname, "Grabber A");
    EXPECT_EQ(element.FAudioInputname, "Line In");
    EXPECT_EQ(element.FTVFormats, "PAL_D");
    EXPECT_EQ(frame->cmbTVFormats->currentText(), "PAL_D");

    frame->cmbVideoInput->setCurrentIndex(1);
    EXPECT_EQ(element.FVideoInputindex, 1);
    EXPECT_EQ(element.FVideoInputname, "Camera B");
    EXPECT_EQ(element.FTVFormats, "");
}

}  // namespace
}  // namespace kav::mainwindow
