// The LED-screen page's presenter over the console connected to the simulated video processor on a
// pseudo-terminal: a 2 x 2 unequal splicing typed, sent, checked byte for byte as the device received
// it and read back; a device that refuses or does not answer; the busy guard; Cancel and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <optional>

#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/console/qiv_console.h"
#include "config/videoproc/ui/console/testing/qiv_console_sim_rig.h"
#include "config/videoproc/ui/ledscreen/led_screen_presenter.h"

namespace kav::vp {
namespace {

using E = TLedEditPart;

constexpr std::uint8_t kParameterAccess = 0xB0;
constexpr std::uint8_t kLedScreenBlock = 0x50;

// The layout typed in the test: output 1 2000 x 1000, output 4 1600 x 900, outputs 2 and 3 following.
struct Rect {
    std::uint16_t x, y, w, h;
};
constexpr Rect kOutputs[4] = {
    {0, 0, 2000, 1000}, {2000, 0, 1600, 1000}, {0, 1000, 2000, 900}, {2000, 1000, 1600, 900}};

// The LED-screen block as the device must receive it: sub-command, LED 3600 x 1900, cross splicing,
// then X, Y, W, H of each output, little-endian.
const QIVBytes kGoldenBlock = {
    0x50, 0x10, 0x0E, 0x6C, 0x07, 0x01, 0x00,        //
    0x00, 0x00, 0x00, 0x00, 0xD0, 0x07, 0xE8, 0x03,  // output 1
    0xD0, 0x07, 0x00, 0x00, 0x40, 0x06, 0xE8, 0x03,  // output 2
    0x00, 0x00, 0xE8, 0x03, 0xD0, 0x07, 0x84, 0x03,  // output 3
    0xD0, 0x07, 0xE8, 0x03, 0x40, 0x06, 0x84, 0x03,  // output 4
};

std::array<Rect, 4> OutputsOf(const cfg::TQIV_para& r) {
    return {Rect{r.Out1_X, r.Out1_Y, r.Out1_W, r.Out1_H}, Rect{r.Out2_X, r.Out2_Y, r.Out2_W, r.Out2_H},
            Rect{r.Out3_X, r.Out3_Y, r.Out3_W, r.Out3_H}, Rect{r.Out4_X, r.Out4_Y, r.Out4_W, r.Out4_H}};
}

void ExpectLayout(const cfg::TQIV_para& r, const char* what) {
    EXPECT_EQ(r.LED_W, 3600) << what;
    EXPECT_EQ(r.LED_H, 1900) << what;
    EXPECT_EQ(r.DeviceMode, 1) << what;
    const auto outputs = OutputsOf(r);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(outputs[k].x, kOutputs[k].x) << what << " output " << k + 1;
        EXPECT_EQ(outputs[k].y, kOutputs[k].y) << what << " output " << k + 1;
        EXPECT_EQ(outputs[k].w, kOutputs[k].w) << what << " output " << k + 1;
        EXPECT_EQ(outputs[k].h, kOutputs[k].h) << what << " output " << k + 1;
    }
}

class LedScreenSimTest : public ::testing::Test {
  protected:
    LedScreenSimTest()
        : page({console.dispatcher(), qiv, rig.state, sim.catalog.list, [this] { return applyAll; },
                [this] { return console.view().features.ledSplicing; },
                [this](cfg::TQIV_para& rec) {
                    ++layouts;
                    console.ShowOnCanvas(rec);
                },
                [this] { ++closed; }}) {}

    // Runs `queue` and waits for the end of the request it queued; the result.
    cfg::TSendResult RunRequest(const std::function<bool()>& queue) {
        EXPECT_TRUE(sim.RunRequest(queue));
        return rig.link.SendResult;
    }
    void Connect() {
        ASSERT_TRUE(sim.Connect()) << console.view().statusText;
        ASSERT_TRUE(page.LoadFromDevice(true));
        ASSERT_TRUE(page.view().available);
    }
    cfg::TQIV_para& working() { return qiv.GetQIV_filepara(0); }
    void Type(int output, E part, std::int64_t value) {
        const int edit = LedOutputEdit(output, part);
        page.EditChanged(edit, value);
        page.EditLeft(edit);
    }
    void TypeTotal(int edit, std::int64_t value) {
        page.EditChanged(edit, value);
        page.EditKey(edit, kLedEnterKey);
    }
    // Cross splicing at 3840 x 2160 in equal parts, then unequal with output 1 and output 4 typed.
    void TypeTwoByTwoUnequal() {
        const auto cross =
            std::find(page.view().modeItems.begin(), page.view().modeItems.end(), "Cross splicing");
        ASSERT_NE(cross, page.view().modeItems.end());
        page.SpliceModeChosen(static_cast<int>(cross - page.view().modeItems.begin()));
        ASSERT_EQ(working().DeviceMode, 1);
        page.EqualChosen();
        TypeTotal(kLedEditW, 3840);
        TypeTotal(kLedEditH, 2160);
        ASSERT_EQ(working().LED_W, 3840);
        ASSERT_EQ(working().LED_H, 2160);
        page.UnequalChosen();
        ASSERT_EQ(page.view().radio, TSplicingRadio::Unequal);
        // Cross splicing lets the user change outputs 1 and 4 only.
        EXPECT_TRUE(page.view().edits[LedOutputEdit(1, E::W)].enabled);
        EXPECT_TRUE(page.view().edits[LedOutputEdit(4, E::H)].enabled);
        EXPECT_FALSE(page.view().edits[LedOutputEdit(2, E::W)].enabled);
        EXPECT_FALSE(page.view().edits[kLedEditW].enabled);
        Type(1, E::W, 2000);
        Type(1, E::H, 1000);
        Type(4, E::W, 1600);
        Type(4, E::H, 900);
    }

    // The worker's reports and its feature switching reach the console on the test's thread.
    testing::QIVConsoleSimRig sim{sim::kSimQIVType, 1};
    testing::QIVSerialSimRig& rig = sim.rig;
    link::TCommunicateThread& worker = sim.worker;
    TQIVConsole& console = sim.console;
    cfg::Tqiv& qiv = sim.qiv;
    bool applyAll = false;
    int layouts = 0;
    int closed = 0;
    TQIVLedScreenPresenter page;
};

TEST_F(LedScreenSimTest, ATwoByTwoUnequalSplicingIsSentAsTheGoldenBlockAndReadBackTheSame) {
    Connect();
    TypeTwoByTwoUnequal();
    ExpectLayout(working(), "typed");
    EXPECT_EQ(working().Splic_Status, 1);
    EXPECT_GT(layouts, 0);  // the canvas followed the validated edits

    rig.system.ClearRequests();
    EXPECT_EQ(RunRequest([this] { return page.Send(); }), cfg::seOK) << console.view().statusText;
    EXPECT_EQ(console.view().statusText,
              "Modify the LED screen parameters of the video processor successfully!");
    // The block on the wire is the command layer's block of the working copy, byte for byte.
    const auto requests = rig.system.Requests();
    const auto block = std::find_if(requests.begin(), requests.end(), [](const sim::SimQIVRequest& r) {
        return r.command == kParameterAccess && !r.data.empty() && r.data[0] == kLedScreenBlock;
    });
    ASSERT_NE(block, requests.end());
    EXPECT_EQ(block->data, kGoldenBlock);
    EXPECT_EQ(QIVBytes(block->data.begin(), block->data.end()),
              BuildLedScreenBlock(kLedScreenBlock, working()));
    EXPECT_EQ(block->dst, 0xF101);

    // Read back from the device: the record as read is classified unequal, and the page shows it.
    working().LED_W = 1;  // the read-back must replace what the console holds
    EXPECT_EQ(RunRequest([this] { return console.CheckParameters(); }), cfg::seOK);
    ExpectLayout(qiv.GetQIV_para(0), "read back");
    EXPECT_EQ(qiv.GetQIV_para(0).Splic_Status, 1);
    EXPECT_TRUE(page.LoadFromDevice());
    ExpectLayout(working(), "shown");
    EXPECT_EQ(page.view().radio, TSplicingRadio::Unequal);
    EXPECT_EQ(page.view().modeItems[static_cast<std::size_t>(page.view().modeIndex)], "Cross splicing");
    EXPECT_EQ(page.view().edits[kLedEditW].value, 3600);
    EXPECT_EQ(page.view().edits[LedOutputEdit(4, E::X)].value, 2000);
    EXPECT_EQ(page.view().edits[LedOutputEdit(3, E::H)].value, 900);
}

// A device that refuses the block or stays silent: the request ends with the write error and the
// status says so; nothing claims success.
TEST_F(LedScreenSimTest, ARefusingOrSilentDeviceEndsWithTheSetupErrorAndAMessage) {
    Connect();
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> reply;
    };
    const Case cases[] = {{"refused", std::vector<std::uint8_t>{1}}, {"silent", std::nullopt}};
    std::int64_t width = 3840;
    for (const Case& c : cases) {
        rig.system.AddHandler(
            kParameterAccess, kLedScreenBlock,
            [reply = c.reply](sim::SimQIVDevice&, const sim::SimQIVRequest&) { return reply; });
        page.LoadFromDevice();
        TypeTotal(kLedEditW, width);
        ASSERT_EQ(working().LED_W, width) << c.name;
        EXPECT_EQ(RunRequest([this] { return page.Send(); }), cfg::seqivSetupErr) << c.name;
        const std::string& status = console.view().statusText;
        EXPECT_NE(status.find("Modify the LED screen parameters of the video processor failed!"),
                  std::string::npos)
            << c.name << ": " << status;
        EXPECT_EQ(status.find("successfully"), std::string::npos) << c.name;
        // The device keeps its width; the console shows the device's values again.
        EXPECT_EQ(rig.system.WithDevices([](auto& d) { return d[0].params[1]; }), 0) << c.name;
        EXPECT_EQ(working().LED_W, qiv.GetQIV_para(0).LED_W) << c.name;
        width -= 512;
    }
}

TEST_F(LedScreenSimTest, SendOnABusyLinkQueuesNothing) {
    Connect();
    const auto before = worker.FinishedCount();
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
    EXPECT_FALSE(page.Send());
    rig.guard.ReleaseLink(rig.link);
    kav::testing::PumpPending(std::chrono::milliseconds(50));
    EXPECT_EQ(worker.FinishedCount(), before);
    EXPECT_FALSE(rig.prompter.asked().empty());  // the busy box
}

TEST_F(LedScreenSimTest, OnlyEnterOrLeavingValidatesAndCancelKeepsTheChange) {
    Connect();
    TypeTwoByTwoUnequal();
    // Output 4's width below the output minimum: kept while typing and on other keys.
    const int edit = LedOutputEdit(4, E::W);
    page.EditChanged(edit, 50);
    page.EditKey(edit, 'A');
    EXPECT_EQ(working().Out4_W, 50);
    page.EditKey(edit, kLedEnterKey);
    EXPECT_EQ(working().Out4_W, 0);  // cleared: the rest of the screen is wide enough
    EXPECT_EQ(working().LED_W, 2000);
    // Output 2's height has no key handler: only leaving it validates (and in cross splicing it is
    // put back as soon as it is typed).
    page.EditKey(LedOutputEdit(2, E::H), kLedEnterKey);

    const int shown = layouts;
    page.Cancel();
    EXPECT_EQ(layouts, shown + 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(working().LED_W, 2000);  // Cancel keeps the edits
    EXPECT_EQ(console.view().canvasInput.basicwidth, 2000);
}

// The mode page's fixed-mode group follows the new mode (the mode page's console test shows it).
TEST_F(LedScreenSimTest, ChoosingAModeStartsItsSize) {
    Connect();
    working().Usermode = 10;
    const auto& items = page.view().modeItems;
    const auto horizontal = std::find(items.begin(), items.end(), "Horizontal splicing");
    ASSERT_NE(horizontal, items.end());
    page.UnequalChosen();
    page.SpliceModeChosen(static_cast<int>(horizontal - items.begin()));
    EXPECT_EQ(working().DeviceMode, 3);
    EXPECT_EQ(working().Splic_Status, 0);  // a new mode starts in equal splicing
    EXPECT_EQ(page.view().radio, TSplicingRadio::Equal);
    EXPECT_EQ(page.view().splicingPage, 3);
    EXPECT_EQ(working().LED_W, 4096);
    EXPECT_EQ(working().LED_H, 2000);
    EXPECT_EQ(working().Out2_X, 1024);
    EXPECT_EQ(working().Usermode, 10);  // the mode is the device's still
    // The limits of the horizontal node reached the tasks' profile.
    EXPECT_EQ(rig.state.Profile().Splic_LED_W_Max, 16000);
}

}  // namespace
}  // namespace kav::vp
