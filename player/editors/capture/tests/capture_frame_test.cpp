/*
 * Tests CaptureFrame without any window by calling the handlers directly and comparing the
 * element's stored fields with the view. Most tests bind the area once to create the element,
 * change its fields by hand and bind again, which makes the frame check the stored values against
 * the device lists. The fixture's lists are built so that the default, fallback and empty cases
 * for the standard all occur.
 */
#include "player/editors/capture/capture_frame.h"

#include <gtest/gtest.h>

#include <memory>

#include "player/model/capture/capture_video_element.h"
#include "player/model/core/element_container.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::capture {
namespace {

using kav::model::CaptureDeviceLists;
using kav::model::TCaptureDevice;
using kav::model::TElementContainer;
using kav::model::TMCaptureVideo;

// Two sources and three sizes make source 1 and size 2 valid choices that differ from the reset
// value 0. Only the name and the standards vary between devices.
TCaptureDevice Device(std::string name, std::vector<std::string> standards) {
    TCaptureDevice d;
    d.szName = std::move(name);
    d.szvsource = {"Composite", "S-Video"};
    d.szsizeformat = {"640*480  (YUY2)", "720*576  (YUY2)", "1280*720  (MJPG)"};
    d.szstandsource = std::move(standards);
    return d;
}

TCaptureDevice Audio(std::string name) {
    TCaptureDevice d;
    d.szName = std::move(name);
    return d;
}

// Members are destroyed in reverse order, so the frame, which holds a plain pointer to the
// element, goes before the area that owns it, and the area goes before the factory it was given.
// Keep this order when adding members.
class CaptureFrameTest : public ::testing::Test {
  protected:
    CaptureFrameTest() {
        kav::model::RegisterCaptureVideoKind(factory);
        area = std::make_unique<TElementContainer>("videocard", 1, 0, "Program1", "{prog}", "Area1", 0, 0,
                                                   320, 240, factory);
        // One device has PAL_D in second place, one has standards without PAL_D, and one has none.
        devices.video = {Device("Grabber A", {"NTSC_M", "PAL_D", "SECAM_L"}), Device("Camera B", {"NTSC_M"}),
                         Device("Camera C", {})};
        devices.audio = {Audio("Line In"), Audio("Mic")};
    }
    // Call it only after addcontent; until then the frame has no element and this would
    // dereference null.
    TMCaptureVideo& Element() { return *frame.Element(); }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    std::unique_ptr<TElementContainer> area;
    CaptureDeviceLists devices;
    CaptureFrame frame;
};

TEST_F(CaptureFrameTest, ANewElementTakesTheFirstDevicesAndPalD) {
    frame.showdevicelist(devices);
    frame.addcontent(area.get());
    ASSERT_EQ(area->ElementList.size(), 1u);
    EXPECT_EQ(Element().ElementName, "视频采集1");
    EXPECT_EQ(Element().FileName(), "视频采集1");
    // The element added to an empty area also becomes the area's selected element.
    EXPECT_EQ(area->SelElementName(), Element().Uniqulid());
    EXPECT_EQ(Element().FVideoInputname, "Grabber A");
    EXPECT_EQ(Element().FAudioInputname, "Line In");
    EXPECT_EQ(Element().FTVFormats, "PAL_D");
    const CaptureFrameView& v = frame.View();
    EXPECT_TRUE(v.enabled);
    EXPECT_EQ(v.videoIndex, 0);
    EXPECT_EQ(v.sourceIndex, 0);
    EXPECT_EQ(v.sizeIndex, 0);
    EXPECT_EQ(v.standardIndex, 1);
    EXPECT_EQ(v.ratio, static_cast<int>(CaptureRatio::Aspect));
    EXPECT_EQ(v.sources, devices.video[0].szvsource);
}

TEST_F(CaptureFrameTest, AStoredNameNoDeviceHasSelectsEntryZeroAndKeepsTheName) {
    frame.showdevicelist(devices);
    frame.addcontent(area.get());
    // The first two fields are stored in the element before binding; the other three are expected
    // afterwards. In the second row index 1 is valid but belongs to Camera B, so the index falls
    // to 0 while the stored name stays. In the third, index 7 is past the three devices, so entry
    // 0 replaces the name too, although Camera B is in the list: the name alone is not searched
    // for.
    const struct {
        int32_t index;
        const char* name;
        int32_t storedIndex;
        const char* storedName;
        int selected;
    } cases[] = {
        {1, "Camera B", 1, "Camera B", 1},                    // still there
        {1, "Unplugged Grabber", 0, "Unplugged Grabber", 0},  // another device at that place
        {7, "Camera B", 0, "Grabber A", 0},                   // index outside the list
        {2, "", 0, "Grabber A", 0},                           // no name
    };
    for (const auto& c : cases) {
        Element().FVideoInputindex = c.index;
        Element().FVideoInputname = c.name;
        // The area already holds its element, so binding again checks that one instead of adding
        // another. Each row sets both fields, so rows do not depend on each other.
        frame.addcontent(area.get());
        EXPECT_EQ(Element().FVideoInputindex, c.storedIndex) << c.name;
        EXPECT_EQ(Element().FVideoInputname, c.storedName) << c.name;
        EXPECT_EQ(frame.View().videoIndex, c.selected) << c.name;
    }
    // The audio device follows the same rule.
    Element().FAudioInputindex = 1;
    // Index 1 is within the list but its entry is called Mic, so this is the case of another
    // device at that place.
    Element().FAudioInputname = "Headset";
    frame.addcontent(area.get());
    EXPECT_EQ(Element().FAudioInputindex, 0);
    EXPECT_EQ(Element().FAudioInputname, "Headset");
    EXPECT_EQ(frame.View().audioIndex, 0);
}

TEST_F(CaptureFrameTest, StoredIndexesOutsideTheDeviceListsBecomeTheFirstEntries) {
    frame.showdevicelist(devices);
    frame.addcontent(area.get());
    // Source 5 is past the two entries and size -1 is below the range; both become 0. PAL_N is not
    // offered, and a stored standard that is missing falls to the first entry, NTSC_M, even though
    // the device has PAL_D.
    Element().FTVInput = 5;
    Element().FVideoPixel = -1;
    Element().FTVFormats = "PAL_N";
    frame.addcontent(area.get());
    EXPECT_EQ(Element().FTVInput, 0);
    EXPECT_EQ(Element().FVideoPixel, 0);
    EXPECT_EQ(Element().FTVFormats, "NTSC_M");
    // Values the device does offer survive a new binding, here the last entry of each list.
    Element().FVideoPixel = 2;
    Element().FTVFormats = "SECAM_L";
    frame.addcontent(area.get());
    EXPECT_EQ(frame.View().sizeIndex, 2);
    EXPECT_EQ(frame.View().standardIndex, 2);
}

TEST_F(CaptureFrameTest, ADeviceChangeResetsSourceSizeAndStandard) {
    frame.showdevicelist(devices);
    frame.addcontent(area.get());
    // Source, size and standard are moved off their defaults first; otherwise the zeros expected
    // below would prove nothing.
    frame.cmbTVInputChange(1);
    frame.cmbInputSizeChange(2);
    frame.cmbTVFormatsChange(2);
    EXPECT_EQ(Element().FTVFormats, "SECAM_L");
    const struct {
        int device;
        const char* standard;
        int standardIndex;
    } cases[] = {
        {1, "NTSC_M", 0},  // no PAL_D: the first
        {0, "PAL_D", 1},
        {2, "", -1},  // no standards at all
    };
    // The second row returns to the first device and gets PAL_D, not the SECAM_L chosen earlier:
    // choices are not remembered per device.
    for (const auto& c : cases) {
        frame.cmbVideoInputChange(c.device);
        EXPECT_EQ(Element().FVideoInputindex, c.device);
        EXPECT_EQ(Element().FVideoInputname, devices.video[static_cast<size_t>(c.device)].szName);
        EXPECT_EQ(frame.changeindex, c.device);
        EXPECT_EQ(Element().FTVInput, 0);
        EXPECT_EQ(Element().FVideoPixel, 0);
        EXPECT_EQ(Element().FTVFormats, c.standard);
        EXPECT_EQ(frame.View().standardIndex, c.standardIndex);
        EXPECT_EQ(frame.View().sourceIndex, 0);
    }
}

TEST_F(CaptureFrameTest, OtherChoicesStoreTheirField) {
    frame.showdevicelist(devices);
    frame.addcontent(area.get());
    frame.ComboBox1Change(0);
    EXPECT_FALSE(Element().FVideoAspect);
    frame.ComboBox1Change(1);
    EXPECT_TRUE(Element().FVideoAspect);
    frame.cmbAudioInputChange(1);
    // Index and name must be stored together, since binding compares the two.
    EXPECT_EQ(Element().FAudioInputindex, 1);
    EXPECT_EQ(Element().FAudioInputname, "Mic");
    frame.CheckBox1Click(true);
    EXPECT_TRUE(Element().FInternalAudio);
    // The channel is stored as given, with no list to check it against.
    frame.cmbTVChannelChange(3);
    EXPECT_EQ(Element().FTVChannel, 3);
}

TEST_F(CaptureFrameTest, WithoutAVideoDeviceEverythingIsOffAndTheElementKeepsItsDevice) {
    // An audio list is passed, yet audioNames is expected to be empty: without a video device the
    // view shows no audio devices either.
    frame.showdevicelist({{}, devices.audio});
    frame.addcontent(area.get());
    const CaptureFrameView& v = frame.View();
    EXPECT_FALSE(v.enabled);
    EXPECT_TRUE(v.audioNames.empty());
    EXPECT_EQ(v.videoIndex, -1);
    EXPECT_TRUE(v.sources.empty());
    // With no device to compare against, binding must leave the stored device alone and not clear
    // it or reset it to a first entry.
    Element().FVideoInputname = "Grabber A";
    Element().FVideoInputindex = 0;
    frame.addcontent(area.get());
    EXPECT_EQ(Element().FVideoInputname, "Grabber A");
    EXPECT_EQ(Element().FTVFormats, "PAL_D");
}

}  // namespace
}  // namespace kav::editors::capture
