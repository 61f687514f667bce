// The crop page against the simulated device: the limits the four edits are held to, the rectangle and
// the crop switch written, read back and shown on generations 1 and 3, and a refused write that ends
// with a result and a message.
#include "config/videoproc/ui/croppage/crop_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/videoproc/ui/console/testing/qiv_console_sim_rig.h"

namespace kav::vp {
namespace {

using E = TQIVCropEdit;

constexpr std::uint16_t kGeneration1Type = 21586;  // four images, sources DP1 .. VGA
constexpr std::uint16_t kGeneration3Type = 22354;
constexpr std::uint16_t kGeneration0Type = 21330;
constexpr std::uint8_t kParameterAccess = 0xB0;
constexpr std::uint8_t kWrite = ToByte(QIVSubCommand::kWriteParameter);
constexpr std::uint8_t kCropBlock = ToByte(QIVSubCommand::kCropBlock);
constexpr std::uint16_t kHdmi1 = 2;
// Generation 1-2 parameters: image 1's source, the size of its signal, the one crop rectangle.
constexpr std::uint8_t kImage1Source = 20, kImage1SignalW = 77, kImage1SignalH = 78;
constexpr std::uint8_t kCropX = 49, kCropSwitch = 47;

class CropPageGeneration1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // Image 1 shows HDMI1 with a 1920 x 1080 signal, which the device crops.
        sim.SetDeviceParam(kImage1Source, kHdmi1);
        sim.SetDeviceParam(kImage1SignalW, 1920);
        sim.SetDeviceParam(kImage1SignalH, 1080);
        sim.SetDeviceParam(kCropSwitch, 1u << kHdmi1);
        ASSERT_TRUE(sim.Connect()) << sim.console.view().statusText;
        page.Load();
        ASSERT_TRUE(page.view().enabled);
        ASSERT_TRUE(page.view().cropAvailable);
        ASSERT_TRUE(page.view().rectangleEnabled);
    }

    testing::QIVConsoleSimRig sim{kGeneration1Type, 1};
    TQIVCropPresenter page{sim.Page()};
};

TEST_F(CropPageGeneration1Test, ThePageShowsTheSelectedImagesInputAndItsLimits) {
    EXPECT_EQ(page.view().imageCount, 4);
    EXPECT_EQ(page.view().pressedImage, 0);
    EXPECT_EQ(page.view().sourceName, "HDMI1");
    EXPECT_EQ(page.selectedSource(), kHdmi1);
    EXPECT_EQ(page.view().editMaxima, (std::array<int, 4>{1920, 1080, 1920 - 128, 1080 - 128}));
}

// Whichever edit is left last, the rectangle stays inside the input's 1920 x 1080 and above the
// model's 128 x 128 minimum.
TEST_F(CropPageGeneration1Test, EditsLeftAreHeldInsideTheInput) {
    struct Case {
        E edit;
        int typed;
        std::array<int, 4> whxy;
    };
    // Each case starts from 640 x 480 at 0, 0.
    const Case cases[] = {
        {E::Width, 5000, {1920, 480, 0, 0}},  {E::Width, 10, {128, 480, 0, 0}},
        {E::X, 1900, {128, 480, 1792, 0}},    {E::X, 1500, {420, 480, 1500, 0}},
        {E::Height, 2000, {640, 1080, 0, 0}}, {E::Y, 900, {640, 180, 0, 900}},
    };
    for (const Case& c : cases) {
        cfg::TQIV_para& w = sim.WorkingCopy();
        w.Cut_W = 640, w.Cut_H = 480, w.Cut_X = 0, w.Cut_Y = 0;
        page.Load();
        page.EditLeft(c.edit, c.typed);
        EXPECT_EQ(page.view().edits, c.whxy) << static_cast<int>(c.edit) << " typed " << c.typed;
        EXPECT_EQ(w.Cut_W, c.whxy[0]);
        EXPECT_EQ(w.Cut_X, c.whxy[2]);
    }
}

TEST_F(CropPageGeneration1Test, TheRectangleAndTheSwitchAreWrittenReadBackAndShown) {
    page.EditLeft(E::Width, 800);
    page.EditLeft(E::Height, 600);
    page.EditLeft(E::X, 100);
    page.EditLeft(E::Y, 50);
    ASSERT_TRUE(sim.RunRequest([&] { return page.Send(); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    const auto blocks = sim.Sent(kParameterAccess, kCropBlock);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].data, BuildNumberedWords(kCropBlock, kHdmi1, {800, 600, 100, 50}));
    EXPECT_EQ(sim.DeviceParam(kCropX), 100);
    EXPECT_EQ(sim.DeviceRecord().Cut_W, 800);  // read back
    EXPECT_EQ(sim.DeviceRecord().Cut_Y, 50);
    page.Load();
    EXPECT_EQ(page.view().edits, (std::array<int, 4>{800, 600, 100, 50}));

    // Closing the input's crop clears its bit; the rectangle is then not set until it opens again.
    ASSERT_TRUE(sim.RunRequest([&] { return page.ChooseStatus(0); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    EXPECT_EQ(sim.Sent(kParameterAccess, kWrite).back().data, BuildWriteParameter(kWrite, kCropSwitch, 0));
    EXPECT_EQ(sim.console.view().statusText.rfind("Close the crop status of the HDMI1 signal source", 0), 0u)
        << sim.console.view().statusText;
    page.Load();
    EXPECT_EQ(page.view().status, 0);
    EXPECT_FALSE(page.view().rectangleEnabled);
    EXPECT_FALSE(page.Send());

    ASSERT_TRUE(sim.RunRequest([&] { return page.ChooseStatus(1); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    const auto writes = sim.Sent(kParameterAccess, kWrite);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().data, BuildWriteParameter(kWrite, kCropSwitch, 1u << kHdmi1));
    EXPECT_EQ(sim.DeviceParam(kCropSwitch), 1u << kHdmi1);
    EXPECT_EQ(sim.console.view().statusText.rfind("Open the crop status of the HDMI1 signal source", 0), 0u)
        << sim.console.view().statusText;
    page.Load();
    EXPECT_EQ(page.view().status, 1);
    EXPECT_TRUE(page.view().rectangleEnabled);
}

// An image button makes that image the device's selected one; an image the device shows closed
// cannot be chosen.
TEST_F(CropPageGeneration1Test, AnImageButtonSelectsTheImageOnTheDevice) {
    constexpr std::uint8_t kSelectedImage = 62, kImage2Type = 25;
    sim.SetDeviceParam(kImage2Type, 0x0800);
    sim.DeviceRecord().Win2_Type = 0x0800;
    sim.DeviceRecord().Win3_Type = 0;
    page.Load();
    EXPECT_EQ(page.view().imageEnabled, (std::array<bool, 4>{true, true, false, false}));
    ASSERT_TRUE(sim.RunRequest([&] { return page.ChooseImage(1); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    EXPECT_EQ(sim.Sent(kParameterAccess, kWrite).back().data, BuildWriteParameter(kWrite, kSelectedImage, 1));
    EXPECT_EQ(sim.DeviceParam(kSelectedImage), 1);
    EXPECT_EQ(sim.console.view().statusText.rfind("Switch to Image 2", 0), 0u)
        << sim.console.view().statusText;
    EXPECT_FALSE(page.ChooseImage(2));
}

TEST_F(CropPageGeneration1Test, ARefusedRectangleEndsFailedWithAMessage) {
    sim.Answer(kParameterAccess, kCropBlock, std::vector<std::uint8_t>{1});
    page.EditLeft(E::Width, 700);
    EXPECT_TRUE(sim.EndsFailedWithAMessage([&] { return page.Send(); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seqivSetupErr);
    EXPECT_NE(sim.DeviceRecord().Cut_W, 700);
}

// Generation 3 keeps a rectangle per input: the source list chooses it, and only its parameters are
// written.
TEST(CropPageGeneration3Test, AChosenInputsRectangleIsWrittenAndReadBack) {
    constexpr std::uint8_t kCropSwitch3 = 127;
    testing::QIVConsoleSimRig sim{kGeneration3Type, 3};
    sim.SetDeviceParam(kCropSwitch3, 1u << kHdmi1);
    ASSERT_TRUE(sim.Connect()) << sim.console.view().statusText;
    TQIVCropPresenter page{sim.Page()};
    page.Load();
    const auto& sources = page.view().sources;
    const auto hdmi1 = std::find(sources.begin(), sources.end(), "HDMI1");
    ASSERT_NE(hdmi1, sources.end());
    page.ChooseSource(static_cast<int>(hdmi1 - sources.begin()));
    EXPECT_EQ(page.selectedSource(), kHdmi1);
    page.EditLeft(E::Width, 1000);
    page.EditLeft(E::X, 30);
    EXPECT_EQ(sim.WorkingCopy().HDMI1_Cut_W, 1000);
    EXPECT_EQ(sim.WorkingCopy().Cut_W, sim.DeviceRecord().Cut_W);  // the one rectangle is not this one
    ASSERT_TRUE(sim.RunRequest([&] { return page.Send(); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    // Generation 3: X, Y, W, H of source s from parameter 128 + 6 s.
    const std::uint8_t first = 128 + 6 * kHdmi1;
    EXPECT_EQ(sim.DeviceParam(first), 30);
    EXPECT_EQ(sim.DeviceParam(first + 2), 1000);
    EXPECT_EQ(sim.DeviceRecord().HDMI1_Cut_W, 1000);
    EXPECT_EQ(sim.DeviceRecord().HDMI1_Cut_X, 30);
    page.Load();
    EXPECT_EQ(page.view().edits[0], 1000);
}

// Generation 0: one rectangle over image 1's input; the switch is its own parameter, the rectangle
// goes with the crop group of the parameter setup.
TEST(CropPageGeneration0Test, TheSwitchAndTheRectangleAreWrittenAndReadBack) {
    constexpr std::uint8_t kSwitch0 = 23, kRectangle0 = 82, kCropW0 = 26;
    testing::QIVConsoleSimRig sim{kGeneration0Type, 0};
    ASSERT_TRUE(sim.Connect()) << sim.console.view().statusText;
    TQIVCropPresenter page{sim.Page()};
    page.Load();
    ASSERT_TRUE(page.view().cropAvailable);
    EXPECT_EQ(page.view().sourceName, "DVI");  // image 1's input, code 0
    EXPECT_EQ(page.view().imageCount, 0);
    EXPECT_FALSE(page.view().rectangleEnabled);  // the device does not crop yet

    ASSERT_TRUE(sim.RunRequest([&] { return page.ChooseStatus(1); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    EXPECT_EQ(sim.Sent(kParameterAccess, kWrite).back().data, BuildWriteParameter(kWrite, kSwitch0, 1));
    EXPECT_EQ(sim.DeviceRecord().Cut_Switch, 1);
    page.Load();
    ASSERT_TRUE(page.view().rectangleEnabled);

    page.EditLeft(E::Width, 1000);
    page.EditLeft(E::Height, 500);
    ASSERT_TRUE(sim.RunRequest([&] { return page.Send(); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    const auto rectangles = sim.Sent(kParameterAccess, kRectangle0);
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0].data, BuildWordGroup(kRectangle0, {1000, 500, 0, 0}));
    EXPECT_EQ(sim.DeviceParam(kCropW0), 1000);
    EXPECT_EQ(sim.DeviceRecord().Cut_H, 500);
    page.Load();
    EXPECT_EQ(page.view().edits[0], 1000);
}

// Generation 0 bounds the rectangle by image 1's measured input; without a signal, by the LED screen
// its output resolution allows (the model's LED maxima in automatic output mode).
TEST(CropPageGeneration0Test, TheLimitsAreTheInputOrWhatTheOutputAllows) {
    constexpr std::uint8_t kImage1SignalW0 = 55, kImage1SignalH0 = 56, kSwitch0 = 23;
    constexpr int kCutWMin = 62, kCutHMin = 48;  // the model's smallest crop
    testing::QIVConsoleSimRig sim{kGeneration0Type, 0};
    sim.SetDeviceParam(kImage1SignalW0, 1280);
    sim.SetDeviceParam(kImage1SignalH0, 720);
    sim.SetDeviceParam(kSwitch0, 1);
    ASSERT_TRUE(sim.Connect()) << sim.console.view().statusText;
    TQIVCropPresenter page{sim.Page()};
    cfg::TQIV_para& device = sim.DeviceRecord();
    struct Case {
        std::uint16_t signalW;
        bool userMode;
        std::uint16_t order, customW, customH;
        int width, height;
    };
    const Case cases[] = {
        {1280, true, 3, 0, 0, 1280, 720},      // the input's own size
        {0, true, 3, 0, 0, 1024, 768},         // no signal: the 1024*768@60Hz output
        {0, false, 3, 0, 0, 3840, 1920},       // automatic output: the model's LED maxima
        {0, true, 1, 1920, 1300, 1920, 1276},  // a custom output, its height held to the pixel clock
        {0, true, 1, 1920, 0, 1920, 1276},     // an incomplete custom output keeps the bound in force
    };
    for (const Case& c : cases) {
        device.Win1_Source_W = c.signalW;
        device.ResoOut_Mode = c.userMode;
        device.ResoOut_Ord = c.order;
        device.ResoOut_L = c.customW, device.ResoOut_V = c.customH, device.ResoOut_Freq = 60;
        page.Load();
        EXPECT_EQ(page.view().editMaxima,
                  (std::array<int, 4>{c.width, c.height, c.width - kCutWMin, c.height - kCutHMin}))
            << c.signalW << " " << c.order;
    }
    // The edits are held inside that bound.
    ASSERT_TRUE(page.view().rectangleEnabled);
    page.EditLeft(E::Width, 5000);
    EXPECT_EQ(page.view().edits[0], 1920);
    EXPECT_EQ(sim.WorkingCopy().Cut_W, 1920);
}

}  // namespace
}  // namespace kav::vp
