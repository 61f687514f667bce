/*
 * Tests the address check, the record texts and the logic of both dialogs without creating a form.
 * A Receiver plays the caller's window and keeps what it is sent, while a fake probe replaces the
 * decoder and counts its calls. The tests call the handlers directly and then compare the stored
 * messages, which works without waiting because the sends are synchronous.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/win/messages.h"
#include "player/editors/mediadialogs/media_messages.h"
#include "player/editors/mediadialogs/media_url_dialog.h"
#include "player/editors/mediadialogs/stereo_dialog.h"
#include "player/editors/mediadialogs/stream_address.h"

namespace kav::editors::mediadialogs {
namespace {

// Covers upper case, leading blanks and the combined "hls+https" on the accepted side. The refused
// side has local paths, schemes outside the list, a single slash after the colon, an empty scheme
// and an empty string.
TEST(StreamAddress, OnlyNetworkProtocols) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"http://cam.local/live.flv", true},
        {"HTTPS://example.com/a.m3u8", true},
        {"rtsp://10.0.0.5:554/stream1", true},
        {"rtmp://server/app/key", true},
        {"udp://239.0.0.1:1234", true},
        {"tcp://10.0.0.2:9000", true},
        {"hls://server/list.m3u8", true},
        {"hls+https://server/list.m3u8", true},
        {"  rtsp://padded", true},
        {"file:/etc/passwd", false},
        {"file:///home/user/clip.mp4", false},
        {"concat:a.mp4|b.mp4", false},
        {"subfile,,start,0,end,0,,:/x", false},
        {"/home/user/clip.mp4", false},
        {"ftp://server/clip.mp4", false},
        {"data:video/mp4;base64,AAAA", false},
        {"http:/missing-slash", false},
        {"://nothing", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStreamAddress(c.address), c.allowed) << c.address;
}

// What the frame's window receives.
struct Receiver {
    // The handlers capture `this`, so a Receiver has to stay where it was built while its window
    // is in use.
    Receiver() {
        window.Bind(kMsgMediaUrlResult, [this](kav::win::WParam wParam, kav::win::LParam lParam) {
            wParams.push_back(wParam);
            lParams.push_back(lParam);
            if (wParam == 0) {
                const auto& r = *reinterpret_cast<const TMediaUrlRec*>(lParam);
                // The record and its texts are copied during the call, as the sender's record ends
                // with the send. With wParam 1 there is no record, and lParam is a plain mode
                // number that must not be dereferenced.
                rec = r;
                texts = {RecText(r.duration), RecText(r.name), RecText(r.url)};
            }
            return kav::win::LResult{0};
        });
        window.Bind(kMsgStereo3dSet, [this](kav::win::WParam, kav::win::LParam lParam) {
            stereo.push_back(*reinterpret_cast<const T3DinforMsg*>(lParam));
            return kav::win::LResult{0};
        });
    }
    kav::win::MessageWindow window;
    std::vector<kav::win::WParam> wParams;
    std::vector<kav::win::LParam> lParams;
    std::optional<TMediaUrlRec> rec;
    std::vector<std::string> texts;
    std::vector<T3DinforMsg> stereo;
};

// Makes a probe with a fixed answer. The lambda copies the pointer `calls`, so the counter must
// outlive the dialog. It is raised on the worker thread, and reading it after Button2Click returns
// is sound because that thread has been joined by then.
StreamProbe Probe(bool opens, int64_t duration, int* calls) {
    return [=](const std::string&, kav::foundation::Out_mediaInfo& info) {
        ++*calls;
        if (!opens) return false;
        info.width = 1280;
        info.height = 720;
        info.duration = duration;
        info.hasAudio = true;
        return true;
    };
}

// The probe would succeed if asked, so zero calls proves that the scheme check comes before it.
// The window hears nothing, and the message gives the form a reason to show.
TEST(MediaUrlDialog, RefusedAddressIsNeverOpened) {
    Receiver receiver;
    int calls = 0;
    MediaUrlDialog dialog(Probe(true, -1, &calls));
    dialog.ed_apphn = receiver.window.handle();
    for (const char* address : {"file:/etc/passwd", "concat:/a.mp4|/b.mp4", "/tmp/clip.mp4"})
        EXPECT_EQ(dialog.Button2Click("Cam", address), MediaUrlDialog::Outcome::Refused) << address;
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(receiver.wParams.empty());
    EXPECT_FALSE(dialog.Message().empty());
}

// The scheme passes here, so the probe runs once and fails. The duration reads -1 and no message
// goes out, leaving the caller's item as it was.
TEST(MediaUrlDialog, FailedProbeKeepsTheDialogOpen) {
    Receiver receiver;
    int calls = 0;
    MediaUrlDialog dialog(Probe(false, 0, &calls));
    dialog.ed_apphn = receiver.window.handle();
    int waits = 0;
    EXPECT_EQ(dialog.Button2Click("Cam", "rtsp://10.0.0.9/x", [&] { ++waits; }),
              MediaUrlDialog::Outcome::Failed);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialog.Message(), "Streaming media address connection failure!");
    EXPECT_EQ(dialog.urlFileDuartion, -1);
    EXPECT_TRUE(receiver.wParams.empty());
}

// The first case has no stream duration (-1), so the item's "00:00:30" is kept and the flag is 0.
// The second gives 95,000,000 microseconds, which is 95 seconds, so the text becomes "00:01:35"
// and the flag 1 although ed_length is set.
TEST(MediaUrlDialog, ResultRecordByDuration) {
    struct Case {
        int32_t editMode;
        int64_t duration;
        const char* text;
        uint8_t fromStream;
    };
    for (const Case c : {Case{1, -1, "00:00:30", 0}, Case{0, 95'000'000, "00:01:35", 1}}) {
        Receiver receiver;
        int calls = 0;
        MediaUrlDialog dialog(Probe(true, c.duration, &calls));
        dialog.ed_apphn = receiver.window.handle();
        dialog.ed_editmode = c.editMode;
        dialog.ed_length = "00:00:30";
        EXPECT_EQ(dialog.Button2Click("Gate camera", "rtsp://10.0.0.5/live"), MediaUrlDialog::Outcome::Sent);
        ASSERT_TRUE(receiver.rec);
        EXPECT_EQ(receiver.wParams, std::vector<kav::win::WParam>{0});
        EXPECT_EQ(receiver.rec->editMode, c.editMode);
        EXPECT_EQ(receiver.rec->width, 1280);
        EXPECT_EQ(receiver.rec->height, 720);
        EXPECT_EQ(receiver.rec->durationFromStream, c.fromStream);
        EXPECT_EQ(receiver.texts, (std::vector<std::string>{c.text, "Gate camera", "rtsp://10.0.0.5/live"}));
    }
}

// Cancelling sends wParam 1 with the mode as lParam, 0 or 1. An address is preset in both modes,
// yet UrlText() returns it in edit mode and an empty string in add mode.
TEST(MediaUrlDialog, CancelTellsTheModeAndCaptionsFollowIt) {
    for (int32_t mode : {0, 1}) {
        Receiver receiver;
        MediaUrlDialog dialog([](const std::string&, kav::foundation::Out_mediaInfo&) { return false; });
        dialog.ed_apphn = receiver.window.handle();
        dialog.ed_editmode = mode;
        dialog.ed_urlName = "rtsp://x/y";
        dialog.Button3Click();
        EXPECT_EQ(receiver.wParams, std::vector<kav::win::WParam>{1});
        EXPECT_EQ(receiver.lParams, std::vector<kav::win::LParam>{mode});
        EXPECT_EQ(dialog.ButtonCaption(), mode == 1 ? "Modify" : "Add");
        EXPECT_EQ(dialog.UrlText(), mode == 1 ? "rtsp://x/y" : "");
    }
}

// The address is 7 + 400 = 407 units long and is cut to 255, which leaves the last unit for the
// terminator. The second text checks that characters outside ASCII survive the way to UTF-16 and
// back.
TEST(MediaMessages, TextsAreCutToFitTheirTerminator) {
    TMediaUrlRec rec;
    SetRecText(rec.url, "rtsp://" + std::string(400, 'a'));
    EXPECT_EQ(RecText(rec.url).size(), kMediaUrlTextLength - 1);
    EXPECT_EQ(rec.url[kMediaUrlTextLength - 1], u'\0');
    SetRecText(rec.name, "摄像机");
    EXPECT_EQ(RecText(rec.name), "摄像机");
}

TEST(StereoDialog, EveryChangeIsSentWhileShown) {
    Receiver receiver;
    StereoDialog dialog;
    dialog.vhandle = receiver.window.handle();
    dialog.settings = T3DinforMsg{true, true, 1, 18};
    // Stored but not sent; the value 3 turns up in the first message below.
    dialog.OutputChange(3);
    EXPECT_TRUE(receiver.stereo.empty());  // not shown yet
    dialog.shown = true;
    dialog.InputChange(0);
    EXPECT_TRUE(receiver.stereo.empty());  // the layout goes with the next message
    // This first message carries the two earlier changes as well: input 0 and output 3.
    dialog.UseClick(false);
    ASSERT_EQ(receiver.stereo.size(), 1U);
    const T3DinforMsg& off = receiver.stereo.back();
    EXPECT_FALSE(off.use3d);
    EXPECT_TRUE(off.swap3d);
    EXPECT_EQ(off.input3d, 0);
    EXPECT_EQ(off.output3d, 3);
    EXPECT_FALSE(dialog.ControlsEnabled());
    // Sending depends on `shown` and not on use3d, so these two changes still go out with 3D off
    // and bring the count to three.
    dialog.SwapClick(false);
    dialog.OutputChange(10);
    ASSERT_EQ(receiver.stereo.size(), 3U);
    EXPECT_EQ(receiver.stereo.back().output3d, 10);
    // Pins the list's length and last entry, since a position in it is the stored value.
    EXPECT_EQ(Stereo3dOutputs().size(), 19U);
    EXPECT_EQ(Stereo3dOutputs()[18], "Shutter Glasses (Page Flipping)");
}

}  // namespace
}  // namespace kav::editors::mediadialogs
