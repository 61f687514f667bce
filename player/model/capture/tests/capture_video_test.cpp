/*
 * Checks the capture element's JSON text and its factory registration, and the functions that
 * build the program's capture device lists. The element cases save, read back and compare texts.
 * The device cases feed hand-filled descriptions, flag masks, a PCM listing and a folder with a
 * plain file to the list functions, so they need no capture hardware.
 */
#include <gtest/gtest.h>

#include "player/model/capture/capture_devices.h"
#include "player/model/capture/capture_video_element.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using Names = std::vector<std::string>;

// Pins the text literally, key order included. A true flag is stored as -1 and a false one as 0,
// as the aspect and internal audio keys show.
TEST(CaptureElement, NewElementSavesItsDefaults) {
    TMCaptureVideo element;
    element.SetUniqulid("{11111111-2222-3333-4444-555555555555}");
    std::string json;
    element.SaveElement(json);
    EXPECT_EQ(
        json,
        "{\"Element_uniquid\":\"{11111111-2222-3333-4444-555555555555}\",\"Element_Parent_Uniqulid\":\"\","
        "\"Element_Name\":\"none\",\"Element_Style\":0,\"Element_VideoInputindex\":0,"
        "\"Element_AudioInputindex\":0,\"Element_TVInput\":0,\"Element_TVChannel\":0,\"Element_VideoPixel\":"
        "0,"
        "\"Element_VideoAspect\":-1,\"Element_TVFormats\":\"PAL_D\",\"Element_VideoInputname\":\"\","
        "\"Element_AudioInputname\":\"\",\"Element_AudioInternal\":0}");
}

// All ten capture fields are moved off their defaults, so a key that is written but not read back
// makes the second text differ. The names also carry quotes, a colon and non-ASCII characters
// through the JSON escaping.
TEST(CaptureElement, RoundTripAndCompare) {
    TMCaptureVideo a;
    a.FVideoInputindex = 2;
    a.FVideoInputname = "USB Camera: HD \"Pro\"";
    a.FAudioInputindex = 1;
    a.FAudioInputname = "采集卡";
    a.FTVInput = 3;
    a.FTVChannel = 12;
    a.FVideoPixel = 4;
    a.FVideoAspect = false;
    a.FTVFormats = "NTSC_M";
    a.FInternalAudio = true;
    std::string text, again;
    a.SaveElement(text);
    TMCaptureVideo b;
    b.ReadElement(Json::parse(text));
    b.SaveElement(again);
    EXPECT_EQ(again, text);

    // c takes over a's saved values and then gets another id and file name. Equal compare texts
    // show that neither of these counts as a change.
    TMCaptureVideo c;
    c.ReadElement(Json::parse(text));
    c.SetUniqulid("{AAAAAAAA-2222-3333-4444-555555555555}");
    c.SetFileName("other");
    std::string ca, cc;
    a.SaveElement_compare(ca);
    c.SaveElement_compare(cc);
    EXPECT_EQ(ca, cc);

    TMCaptureVideo empty;
    empty.ReadElement(Json::parse("{}"));
    EXPECT_EQ(empty.FTVFormats, "");
    EXPECT_FALSE(empty.FVideoAspect);
}

// The mask 32 | 1 selects NTSC_M (1) and PAL_D (32), and a mask without bits gives an empty list.
TEST(CaptureDevices, StandardsInTableOrder) {
    EXPECT_EQ(StandardNames(32 | 1), (Names{"NTSC_M", "PAL_D"}));
    EXPECT_EQ(StandardNames(0), Names{});
    EXPECT_EQ(StandardNames(524288 | 16), (Names{"PAL_B", "SECAM_L1"}));
    EXPECT_EQ(TVStandards().size(), 19u);
}

TEST(CaptureDevices, V4l2StandardsMapToTheTableFlags) {
    // PAL D and K share the PAL_D flag; NTSC M Korea counts as NTSC_M.
    EXPECT_EQ(StandardNames(StandardFlagsFromV4l2(0x20 | 0x80 | 0x8000)), (Names{"NTSC_M", "PAL_D"}));
    // These are the eight SECAM bits, each with a table row of its own. V4L2's SECAM_LC is the one
    // listed as SECAM_L1.
    EXPECT_EQ(
        StandardNames(StandardFlagsFromV4l2(0x00FF0000)),
        (Names{"SECAM_B", "SECAM_D", "SECAM_G", "SECAM_H", "SECAM_K", "SECAM_K1", "SECAM_L", "SECAM_L1"}));
}

// Numbers without a name of their own, here 16 and 0, share one fallback text, which is matched to
// the letter, double space included.
TEST(CaptureDevices, ConnectorNames) {
    struct Case {
        int type;
        const char* name;
    } cases[] = {{1, "Video Tuner"},        {3, "S-Video"},          {15, "Video black"},
                 {4097, "Audio Line"},      {4105, "Audio Decoder"}, {16, "Unknow Device  type"},
                 {0, "Unknow Device  type"}};
    for (auto c : cases)
        EXPECT_EQ(ConnectorTypeName(c.type), c.name) << c.type;
}

// Type 4097 is an audio connector, so three of the four connectors reach szvsource, in their given
// order. The sizes are reordered: 640*360 moves ahead of 640*480 although it was given later.
TEST(CaptureDevices, EntryListsVideoInputsStandardsAndSortedSizes) {
    VideoDeviceDescription card;
    card.name = "Capture Card";
    card.hasDecoder = true;
    card.standardFlags = 32 | 1;
    card.hasCrossbar = true;
    card.connectorTypes = {1, 2, 4097, 3};
    card.hasStreamConfig = true;
    card.formats = {{640, 480, "YUY2"}, {320, 240, "RGB "}, {640, 360, "MJPG"}, {320, 240, "YUY2"}};
    auto entry = BuildVideoEntry(card);
    EXPECT_EQ(entry.szName, "Capture Card");
    EXPECT_EQ(entry.szuid, "");
    EXPECT_FALSE(entry.used);
    EXPECT_EQ(entry.szstandsource, (Names{"NTSC_M", "PAL_D"}));
    EXPECT_EQ(entry.szvsource, (Names{"Video Tuner", "Video Composite", "S-Video"}));
    EXPECT_EQ(entry.szsizeformat,
              (Names{"320*240  (RGB )", "320*240  (YUY2)", "640*360  (MJPG)", "640*480  (YUY2)"}));
}

// Without a crossbar the single connector is not offered as a video input. The size list does not
// depend on that and is still filled.
TEST(CaptureDevices, CameraWithoutCrossbarStillGetsItsSizes) {
    VideoDeviceDescription camera;
    camera.name = "Camera";
    camera.connectorTypes = {9};
    camera.hasStreamConfig = true;
    camera.formats = {{1280, 720, "MJPG"}};
    auto entry = BuildVideoEntry(camera);
    EXPECT_TRUE(entry.szvsource.empty());
    EXPECT_TRUE(entry.szstandsource.empty());
    EXPECT_EQ(entry.szsizeformat, Names{"1280*720  (MJPG)"});
}

// The counts start at -1 so that a count left unwritten would fail the check. CaptureDevices takes
// no argument, yet it returns what the enumeration call before it stored, so the order of the two
// calls matters.
TEST(CaptureDevices, UnboundDevicesAreSkippedAndListsAreProgramWide) {
    VideoDeviceDescription ok, broken;
    ok.name = "A";
    broken.name = "B";
    broken.bound = false;
    int video = -1, audio = -1;
    EnumVideoCaptureDevices({ok, broken}, {"Line In", "Mic"}, video, audio);
    EXPECT_EQ(video, 1);
    EXPECT_EQ(audio, 2);
    auto lists = CaptureDevices();
    ASSERT_EQ(lists.video.size(), 1u);
    EXPECT_EQ(lists.video[0].szName, "A");
    EXPECT_EQ(lists.audio[1].szName, "Mic");
    EXPECT_TRUE(lists.audio[1].szsizeformat.empty());
}

// A line counts when it has a capture part: 00-01 offers playback alone and is dropped. The name
// is taken without the number prefix.
TEST(CaptureDevices, AlsaCaptureDevicesFromThePcmList) {
    const std::string pcm =
        "00-00: ALC892 Analog : ALC892 Analog : playback 1 : capture 1\n"
        "00-01: ALC892 Digital : ALC892 Digital : playback 1\n"
        "01-00: USB Audio : USB Audio : capture 1\n";
    EXPECT_EQ(ParseAlsaCaptureDevices(pcm), (Names{"ALC892 Analog", "USB Audio"}));
}

// The name passes the scan's "video" filter, but a plain file does not answer the capability
// query, so the node is skipped.
TEST(CaptureDevices, ScanningAFolderWithoutDevicesFindsNone) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "video0", "not a device");
    EXPECT_TRUE(ScanV4l2Devices(dir.path()).empty());
}

// a and c agree in their first two bytes and in the zeros at the end; the third byte alone makes
// them differ.
TEST(CaptureDevices, SameGuid) {
    uint8_t a[16] = {1, 2, 3}, b[16] = {1, 2, 3}, c[16] = {1, 2, 4};
    EXPECT_TRUE(IsSameGuid(a, b));
    EXPECT_FALSE(IsSameGuid(a, c));
}

}  // namespace
}  // namespace kav::model

namespace kav::model {
namespace {

// Unlike TMCell, this element does not set a type text in its constructor, so the created object
// still reports "none".
TEST(CaptureElement, FactoryCreatesTheKindForItsAreaType) {
    ElementFactory factory;
    RegisterCaptureVideoKind(factory);
    auto element = factory.Create("videocard");
    ASSERT_NE(dynamic_cast<TMCaptureVideo*>(element.get()), nullptr);
    EXPECT_EQ(element->EType(), "none") << "the area's type tells the kind";
}

}  // namespace
}  // namespace kav::model
