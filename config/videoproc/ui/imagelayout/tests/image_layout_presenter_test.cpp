// The image pages' state half against the simulated video processor: edits and canvas moves stay
// inside the LED screen, every page button and canvas menu command reaches the device through the
// worker's tasks with the command layer's frames, and a device that refuses or does not answer ends
// the request with its result and a message.
#include "config/videoproc/ui/imagelayout/image_layout_presenter.h"

#include <gtest/gtest.h>

#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/protocol/commands/command_codes.h"
#include "config/videoproc/protocol/commands/request_data.h"
#include "config/videoproc/protocol/exchange/qiv_reports.h"
#include "config/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/videoproc/tasks/devicetasks/device_tasks.h"
#include "config/videoproc/tasks/tasks/qiv_tasks.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

constexpr std::uint8_t kParamCommand = 0xB0;
constexpr std::uint16_t kOpen = 0x0800;
using E = TQIVImageEdit;
using T = TCanvasMenuTag;

tag_QIVRange Profile(std::uint16_t protocol) {
    tag_QIVRange p;
    p.QIV_Protocol = protocol;
    p.Range_WinCount = 4;
    p.Splic_WinCount = 4;
    p.Range_LED_W_Min = 120, p.Range_LED_W_Max = 4096;
    p.Range_LED_H_Min = 68, p.Range_LED_H_Max = 2160;
    p.Range_Win1_W_Min = p.Range_Win2_W_Min = p.Range_Win3_W_Min = p.Range_Win4_W_Min = 120;
    p.Range_Win1_H_Min = p.Range_Win2_H_Min = p.Range_Win3_H_Min = p.Range_Win4_H_Min = 68;
    p.Source_Array = {0, 1, 2, 3};
    p.Source_NameArray = {"DP", "HDMI1", "HDMI2", "DVI"};
    p.Source_ArrayCount = 4;
    p.Range_Win1_Source = p.Range_Win2_Source = 0b1111;
    p.Range_Win3_Source = p.Range_Win4_Source = 0b0110;  // HDMI1 and HDMI2 only
    return p;
}

// The presenter over the real tasks of the worker, the device simulated on a serial line.
class QIVImageLayoutTest : public ::testing::Test {
  protected:
    QIVImageLayoutTest()
        : worker(rig.guard, rig.link),
          dispatcher(rig.guard, rig.link, &worker, window.handle()),
          layout({dispatcher, qiv, rig.state, {}}) {
        RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));
        rig.state.QIVIdlePollCount = 3;
        UseProtocol(1);
        cfg::TQIV_para& w = qiv.GetQIV_filepara(0);
        w.QIV_Type = sim::kSimQIVType;
        w.Address_No = 1;
        w.LED_W = 1920, w.LED_H = 1080;
        w.Win1_Type = kOpen, w.Win1_X = 0, w.Win1_Y = 0, w.Win1_W = 1920, w.Win1_H = 1080;
        w.Win2_Type = kOpen, w.Win2_X = 100, w.Win2_Y = 100, w.Win2_W = 640, w.Win2_H = 360;
        w.Win3_Type = 0, w.Win4_Type = 0;
        qiv.GetQIV_para(0).Assign(w);
        // The device as the working copy says.
        SetDevice(1, 1920), SetDevice(2, 1080);
        SetDevice(19, kOpen), SetDevice(25, kOpen);
        Load();
    }
    ~QIVImageLayoutTest() override { worker.TerminateThread(); }

    void UseProtocol(std::uint16_t protocol) {
        rig.state.SetProfile(Profile(protocol));
        Load();
    }
    void Load() { layout.Load({true, {true, true, true, true}}); }
    void SetDevice(std::uint8_t index, std::uint16_t value) {
        rig.system.WithDevices([&](auto& devices) { devices[0].params[index] = value; });
    }
    std::uint16_t Device(std::uint8_t index) {
        return rig.system.WithDevices([&](auto& devices) { return devices[0].params[index]; });
    }
    // Waits for the request's end and gives its result.
    cfg::TSendResult Finish() {
        EXPECT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
        const auto finished = window.OfKind(QIVReport_Finished);
        lastText = window.reports.empty() ? "" : window.reports.back().Status.szMessagestr;
        window.reports.clear();
        if (finished.empty()) return cfg::seOK;
        return std::any_cast<cfg::TSendResult>(finished[0].Record->Data);
    }
    // The data of the requests of one command and sub-command the device received.
    std::vector<std::vector<std::uint8_t>> Received(std::uint8_t sub) const {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& r : rig.system.Requests())
            if (r.command == kParamCommand && !r.data.empty() && r.data[0] == sub) out.push_back(r.data);
        return out;
    }
    std::string LastText() const { return lastText; }

    testing::QIVSerialSimRig rig{1, false};
    testing::QIVReportWindow window{rig.guard};
    testing::SimTaskBlocksSettings settings;
    cfg::Tqiv qiv;
    link::TCommunicateThread worker;
    TQIVDispatcher dispatcher;
    TQIVImageLayoutPresenter layout;
    std::string lastText;  // the status text the last finished request ended with
};

TEST_F(QIVImageLayoutTest, EditsAndCanvasMovesStayInsideTheLEDScreen) {
    struct Case {
        std::array<int, 4> dragged;                // x, y, w, h
        std::optional<std::array<int, 4>> stored;  // none: stored as dragged
    };
    const Case cases[] = {
        {{100, 200, 800, 400}, std::nullopt},
        {{1800, 1000, 400, 300}, std::array<int, 4>{1800, 1000, 120, 80}},
        {{1900, 1070, 400, 300},
         std::array<int, 4>{1800, 1012, 120, 68}},  // X and Y leave room for the minimum
        {{0, 0, 4000, 3000}, std::array<int, 4>{0, 0, 1920, 1080}},
    };
    for (const Case& c : cases) {
        const auto stored = layout.CanvasMoved(1, c.dragged[0], c.dragged[1], c.dragged[2], c.dragged[3]);
        EXPECT_EQ(stored, c.stored) << c.dragged[0] << "," << c.dragged[1];
        const cfg::TQIV_para& w = qiv.GetQIV_filepara(0);
        const std::array<int, 4> now = {w.Win2_X, w.Win2_Y, w.Win2_W, w.Win2_H};
        EXPECT_EQ(now, c.stored.value_or(c.dragged));
    }
    layout.EditChanged(0, E::X, 1700);
    EXPECT_EQ(qiv.GetQIV_filepara(0).Win1_X, 1700);
    EXPECT_EQ(qiv.GetQIV_filepara(0).Win1_W, 220);
    Load();
    EXPECT_EQ(layout.view().images[0].values, (std::array<int, 4>{1700, 0, 220, 1080}));
    EXPECT_EQ(layout.view().images[0].maxima, (std::array<int, 4>{1800, 1012, 1920, 1080}));
    // A record edited elsewhere is fitted before it is sent as a whole.
    qiv.GetQIV_filepara(0).Win2_W = 5000;
    EXPECT_TRUE(layout.FitWorkingCopy());
    EXPECT_EQ(qiv.GetQIV_filepara(0).Win2_W, 1920 - qiv.GetQIV_filepara(0).Win2_X);
}

TEST_F(QIVImageLayoutTest, SendWritesTheImagesWindowBlockAndTheDeviceKeepsIt) {
    layout.CanvasMoved(1, 960, 540, 960, 540);
    ASSERT_TRUE(layout.SendImage(1));
    EXPECT_EQ(Finish(), cfg::seOK);
    const auto blocks = Received(ToByte(QIVSubCommand::kWindowBlock));
    ASSERT_EQ(blocks.size(), 1u);
    // Image 2: W, H, X, Y as the command layer builds the window block.
    EXPECT_EQ(blocks[0], BuildNumberedWords(0x51, 2, {960, 540, 960, 540}));
    EXPECT_EQ(blocks[0],
              (std::vector<std::uint8_t>{0x51, 0x02, 0xC0, 0x03, 0x1C, 0x02, 0xC0, 0x03, 0x1C, 0x02}));
    EXPECT_EQ(Device(27), 960);
    EXPECT_EQ(Device(30), 540);
}

TEST_F(QIVImageLayoutTest, SendAllWritesEveryOpenImageOnly) {
    qiv.GetQIV_filepara(0).Win1_W = 1000;
    layout.CanvasMoved(1, 10, 20, 300, 200);
    ASSERT_TRUE(layout.SendAll());
    EXPECT_EQ(Finish(), cfg::seOK);
    const auto blocks = Received(0x51);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], BuildNumberedWords(0x51, 1, {1000, 1080, 0, 0}));
    EXPECT_EQ(blocks[1], BuildNumberedWords(0x51, 2, {300, 200, 10, 20}));
}

TEST_F(QIVImageLayoutTest, EveryCanvasMenuCommandReachesTheDevice) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::uint8_t index;   // the parameter the device holds the result in
        std::uint16_t value;  // what it holds afterwards
    };
    const Case cases[] = {
        {"selected image", [&] { layout.Send_SelectedWindow(1); }, 62, 1},
        {"close image", [&] { layout.Window_Close(1); }, 25, 0},
        {"new image", [&] { layout.Window_New(); }, 25, kOpen},
        {"rotation HV", [&] { layout.RotationClicked(1, 3); }, 25, kOpen | 3},
        {"source HDMI2", [&] { layout.SourceClicked(1, 2); }, 26, 2},
        {"full screen", [&] { layout.Window_Fullscreen(1); }, 29, 0},
    };
    for (const Case& c : cases) {
        Load();
        c.act();
        EXPECT_EQ(Finish(), cfg::seOK) << c.name << ": " << LastText();
        EXPECT_EQ(Device(c.index), c.value) << c.name;
        // The console takes the device's record after a write.
        qiv.GetQIV_para(0).Win2_Type = Device(25);
    }
    EXPECT_EQ(Device(27), 1920);  // full screen
    EXPECT_EQ(Device(28), 1080);

    // The test pattern: made the selected image first, then the pattern in the value's high byte.
    rig.system.ClearRequests();
    layout.SendSet_Testpattern(0, 5);
    EXPECT_EQ(Finish(), cfg::seOK);
    const auto patterns = Received(kQIVSelectedImageIndex);
    ASSERT_FALSE(patterns.empty());
    EXPECT_EQ(patterns.back(), BuildTestPattern(kQIVSelectedImageIndex, 0x0500));
    EXPECT_EQ(Device(62), 0);
}

TEST_F(QIVImageLayoutTest, ARefusedOrUnansweredWriteEndsWithItsResultAndAMessage) {
    rig.system.AddHandler(kParamCommand, 0x51, [](sim::SimQIVDevice&, const sim::SimQIVRequest&) {
        return std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0x01});
    });
    layout.CanvasMoved(1, 0, 0, 500, 500);
    ASSERT_TRUE(layout.SendImage(1));
    EXPECT_EQ(Finish(), cfg::seqivSetupErr);
    EXPECT_NE(rig.link.SendResult, cfg::seOK);
    EXPECT_NE(LastText().find("failed"), std::string::npos) << LastText();

    rig.system.QueueFault(sim::SimQIVFault::Drop, 1000);
    layout.Window_Close(1);
    EXPECT_EQ(Finish(), cfg::seQIVTypeErr);
    EXPECT_EQ(LastText(), "Read video processor version failed! Please reconnect!");
}

TEST_F(QIVImageLayoutTest, ABusyLinkQueuesNothing) {
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
    EXPECT_FALSE(layout.SendImage(1));
    EXPECT_FALSE(layout.SendAll());
    EXPECT_FALSE(layout.NewImage());
    rig.guard.ReleaseLink(rig.link);
    EXPECT_EQ(worker.FinishedCount(), 0u);
}

TEST_F(QIVImageLayoutTest, WhatTheMenuOffersFollowsTheModelAndTheOpenImages) {
    EXPECT_TRUE(layout.Offers(T::CloseImage, 1));
    EXPECT_FALSE(layout.Offers(T::CloseImage, 0));  // image 1 stays open
    EXPECT_FALSE(layout.Offers(T::FullScreen, 2));  // closed
    EXPECT_TRUE(layout.Offers(T::Pattern8, 0));
    EXPECT_EQ(layout.NextImageToOpen(), 2);
    // The splicing type allows two images, and two are open.
    tag_QIVRange p = Profile(1);
    p.Splic_WinCount = 2;
    rig.state.SetProfile(p);
    EXPECT_FALSE(layout.Offers(T::NewImage, 0));
    EXPECT_FALSE(layout.NewImage());

    UseProtocol(3);  // no test pattern parameter
    EXPECT_FALSE(layout.Offers(T::Pattern1, 0));
    EXPECT_TRUE(layout.Offers(T::SelectedImage, 1));
    UseProtocol(0);  // windows go with the whole record
    qiv.GetQIV_filepara(0).Win2_Type = 1;
    EXPECT_FALSE(layout.Offers(T::SendAll, 0));
    EXPECT_FALSE(layout.Offers(T::FullScreen, 0));
    EXPECT_TRUE(layout.Offers(T::TestPatternClose, 0));
    EXPECT_FALSE(layout.view().images[0].rotationEnabled);

    // Switched off by the console: nothing is offered.
    UseProtocol(1);
    layout.Load({false, {}});
    EXPECT_FALSE(layout.Offers(T::SendAll, 0));
    EXPECT_FALSE(layout.view().images[1].enabled);
    EXPECT_FALSE(layout.view().images[1].sourcesEnabled);
}

TEST_F(QIVImageLayoutTest, TheSourceButtonsAreTheImagesEnabledSources) {
    qiv.GetQIV_filepara(0).Win3_Type = kOpen;
    qiv.GetQIV_filepara(0).Win3_Source = 2;
    qiv.GetQIV_filepara(0).Win2_Type = kOpen | 2;
    Load();
    EXPECT_EQ(layout.view().images[0].sources, (std::vector<std::string>{"DP", "HDMI1", "HDMI2", "DVI"}));
    EXPECT_EQ(layout.view().images[2].sources, (std::vector<std::string>{"HDMI1", "HDMI2"}));
    EXPECT_EQ(layout.view().images[2].pressedSource, 1);
    EXPECT_EQ(layout.view().images[1].pressedRotation, 2);
    EXPECT_FALSE(layout.view().images[3].open);
    EXPECT_FALSE(layout.view().images[3].sourcesEnabled);
}

}  // namespace
}  // namespace kav::vp
