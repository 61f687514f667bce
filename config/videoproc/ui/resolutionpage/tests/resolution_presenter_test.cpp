// The resolution page of generation-0 models: the limits a custom size is held to, and, against the
// simulated device, the output and input resolutions written, read back and shown, and the failures
// that end with a result and a message.
#include "config/videoproc/ui/resolutionpage/resolution_presenter.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/videoproc/ui/console/testing/qiv_console_sim_rig.h"

namespace kav::vp {
namespace {

using Port = TQIVResolutionPort;
using Edit = TQIVResolutionEdit;

constexpr std::uint16_t kGeneration0Type = 21330;  // generation 0 in the built-in catalog
constexpr std::uint8_t kParameterAccess = 0xB0;
constexpr std::uint8_t kWrite = ToByte(QIVSubCommand::kWriteParameter);
constexpr std::uint8_t kOutputModeRegister = 17;
constexpr std::uint8_t kCustomResolutionRegister = 83;
constexpr std::uint8_t kLedScreenRegister = 69;

// A connected generation-0 console with the page over it.
class ResolutionPageSimTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(sim.Connect()) << sim.console.view().statusText; }

    testing::QIVConsoleSimRig sim{kGeneration0Type, 0};
    bool enabled = true;
    TQIVResolutionPresenter page{sim.Page([this] { return enabled; })};
};

TEST_F(ResolutionPageSimTest, ACustomOutputResolutionIsWrittenReadBackAndShown) {
    page.Load();
    ASSERT_TRUE(page.view().enabled);
    EXPECT_FALSE(page.view().groups[0].enabled);  // automatic matching: no choice to make
    // "User manual settings" writes the mode at once.
    ASSERT_TRUE(sim.RunRequest([&] { return page.ChooseOutputMode(true); }));
    const auto mode = sim.Sent(kParameterAccess, kWrite);
    ASSERT_EQ(mode.size(), 1u);
    EXPECT_EQ(mode.front().data, BuildWriteParameter(kWrite, kOutputModeRegister, 1));
    EXPECT_EQ(sim.console.view().statusText.rfind(
                  "Modify the output resolution mode of the video processor for user manual settings", 0),
              0u)
        << sim.console.view().statusText;
    EXPECT_FALSE(page.ChooseOutputMode(true));  // already so: nothing is written
    page.ChoosePreset(Port::Output, 0);         // "Custom"
    ASSERT_TRUE(page.view().groups[0].customEditable);
    page.EditLeft(Port::Output, Edit::Width, 1280);
    page.EditLeft(Port::Output, Edit::Height, 720);
    page.EditLeft(Port::Output, Edit::Rate, 50);
    EXPECT_EQ(sim.WorkingCopy().ResoOut_L, 1280);

    ASSERT_TRUE(sim.RunRequest([&] { return page.Send(Port::Output); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    // On the wire: the four-value write of the custom resolution.
    const auto custom = sim.Sent(kParameterAccess, kCustomResolutionRegister);
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0].data, BuildWordGroup(kCustomResolutionRegister, {1280, 720, 50, 0}));
    // Read back from the device into the console's record, and shown by the page.
    EXPECT_EQ(sim.DeviceRecord().ResoOut_L, 1280);
    EXPECT_EQ(sim.DeviceRecord().ResoOut_V, 720);
    EXPECT_EQ(sim.DeviceRecord().ResoOut_Freq, 50);
    EXPECT_TRUE(sim.DeviceRecord().ResoOut_Mode);
    page.Load();
    EXPECT_EQ(page.view().groups[0].width, 1280);
    EXPECT_EQ(page.view().groups[0].height, 720);
    EXPECT_EQ(page.view().groups[0].rate, 50);
    EXPECT_TRUE(page.view().userMode);
}

// A preset is announced by its order; the record's custom size goes along unchanged.
TEST_F(ResolutionPageSimTest, AnInputPresetIsAnnouncedByItsOrderAndReadBack) {
    sim.WorkingCopy().DVI1_EDID_W = 1280, sim.WorkingCopy().DVI1_EDID_H = 720;
    sim.WorkingCopy().DVI1_EDID_Freq = 50;
    page.Load();
    ASSERT_TRUE(page.view().groups[1].enabled);  // image 1 shows the DVI input
    page.ChoosePreset(Port::DviInput, 1);        // "1024*768@60Hz"
    EXPECT_FALSE(page.view().groups[1].customEditable);
    EXPECT_EQ(page.view().groups[1].width, 1280);
    ASSERT_TRUE(sim.RunRequest([&] { return page.Send(Port::DviInput); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    const auto edid = sim.Sent(0x86);
    ASSERT_EQ(edid.size(), 1u);
    EXPECT_EQ(edid[0].data, BuildCommand86(0x81, 3, 1280, 720, 50));
    EXPECT_TRUE(sim.Sent(kParameterAccess, kCustomResolutionRegister).empty());  // the output stays
    EXPECT_EQ(sim.DeviceRecord().ResoIn_DVI_Ord, 3);
    page.Load();
    EXPECT_EQ(page.view().groups[1].preset, 1);
    // The HDMI input is shown by no image: its group is off.
    EXPECT_FALSE(page.view().groups[2].enabled);
}

// A stored order the model's list lacks shows "Custom", and both records take its order.
TEST_F(ResolutionPageSimTest, AnOrderTheListLacksShowsCustom) {
    sim.DeviceRecord().ResoIn_DVI_Ord = sim.WorkingCopy().ResoIn_DVI_Ord = 0;
    sim.DeviceRecord().ResoOut_Ord = sim.WorkingCopy().ResoOut_Ord = 17;
    page.Load();
    EXPECT_EQ(page.view().groups[1].preset, 0);
    EXPECT_EQ(page.view().groups[0].preset, 0);
    EXPECT_TRUE(page.view().groups[1].customEditable);
    EXPECT_EQ(sim.DeviceRecord().ResoIn_DVI_Ord, 1);
    EXPECT_EQ(sim.WorkingCopy().ResoIn_DVI_Ord, 1);
    EXPECT_EQ(sim.DeviceRecord().ResoOut_Ord, 1);
}

TEST_F(ResolutionPageSimTest, TheLedScreenSizeIsWrittenReadBackAndShown) {
    page.Load();
    EXPECT_TRUE(page.view().groups[3].presets.empty());
    EXPECT_TRUE(page.view().groups[3].customEditable);
    page.EditLeft(Port::LedScreen, Edit::Height, 800);
    page.EditLeft(Port::LedScreen, Edit::Width, 1536);
    page.EditLeft(Port::LedScreen, Edit::Rate, 50);
    ASSERT_TRUE(sim.RunRequest([&] { return page.Send(Port::LedScreen); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    const auto writes = sim.Sent(kParameterAccess, kLedScreenRegister);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data, BuildWordGroup(kLedScreenRegister, {1536, 800, 50, 0}));
    EXPECT_EQ(sim.DeviceRecord().LED_W, 1536);
    EXPECT_EQ(sim.DeviceRecord().LED_H, 800);
    EXPECT_EQ(sim.DeviceRecord().LED_Freq, 50);
    page.Load();
    EXPECT_EQ(page.view().groups[3].width, 1536);
}

// A device that refuses or does not answer the write: the request ends failed, with its message.
TEST_F(ResolutionPageSimTest, ARefusingOrSilentDeviceEndsFailedWithAMessage) {
    int width = 1600;
    for (const auto& [name, reply] : testing::kRefusingOrSilent) {
        sim.Answer(kParameterAccess, kCustomResolutionRegister, reply);
        sim.WorkingCopy().ResoOut_Mode = true;
        page.ChoosePreset(Port::Output, 0);
        page.EditLeft(Port::Output, Edit::Width, width += 2);
        EXPECT_TRUE(sim.EndsFailedWithAMessage([&] { return page.Send(Port::Output); })) << name;
        EXPECT_NE(sim.DeviceParam(14), width) << name;
    }
}

TEST_F(ResolutionPageSimTest, NothingIsQueuedWhileThePageIsOffOrTheLinkBusy) {
    sim.WorkingCopy().ResoOut_Mode = true;
    enabled = false;
    EXPECT_FALSE(page.Send(Port::Output));
    enabled = true;
    ASSERT_TRUE(sim.rig.guard.HoldLink(sim.rig.link, cfg::ptNormal));
    EXPECT_FALSE(page.Send(Port::Output));
    sim.rig.guard.ReleaseLink(sim.rig.link);
}

// A generation-0 profile whose output runs from wMin x hMin to 3840 x 1920 at 24-60 Hz on a pixel
// clock of `clock` MHz with the blanking totals given.
tag_QIVRange OutputProfile(std::uint16_t clock, std::uint16_t hTotal, std::uint16_t vTotal,
                           std::uint16_t wMin, std::uint16_t hMin) {
    tag_QIVRange profile;
    profile.QIV_Protocol = 0;
    profile.Range_LED_W_Min = wMin, profile.Range_LED_W_Max = 3840;
    profile.Range_LED_H_Min = hMin, profile.Range_LED_H_Max = 1920;
    profile.Range_LED_Freq_Min = 24, profile.Range_LED_Freq_Max = 60;
    profile.Range_ResolutionFull = clock, profile.Range_LED_HTotal = hTotal,
    profile.Range_LED_VTotal = vTotal;
    return profile;
}

// The limits of a custom resolution, without a device.
TEST(ResolutionPageLimitsTest, CustomSizesAreHeldWithinTheModelsLimits) {
    testing::QIVSerialSimRig rig{1, false};
    TQIVDispatcher dispatcher(rig.guard, rig.link, nullptr, 0);
    cfg::Tqiv qiv;
    tag_QIVRange profile = OutputProfile(165, 160, 45, 1024, 320);
    profile.Reso_StandNum = 7;
    profile.Range_Win1_W_Min = 120, profile.Range_Win1_W_Max = 3840;
    profile.Range_Win1_H_Min = 68, profile.Range_Win1_H_Max = 1920;
    tag_QIVRangeEDID dvi;  // DVI and HDMI inputs
    dvi.EDID_Type = 6;
    dvi.EDID_W_Min = 1024, dvi.EDID_W_Max = 1920, dvi.EDID_H_Min = 768, dvi.EDID_H_Max = 1920;
    dvi.EDID_Freq_Min = 24, dvi.EDID_Freq_Max = 60, dvi.EDID_ResoFull = 165;
    dvi.EDID_HTotal = 160, dvi.EDID_VTotal = 45;
    profile.Range_EDID = {dvi};
    rig.state.SetProfile(profile);
    TQIVResolutionPresenter page({dispatcher, qiv, rig.state, {}, nullptr});

    struct Case {
        Port port;
        Edit edit;
        int typed;
        int width, height, rate;
    };
    // The record starts at 1920 x 1080 @ 60 for each case.
    const Case cases[] = {
        {Port::Output, Edit::Width, 5000, 3840, 642, 60},    // the pixel clock bounds the height at 3840
        {Port::Output, Edit::Width, 100, 1024, 1080, 60},    // below the minimum
        {Port::Output, Edit::Height, 2500, 1239, 1920, 60},  // the height's maximum, then the clock
        {Port::Output, Edit::Rate, 90, 1920, 1080, 60},      // above the rate range
        {Port::Output, Edit::Rate, 30, 1920, 1080, 30},
        {Port::DviInput, Edit::Width, 2560, 1920, 1080, 60},
        {Port::HdmiInput, Edit::Height, 100, 1920, 768, 60},
        {Port::DviInput, Edit::Rate, 10, 1920, 1080, 24},
        {Port::LedScreen, Edit::Width, 5000, 3840, 642, 60},  // the LED output's limits, as the output's
    };
    for (const Case& c : cases) {
        cfg::TQIV_para& w = qiv.GetQIV_filepara(0);
        w.ResoOut_L = w.DVI1_EDID_W = w.HDMI1_EDID_W = w.LED_W = 1920;
        w.ResoOut_V = w.DVI1_EDID_H = w.HDMI1_EDID_H = w.LED_H = 1080;
        w.ResoOut_Freq = w.DVI1_EDID_Freq = w.HDMI1_EDID_Freq = w.LED_Freq = 60;
        page.EditLeft(c.port, c.edit, c.typed);
        const TQIVResolutionGroup& g = page.view().groups[static_cast<std::size_t>(c.port)];
        EXPECT_EQ(g.width, c.width) << static_cast<int>(c.port) << " typed " << c.typed;
        EXPECT_EQ(g.height, c.height) << static_cast<int>(c.port) << " typed " << c.typed;
        EXPECT_EQ(g.rate, c.rate) << static_cast<int>(c.port) << " typed " << c.typed;
    }
    // A profile without its own presets: "Custom" and orders 3-8.
    EXPECT_EQ(page.view().groups[0].presets.size(), 7u);
    EXPECT_EQ(page.view().groups[0].presets[6], "1920*1080@60Hz");
    // Without a device shown the page is off.
    qiv.QIV_fileparasClear();
    page.Load();
    EXPECT_FALSE(page.view().enabled);
}

// The pixel clock bounds the other two values of the edit that was left, in whole increments.
TEST(ResolutionPageLimitsTest, TheEditLeftFirstBoundsTheOthersByThePixelClock) {
    testing::QIVSerialSimRig rig{1, false};
    TQIVDispatcher dispatcher(rig.guard, rig.link, nullptr, 0);
    cfg::Tqiv qiv;
    tag_QIVRange profile = OutputProfile(165, 56, 16, 120, 68);
    profile.Range_LED_W_Increment = profile.Range_LED_H_Increment = 2;
    rig.state.SetProfile(profile);
    TQIVResolutionPresenter page({dispatcher, qiv, rig.state, {}, nullptr});
    cfg::TQIV_para& w = qiv.GetQIV_filepara(0);
    w.ResoOut_L = 1920, w.ResoOut_V = 1080, w.ResoOut_Freq = 60;
    page.EditLeft(Port::Output, Edit::Width, 3840);
    // 165,000,000 / 3,896 / 60 - 16 = 689, rounded down to the increment.
    EXPECT_EQ(w.ResoOut_L, 3840);
    EXPECT_EQ(w.ResoOut_Freq, 60);
    EXPECT_EQ(w.ResoOut_V, 688);
    page.EditLeft(Port::Output, Edit::Width, 1921);
    EXPECT_EQ(w.ResoOut_L, 1920);
}

// "Custom" and rows past the standard ones ask first; a custom size beyond the clock is not sent.
TEST(ResolutionPageLimitsTest, NonStandardRowsAskAndCustomSizesAreCheckedAtSend) {
    testing::QIVSerialSimRig rig{1, false};
    TQIVDispatcher dispatcher(rig.guard, rig.link, nullptr, 0);
    win::ScriptedPrompter prompter;
    cfg::Tqiv qiv;
    tag_QIVRange profile = OutputProfile(165, 56, 16, 120, 68);
    profile.Reso_StandNum = 3;
    rig.state.SetProfile(profile);
    TQIVResolutionPresenter page({dispatcher, qiv, rig.state, {}, &prompter});
    cfg::TQIV_para& w = qiv.GetQIV_filepara(0);
    w.ResoOut_Mode = true;
    w.ResoOut_Ord = 3;
    page.ChoosePreset(Port::Output, 3);  // order 5, the last standard row: no question
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(w.ResoOut_Ord, 5);
    prompter.Queue(win::PromptResult::Cancel);
    page.ChoosePreset(Port::Output, 4);  // order 6: asked, cancelled
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].caption, "Prompt");
    EXPECT_EQ(w.ResoOut_Ord, 5);
    EXPECT_EQ(page.view().groups[0].preset, 3);
    prompter.Queue(win::PromptResult::Ok);
    page.ChoosePreset(Port::Output, 0);  // "Custom": asked, accepted
    EXPECT_EQ(prompter.asked().size(), 2u);
    EXPECT_EQ(w.ResoOut_Ord, 1);
    EXPECT_TRUE(page.view().groups[0].customEditable);
    // 3840 x 1920 at 60 Hz needs more than 165 MHz.
    w.ResoOut_L = 3840, w.ResoOut_V = 1920, w.ResoOut_Freq = 60;
    EXPECT_FALSE(page.Send(Port::Output));
    ASSERT_EQ(prompter.asked().size(), 3u);
    EXPECT_EQ(prompter.asked()[2].text, "Custom output resolution beyond the available conditions!");
}

}  // namespace
}  // namespace kav::vp
