/*
 * Drives TframVideo through its real widgets, checking that a choice in a box reaches the element
 * in the area and that the other boxes follow. Both tests register the capture kind, pass the
 * device lists and only then bind the area, which is the order the frame is used in.
 */
#include "player/editors/capture/capture_frame_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "player/model/capture/capture_video_element.h"
#include "player/model/core/element_container.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::capture {
namespace {

// As a new user would: a capture area with two devices; the second device chosen from the box.
TEST(TframVideoForm, ChoosingAnotherDeviceRefillsItsLists) {
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::RegisterCaptureVideoKind(factory);
    kav::model::TElementContainer area("videocard", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 320, 240,
                                       factory);
    kav::model::CaptureDeviceLists devices;
    devices.video.resize(2);
    // The two devices offer opposite lists: the first has sources and standards but no sizes, the
    // second only sizes. Switching between them must therefore flip the enabled state of the
    // boxes.
    devices.video[0].szName = "Grabber A";
    devices.video[0].szvsource = {"Composite", "S-Video"};
    devices.video[0].szstandsource = {"NTSC_M", "PAL_D"};
    devices.video[1].szName = "Camera B";
    devices.video[1].szsizeformat = {"640*480  (YUY2)"};
    kav::editors::framebase::FrameMainHost base;
    base.playSize = [] { return QSize(640, 480); };
    TframVideo frame(std::move(base));
    frame.showdevicelist(devices);
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // PAL_D is the second entry of the first device, so this shows that the default is found by
    // name and not by position.
    EXPECT_EQ(frame.cmbTVFormats->currentText(), "PAL_D");
    EXPECT_TRUE(frame.cmbTVInput->isEnabled());
    EXPECT_FALSE(frame.cmbInputSize->isEnabled());
    EXPECT_EQ(frame.ComboBox1->currentIndex(), 1);

    frame.cmbVideoInput->setFocus();
    // A key press takes the whole path: the box changes its index, the signal calls
    // cmbVideoInputChange, and ShowView refills the lists.
    QTest::keyClick(frame.cmbVideoInput, Qt::Key_Down);
    // The element is read from the area, not from the frame, to show that the choice was written
    // into the live element. The cast to a reference throws if the element is of another kind.
    const auto& element = dynamic_cast<const kav::model::TMCaptureVideo&>(*area.ElementList.front().element);
    EXPECT_EQ(element.FVideoInputname, "Camera B");
    // The second device has no standards, so the PAL_D of the first one must not stay behind.
    EXPECT_EQ(element.FTVFormats, "");
    EXPECT_FALSE(frame.cmbTVInput->isEnabled());
    EXPECT_TRUE(frame.cmbInputSize->isEnabled());
    EXPECT_EQ(frame.cmbInputSize->currentText(), "640*480  (YUY2)");
    EXPECT_FALSE(frame.cmbTVChannel->isEnabled());
}

// Without a video device every control of the frame is off.
TEST(TframVideoForm, NoVideoDeviceDisablesTheFrame) {
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::RegisterCaptureVideoKind(factory);
    kav::model::TElementContainer area("videocard", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 320, 240,
                                       factory);
    TframVideo frame(kav::editors::framebase::FrameMainHost{});
    frame.showdevicelist({});
    frame.addcontent(&area, "Program1", 0, 1);
    // The area is bound here, so the panel can only be off because the view is not enabled.
    EXPECT_FALSE(frame.Panel1->isEnabled());
    EXPECT_EQ(frame.cmbVideoInput->count(), 0);
}

}  // namespace
}  // namespace kav::editors::capture
