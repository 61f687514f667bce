// The image pages' state half against the simulated video processor: edits and canvas moves stay
// inside the LED screen, every page button and canvas menu command reaches the device through the
// worker's tasks with the command layer's frames, and a device that refuses or does not answer ends
// the request with its result and a message.
#include "config/videoproc/ui/imagelayout/image_layout_presenter.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/devicetasks/device_tasks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/console/testing/qiv_console_sim_rig.h"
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
    p.Range_Hotspare1_Source = p.Range_Hotspare2_Source = 0b1111;
    p.Range_Hotspare3_Source = p.Range_Hotspare4_Source = 0b1111;
    return p;
}

// The presenter over the real tasks of the worker, the device simulated on a serial line.
class QIVImageLayoutTest : public ::testing::Test {
  protected:
    QIVImageLayoutTest()
        : worker(rig.guard, rig.link),
          dispatcher(rig.guard, rig.link, &worker, window.handle()),
          layout({dispatcher, qiv, rig.state, {}, &prompter}) {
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
    win::ScriptedPrompter prompter;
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
    // Leaving an edit: a size keeps its value and moves the start, a start keeps its value and
    // shrinks the size.
    struct EditCase {
        TQIVImageEdit edit;
        int typed;
        int x, w;  // the image's X and W before
        int wantX, wantW;
    };
    const EditCase edits[] = {
        {E::W, 2500, 300, 640, 0, 1920},     // above the LED width
        {E::W, 10, 300, 640, 300, 120},      // below the image's minimum
        {E::W, 1500, 1000, 640, 420, 1500},  // no room left of it: X moves
        {E::X, 1000, 0, 1500, 1000, 920},    // no room right of it: W shrinks
        {E::X, 1900, 0, 640, 1800, 120},     // X leaves room for the minimum width
    };
    for (const EditCase& c : edits) {
        cfg::TQIV_para& w = qiv.GetQIV_filepara(0);
        w.Win2_X = static_cast<std::uint16_t>(c.x), w.Win2_W = static_cast<std::uint16_t>(c.w);
        layout.EditChanged(1, c.edit, c.typed);
        EXPECT_EQ(w.Win2_X, c.wantX) << c.typed;
        EXPECT_EQ(w.Win2_W, c.wantW) << c.typed;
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
    EXPECT_NE(LastText().find("Modify the parameters of all images of the video processor"),
              std::string::npos)
        << LastText();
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
        {"new image", [&] { layout.NewImage(); }, 25, kOpen},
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

TEST_F(QIVImageLayoutTest, NewImageOpensTheFirstImageTheDeviceShowsClosed) {
    struct Case {
        std::uint16_t count;                 // the model's images
        std::array<std::uint16_t, 3> types;  // images 2-4 on the device
        std::optional<int> opened;           // none: the "Prompt" box, nothing sent
    };
    const Case cases[] = {
        {4, {0, kOpen, 0}, 1},
        {4, {kOpen, kOpen, 0}, 3},
        {2, {kOpen, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        tag_QIVRange p = Profile(1);
        p.Range_WinCount = c.count;
        p.Splic_WinCount = 1;  // the splicing mode's limit is the status list's, not this button's
        rig.state.SetProfile(p);
        cfg::TQIV_para& device = qiv.GetQIV_para(0);
        device.Win2_Type = c.types[0], device.Win3_Type = c.types[1], device.Win4_Type = c.types[2];
        SetDevice(25, c.types[0]), SetDevice(31, c.types[1]), SetDevice(37, c.types[2]);
        qiv.GetQIV_filepara(0).Assign(device);
        Load();
        const std::size_t asked = prompter.asked().size();
        if (!c.opened) {
            EXPECT_FALSE(layout.NewImage());
            ASSERT_EQ(prompter.asked().size(), asked + 1);
            EXPECT_EQ(prompter.asked().back().text,
                      "Exceeding the maximum number of images supported by the current video processor!");
            continue;
        }
        ASSERT_TRUE(layout.NewImage());
        EXPECT_EQ(Finish(), cfg::seOK) << LastText();
        EXPECT_EQ(LastText().rfind(
                      "Open the image " + std::to_string(*c.opened + 1) + " of the video processor", 0),
                  0u)
            << LastText();
        EXPECT_EQ(Device(static_cast<std::uint8_t>(19 + 6 * *c.opened)) & kOpen, kOpen);
        EXPECT_EQ(prompter.asked().size(), asked);
    }
}

TEST_F(QIVImageLayoutTest, OpeningAnImageBeyondTheSplicingModesLimitIsRefused) {
    tag_QIVRange p = Profile(1);
    p.Splic_WinCount = 2;
    rig.state.SetProfile(p);
    Load();
    EXPECT_FALSE(layout.ChooseStatus(2, 1));
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(
        prompter.asked()[0].text,
        "In the current splicing mode, only 2 images are supported.If you need to open the image, please "
        "switch the splicing mode or close the other one.");
    EXPECT_EQ(worker.FinishedCount(), 0u);
    // Image 2 is open already: it passes. Closing never checks.
    SetDevice(25, 0);
    ASSERT_TRUE(layout.ChooseStatus(1, 1));
    EXPECT_EQ(Finish(), cfg::seOK);
    EXPECT_EQ(Device(25), kOpen);
    ASSERT_TRUE(layout.ChooseStatus(1, 0));
    EXPECT_EQ(Finish(), cfg::seOK);
    EXPECT_EQ(LastText().rfind("Close the image 2 of the video processor", 0), 0u) << LastText();
    EXPECT_EQ(Device(25), 0);
    EXPECT_EQ(prompter.asked().size(), 1u);
}

TEST_F(QIVImageLayoutTest, EachListWritesItsRegisterWithItsSign) {
    struct Case {
        const char* name;
        std::uint16_t protocol;
        std::function<bool()> act;
        std::uint8_t index;  // the register
        std::uint16_t before;
        std::uint16_t after;  // what the device holds afterwards
        const char* text;     // the status text begins so
    };
    const Case cases[] = {
        {"static frame of image 3", 1, [&] { return layout.ChooseStatic(2, 1); }, 61, 0x0001, 0x0005,
         "Open the image 3 static frame of the video processor"},
        {"black screen of image 2", 3, [&] { return layout.ChooseOutput(1, 1); }, 28, kOpen, kOpen | 0x0100,
         "Set the image 2 output status of the video processor to Black screen"},
        {"no hot spare on protocol 3", 3, [&] { return layout.ChooseHotSpare(1, 0); }, 56, 3, 255,
         "Set the image 2 hotspare of the video processor to None"},
        {"hot spare HDMI1 of image 1", 1, [&] { return layout.ChooseHotSpare(0, 2); }, 57, 0, 2,
         "Set the image 1 hotspare of the video processor to HDMI1"},
        {"hot spare DP of image 1 on protocol 3", 3, [&] { return layout.ChooseHotSpare(0, 1); }, 55, 7, 0,
         "Set the image 1 hotspare of the video processor to DP"},
        {"source of image 2 on protocol 3", 3, [&] { return layout.SourceClicked(1, 3); }, 29, 0, 3,
         "Set the image 2 signal source of the video processor to DVI"},
        {"rotation of image 2", 2, [&] { return layout.RotationClicked(1, 3); }, 25, kOpen | 0x0100,
         kOpen | 0x0103,
         "Set the image 2 rotation type of the video processor to Horizontal and vertical image"},
        {"selected image 3 on protocol 3", 3,
         [&] {
             layout.Send_SelectedWindow(2);
             return true;
         },
         61, 0, 2, "Switch to Image 3"},
    };
    for (const Case& c : cases) {
        UseProtocol(c.protocol);
        cfg::TQIV_para& w = qiv.GetQIV_filepara(0);
        w.Win2_Type = w.Win3_Type = kOpen;
        qiv.GetQIV_para(0).Assign(w);
        Load();
        SetDevice(c.index, c.before);
        ASSERT_TRUE(c.act()) << c.name;
        EXPECT_EQ(Finish(), cfg::seOK) << c.name << ": " << LastText();
        EXPECT_EQ(Device(c.index), c.after) << c.name;
        EXPECT_EQ(LastText().rfind(c.text, 0), 0u) << c.name << ": " << LastText();
    }
    // What the working copy keeps: the hot spare as the source plus one, "None" as 0.
    EXPECT_EQ(qiv.GetQIV_filepara(0).Win2_HotSpare, 0);
    EXPECT_EQ(qiv.GetQIV_filepara(0).Win1_HotSpare, 1);
    EXPECT_EQ(qiv.GetQIV_filepara(0).Select_Window, 2);
}

TEST_F(QIVImageLayoutTest, CommandsOnImagesTheDeviceShowsClosedDoNothing) {
    qiv.GetQIV_para(0).Win3_Type = 0;
    layout.Send_SelectedWindow(2);
    layout.Window_Close(2);
    layout.Window_Close(0);  // image 1 stays open
    // Image 1 already covers the LED screen.
    layout.Window_Fullscreen(0);
    EXPECT_EQ(worker.FinishedCount(), 0u);
    EXPECT_TRUE(prompter.asked().empty());
    // Full screen applies to a closed image too.
    layout.Window_Fullscreen(2);
    EXPECT_EQ(Finish(), cfg::seOK) << LastText();
    EXPECT_EQ(qiv.GetQIV_filepara(0).Win3_W, 1920);
    // Protocols 1-3 offer every item of the menu's own table; a console that is off offers none.
    EXPECT_TRUE(layout.Offers(T::CloseImage, 1));
    EXPECT_TRUE(layout.Offers(T::Pattern8, 3));
    layout.Load({false, {}});
    EXPECT_FALSE(layout.Offers(T::SelectedImage, 0));
    EXPECT_FALSE(layout.SendAll());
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

// The rotation buttons go with the layout: while it is off (an image playing from USB) the image's
// source buttons stay and its rotation does not.
TEST_F(QIVImageLayoutTest, RotationFollowsTheLayoutNotTheSourceButtons) {
    EXPECT_TRUE(layout.view().images[1].rotationEnabled);
    EXPECT_FALSE(layout.view().images[2].rotationEnabled);  // closed
    layout.Load({false, {true, false, false, false}});
    EXPECT_TRUE(layout.view().images[0].sourcesEnabled);
    EXPECT_FALSE(layout.view().images[0].rotationEnabled);
    EXPECT_FALSE(layout.RotationClicked(0, 1));
}

// Enabling goes by the open bit alone: an open image that shows black (no signal shown) keeps its
// edits, lists and rotation; a closed one only its status list.
TEST_F(QIVImageLayoutTest, AnOpenImageShowingBlackIsEnabledLikeAnyOpenImage) {
    qiv.GetQIV_filepara(0).Win2_Type = kOpen | 0x0100;
    Load();
    const TQIVImageRowView& black = layout.view().images[1];
    EXPECT_EQ(black.output, 1);
    EXPECT_TRUE(black.enabled && black.outputEnabled && black.staticEnabled && black.rotationEnabled);
    const TQIVImageRowView& closed = layout.view().images[2];
    EXPECT_TRUE(closed.statusEnabled);
    EXPECT_FALSE(closed.enabled || closed.outputEnabled || closed.staticEnabled || closed.rotationEnabled);
}

// Generation 0 sizes its LED screen within the output resolution: an LED size outside the model's
// range leaves the images bounded by what the output allows; a valid one bounds them itself.
TEST(QIVImageLayoutGeneration0Test, TheOutputResolutionBoundsTheImagesUntilTheLedSizeIsValid) {
    constexpr std::uint16_t kGeneration0Type = 21330;  // LED 1024-3840 x 320-1920, images from 62 x 48
    testing::QIVConsoleSimRig sim{kGeneration0Type, 0};
    ASSERT_TRUE(sim.Connect()) << sim.console.view().statusText;
    TQIVImageLayoutPresenter layout({sim.console.dispatcher(), sim.qiv, sim.rig.state, {}, nullptr});
    cfg::TQIV_para& device = sim.DeviceRecord();
    cfg::TQIV_para& working = sim.WorkingCopy();
    struct Case {
        bool userMode;
        std::uint16_t order;
        std::uint16_t ledW, ledH;
        std::array<int, 4> image1Maxima;  // X, Y, W, H
    };
    const Case cases[] = {
        {true, 3, 800, 200, {1024 - 62, 768 - 48, 1024, 768}},     // user mode, 1024*768@60Hz
        {true, 8, 800, 200, {1920 - 62, 1080 - 48, 1920, 1080}},   // 1920*1080@60Hz
        {false, 3, 800, 200, {3840 - 62, 1920 - 48, 3840, 1920}},  // automatic: the model's LED maxima
        {true, 3, 1600, 900, {1600 - 62, 900 - 48, 1600, 900}},    // a valid LED size
    };
    for (const Case& c : cases) {
        device.ResoOut_Mode = working.ResoOut_Mode = c.userMode;
        device.ResoOut_Ord = working.ResoOut_Ord = c.order;
        working.LED_W = c.ledW, working.LED_H = c.ledH;
        layout.Load({true, {true, true, false, false}});
        EXPECT_EQ(layout.view().images[0].maxima, c.image1Maxima) << c.order << " " << c.ledW;
    }
    // An image dragged beyond the bound is held inside it.
    device.ResoOut_Ord = working.ResoOut_Ord = 3;
    working.LED_W = 800, working.LED_H = 200;
    layout.Load({true, {true, true, false, false}});
    const auto stored = layout.CanvasMoved(0, 0, 0, 2000, 1000);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)[2], 1024);
    EXPECT_EQ((*stored)[3], 768);
}

}  // namespace
}  // namespace kav::vp
