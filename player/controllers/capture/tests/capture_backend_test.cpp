// Device listing from a fake sysfs tree, device selection by name or number, the order of capture
// sizes, and the capture's streaming over a recorded clip (sizes listed only while running, the end of
// a device that stops delivering).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

#include "platform/win/clock.h"
#include "player/controllers/capture/capture_backend.h"
#include "player/controllers/capture/tests/clip_backend.h"
#include "player/controllers/capture/video_sample.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;

// Builds one entry of the fake tree. The name gets a trailing newline, as sysfs files have, so the
// lister has to strip it for the name checks to hold. With an empty `index` no index file is
// written at all, which is how a node without one is tested.
void Node(const kav::testing::TempDir& sys, const std::string& node, const std::string& name,
          const std::string& index = {}) {
    const auto dir = sys / "class" / "video4linux" / node;
    std::filesystem::create_directories(dir);
    kav::testing::WriteFileText(dir / "name", name + "\n");
    if (!index.empty()) kav::testing::WriteFileText(dir / "index", index + "\n");
}

// The nodes are created out of order, and the expected order is by number: video0, video2,
// video10. A plain text sort would put video10 before video2. Of the five entries two must drop
// out, the node whose index is 1 and the vbi one, while video2, which has no index file, still
// counts.
TEST(CaptureDevices, ListsTheCaptureNodesOfSysfsInNodeOrder) {
    kav::testing::TempDir sys;
    Node(sys, "video10", "Capture Card", "0");
    Node(sys, "video0", "USB Camera", "0");
    Node(sys, "video1", "USB Camera", "1");  // the camera's metadata node
    Node(sys, "video2", "TV Tuner");
    std::filesystem::create_directories(sys / "class" / "video4linux" / "vbi0");
    const auto devices = ListV4l2Devices(sys.path(), "/devroot");
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, "USB Camera");
    EXPECT_EQ(devices[0].node, "/devroot/video0");
    EXPECT_EQ(devices[1].name, "TV Tuner");
    EXPECT_EQ(devices[2].node, "/devroot/video10");
}

// The video node links to interface 1-1:1.0 while the sound card hangs under its sibling 1-1:1.2,
// so the search has to climb to the shared parent 1-1 to find it. The number of the card3
// directory becomes the ALSA name hw:3; controlC3 lies beside it as an entry that is not a card.
TEST(CaptureDevices, FindsTheSoundCardOfTheSameUsbDevice) {
    kav::testing::TempDir sys;
    const auto usb = sys / "devices" / "usb1" / "1-1";
    std::filesystem::create_directories(usb / "1-1:1.0");
    std::filesystem::create_directories(usb / "1-1:1.2" / "sound" / "card3");
    std::filesystem::create_directories(usb / "1-1:1.2" / "sound" / "controlC3");
    std::filesystem::create_directories(sys / "devices" / "pci" / "0000:00:1f.0");
    for (const auto& [node, target] : {std::pair{"video0", usb / "1-1:1.0"},
                                       std::pair{"video4", sys / "devices" / "pci" / "0000:00:1f.0"}}) {
        std::filesystem::create_directories(sys / "class" / "video4linux" / node);
        std::filesystem::create_directory_symlink(target, sys / "class" / "video4linux" / node / "device");
    }
    const auto card = FindV4l2SoundCard(sys.path(), "/dev/video0");
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->inputFormat, "alsa");
    EXPECT_EQ(card->url, "hw:3");
    EXPECT_FALSE(FindV4l2SoundCard(sys.path(), "/dev/video4").has_value());  // no sound beside it
    EXPECT_FALSE(FindV4l2SoundCard(sys.path(), "/dev/video9").has_value());  // no such node
}

// An empty name takes the first device, and "#n" counts from one, so "#2" gives index 1. Names
// match whole, ignoring case and outer blanks: "Camera" does not find "USB Camera". With three
// devices "#4" is out of range, and "#12" must not be read as "#1".
TEST(CaptureDevices, SelectsByNameOrNumber) {
    const std::vector<CaptureDeviceEntry> devices{{"USB Camera", "a"}, {"TV Tuner", "b"}, {"#1", "c"}};
    const struct {
        const char* name;
        int32_t index;
    } cases[] = {
        {"", 0}, {"#2", 1}, {"  tv TUNER ", 1}, {"usb camera", 0}, {"#4", -1}, {"Camera", -1}, {"#12", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindCaptureDevice(c.name, devices), c.index) << '"' << c.name << '"';
    // With no devices even the empty name has no first entry to fall back on.
    EXPECT_EQ(FindCaptureDevice("", {}), -1);
}

// OIndex holds each entry's original position, so the result shows the permutation: 640x360 (2),
// then the two 640x480 entries in their given order (1, 3), then 1280x720 (0). An unstable sort
// could swap 1 and 3.
TEST(CaptureDevices, SortsSizesByWidthThenHeightKeepingEqualOnes) {
    std::vector<TFormatInfo> formats{{1280, 720, 0, 0, kFourCcMjpg, "MJPG"},
                                     {640, 480, 0, 1, kFourCcYuy2, "YUY2"},
                                     {640, 360, 0, 2, kFourCcYuy2, "YUY2"},
                                     {640, 480, 0, 3, kFourCcMjpg, "MJPG"}};
    SortFormats(formats);
    std::vector<int32_t> order;
    for (const auto& f : formats)
        order.push_back(f.OIndex);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 3, 0}));
}

class ClipCapture : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test works on a clip that could
    // not be made.
    void SetUp() override { ASSERT_TRUE(testing::MakeClip(dir_ / "clip.nut", "yuyv")); }
    kav::testing::TempDir dir_;
    std::vector<std::string> log_;
    std::mutex logLock_;
    // The returned function holds `this` and may be called from another thread, hence the lock.
    // Each test's sample is a local of the test body, so it is gone before the fixture's log and
    // mutex are.
    std::function<void(std::string_view)> Log() {
        return [this](std::string_view line) {
            std::lock_guard guard(logLock_);
            log_.emplace_back(line);
        };
    }
};

TEST_F(ClipCapture, StreamsSamplesOfTheFrameSizeAndListsSizesOnlyWhileRunning) {
    auto backend = std::make_shared<testing::ClipBackend>("Clip Camera", dir_ / "clip.nut");
    TVideoSample sample(backend, kav::win::SystemClock(), Log());
    std::atomic<int> samples{0};
    std::atomic<int32_t> lastSize{0};
    sample.SetCallBack([&](const uint8_t*, int32_t size) {
        // The size is stored before the count goes up, so whoever sees 15 samples also sees a
        // valid size.
        lastSize = size;
        ++samples;
    });
    std::string selected;
    EXPECT_EQ(sample.StartVideo("no such camera", false, false, selected), CaptureHr::Refused);
    EXPECT_EQ(sample.GetPlayState(), TPLAYSTATE::PS_Stopped);
    // The request differs from the listed name in case and a leading blank; `selected` receives
    // the name as listed.
    ASSERT_EQ(sample.StartVideo(" clip camera", false, false, selected), CaptureHr::Ok);
    EXPECT_EQ(selected, "Clip Camera");
    int32_t w = 0, h = 0;
    uint32_t code = 0;
    ASSERT_EQ(sample.GetStreamInfo(w, h, code), CaptureHr::Ok);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(code, kFourCcYuy2);
    // The ten-frame clip plays in a loop, as a device keeps delivering.
    kav::testing::WaitUntil([&] { return samples >= 15; }, kav::testing::kWaitLimit, 5ms);
    EXPECT_GE(samples.load(), 15);
    // YUYV takes two bytes a pixel, so a whole frame is 640 * 480 * 2 = 614400 bytes.
    EXPECT_EQ(lastSize.load(), 640 * 480 * 2);

    EXPECT_EQ(sample.PauseVideo(), CaptureHr::Ok);
    // Pausing twice is allowed and leaves the state paused.
    EXPECT_EQ(sample.PauseVideo(), CaptureHr::Ok);
    EXPECT_EQ(sample.GetPlayState(), TPLAYSTATE::PS_Paused);
    EXPECT_EQ(sample.ResumeVideo(), CaptureHr::Ok);
    EXPECT_EQ(sample.SetVideoSizeByListIndex(0), CaptureHr::Refused);  // the clip lists no sizes
    EXPECT_EQ(sample.SetVideoInput(-1), CaptureHr::Ok);
    EXPECT_EQ(sample.SetPalInput("NOT_A_STANDARD"), CaptureHr::Ok);
    // The count also covers the refused start above: a name that matches no device opens nothing.
    EXPECT_EQ(backend->opened.load(), 1);  // none of these reopened the device
    EXPECT_EQ(sample.StopVideo(), CaptureHr::Ok);
    // The old entry shows that the list is emptied when the capture is stopped, not merely left
    // unfilled.
    std::vector<std::string> sizes{"left over"};
    sample.GetListOfVideoSizes(sizes);
    EXPECT_TRUE(sizes.empty());
    EXPECT_EQ(sample.ResumeVideo(), CaptureHr::Refused);
}

TEST_F(ClipCapture, TheDevicesSoundPlaysWhenAskedForAndPausesWithThePicture) {
    ASSERT_TRUE(testing::MakeToneClip(dir_ / "tone.wav"));
    auto backend =
        std::make_shared<testing::ClipBackend>("Clip Camera", dir_ / "clip.nut", 0, dir_ / "tone.wav");
    TVideoSample sample(backend, kav::win::SystemClock(), Log());
    std::string selected;
    ASSERT_EQ(sample.StartVideo("Clip Camera", false, false, selected), CaptureHr::Ok);
    EXPECT_EQ(sample.Audio(), nullptr);  // not asked for
    // Starts again without a stop in between; the running capture gives way to one with sound.
    ASSERT_EQ(sample.StartVideo("Clip Camera", false, true, selected), CaptureHr::Ok);
    const CaptureAudio* audio = sample.Audio();
    ASSERT_NE(audio, nullptr);
    kav::testing::WaitUntil([&] { return audio->FramesQueued() >= 4000; }, kav::testing::kWaitLimit, 5ms);
    EXPECT_GE(audio->FramesQueued(), 4000);
    ASSERT_EQ(sample.PauseVideo(), CaptureHr::Ok);
    // Sound already on its way when the pause came may still be queued, so the baseline is taken
    // after a short settling time.
    std::this_thread::sleep_for(30ms);
    const int64_t paused = audio->FramesQueued();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(audio->FramesQueued(), paused);
    EXPECT_EQ(sample.StopVideo(), CaptureHr::Ok);
    // The stop drops the sound object, so the raw pointer taken above is used only before it.
    EXPECT_EQ(sample.Audio(), nullptr);
}

// The limit of 3 lets three reads deliver and makes the fourth report the end. That end must reach
// the flag, the callback and the log, the last two exactly once.
TEST_F(ClipCapture, ADeviceThatStopsDeliveringEndsTheStreamWithOneLogLine) {
    auto backend = std::make_shared<testing::ClipBackend>("Clip Camera", dir_ / "clip.nut", 3);
    TVideoSample sample(backend, kav::win::SystemClock(), Log());
    std::atomic<int> ended{0};
    sample.SetOnEnded([&] { ++ended; });
    std::string selected;
    ASSERT_EQ(sample.StartVideo("#1", false, false, selected), CaptureHr::Ok);
    EXPECT_TRUE(kav::testing::WaitUntil([&] { return sample.DeviceEnded(); }, kav::testing::kWaitLimit, 5ms));
    // Waited for separately, because the flag alone does not prove that the callback has run.
    EXPECT_TRUE(kav::testing::WaitUntil([&] { return ended.load() >= 1; }));
    std::this_thread::sleep_for(50ms);  // and no second end
    EXPECT_EQ(ended.load(), 1);
    EXPECT_EQ(sample.SamplesDelivered(), 3);
    // Declared after the sample, the guard is released before the sample is destroyed, so a line
    // logged during its teardown cannot block on this lock.
    std::lock_guard guard(logLock_);
    EXPECT_EQ(log_, (std::vector<std::string>{"capture Clip Camera stopped delivering; the capture ends"}));
}

}  // namespace
}  // namespace kav::controllers
