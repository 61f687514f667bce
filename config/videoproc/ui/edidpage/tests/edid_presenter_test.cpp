// The EDID page against the simulated device: the limits of the chosen input's edits, its EDID written,
// read back from the device and shown, and a refusing or silent device that ends with a result and a
// message.
#include "config/videoproc/ui/edidpage/edid_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/videoproc/ui/console/testing/qiv_console_sim_rig.h"

namespace kav::vp {
namespace {

using E = TQIVEdidEdit;

constexpr std::uint16_t kGeneration1Type = 21586;
constexpr std::uint16_t kGeneration3Type = 22354;
constexpr std::uint8_t kParameterAccess = 0xB0;
constexpr std::uint8_t kEdidBlock = ToByte(QIVSubCommand::kEdidBlock);

int IndexOf(const TQIVEdidView& view, const std::string& name) {
    const auto it = std::find(view.sources.begin(), view.sources.end(), name);
    return it == view.sources.end() ? -1 : static_cast<int>(it - view.sources.begin());
}

class EdidPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.Connect()) << sim.console.view().statusText;
        page.Load();
        ASSERT_TRUE(page.view().enabled);
        hdmi1 = IndexOf(page.view(), "HDMI1");
        ASSERT_GE(hdmi1, 0);
        page.ChooseSource(hdmi1);
    }

    testing::QIVConsoleSimRig sim{kGeneration1Type, 1};
    TQIVEdidPresenter page{sim.Page()};
    int hdmi1 = -1;
};

TEST_F(EdidPageTest, TheInputsWithEdidAreListedWithTheirLimits) {
    EXPECT_EQ(page.view().sources,
              (std::vector<std::string>{"DP1", "DP2", "HDMI1", "HDMI2", "DVI1", "DVI2"}));  // not VGA
    EXPECT_EQ(page.chosenInput(), 2);
    // HDMI and DVI inputs of the model: 640..3840 x 480..2160 at 30..60 Hz.
    EXPECT_EQ(page.view().ranges, (TQIVEdidRanges{640, 3840, 480, 2160, 30, 60}));
}

// Widths and heights take the frame rate of their band; the pixel clock bounds the other dimension.
TEST_F(EdidPageTest, EditsLeftAreHeldWithinTheInputKindsLimits) {
    struct Case {
        const char* input;
        E edit;
        int typed;
        int width, height, rate;
    };
    // Each case starts from 1920 x 1080 @ 60.
    const Case cases[] = {
        {"HDMI1", E::Width, 5000, 3840, 1080, 30},  // the 4K band runs at 30 Hz
        {"HDMI1", E::Height, 100, 1920, 480, 60},  {"DVI2", E::Width, 2560, 2560, 1080, 60},
        {"DP1", E::Width, 5000, 4096, 1080, 60},  // DisplayPort has its own group
        {"HDMI2", E::Rate, 90, 1920, 1080, 60},    {"HDMI2", E::Rate, 20, 1920, 1080, 30},
    };
    for (const Case& c : cases) {
        cfg::TQIV_para& w = sim.WorkingCopy();
        for (QIVEdidInput input : kQIVEdidInputs)
            StoreEdid(w, input, {1920, 1080, 60});
        page.ChooseSource(IndexOf(page.view(), c.input));
        page.EditLeft(c.edit, c.typed);
        EXPECT_EQ(page.view().width, c.width) << c.input << " typed " << c.typed;
        EXPECT_EQ(page.view().height, c.height) << c.input << " typed " << c.typed;
        EXPECT_EQ(page.view().rate, c.rate) << c.input << " typed " << c.typed;
    }
    // A typed rate is only shown: the working copy takes the rate of the next width or height clamp.
    EXPECT_EQ(sim.WorkingCopy().HDMI2_EDID_Freq, 60);
    page.EditLeft(E::Width, 1280);
    EXPECT_EQ(page.view().rate, 60);
    EXPECT_EQ(sim.WorkingCopy().HDMI2_EDID_Freq, 60);
}

TEST_F(EdidPageTest, TheEdidIsWrittenReadBackAndShown) {
    page.EditLeft(E::Height, 1080);
    page.EditLeft(E::Width, 3840);
    ASSERT_EQ(page.view().rate, 30);
    ASSERT_TRUE(sim.RunRequest([&] { return page.Send(); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    EXPECT_EQ(sim.console.view().statusText.rfind("Modify the EDID parameters of HDMI1", 0), 0u)
        << sim.console.view().statusText;
    const auto blocks = sim.Sent(kParameterAccess, kEdidBlock);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].data, BuildWordGroup(kEdidBlock, {2, 3840, 1080, 30}));
    // The device's EDID flash read back into the console's record, and shown.
    EXPECT_EQ(sim.DeviceRecord().HDMI1_EDID_W, 3840);
    EXPECT_EQ(sim.DeviceRecord().HDMI1_EDID_Freq, 30);
    EXPECT_TRUE(sim.WorkingCopy() == sim.DeviceRecord());  // the working copy follows the device
    page.Load();
    EXPECT_EQ(page.view().width, 3840);
    EXPECT_EQ(page.view().rate, 30);
}

TEST_F(EdidPageTest, ARefusingOrSilentDeviceEndsFailedWithAMessage) {
    for (const auto& [name, reply] : testing::kRefusingOrSilent) {
        sim.Answer(kParameterAccess, kEdidBlock, reply);
        page.EditLeft(E::Height, 720);
        EXPECT_TRUE(sim.EndsFailedWithAMessage([&] { return page.Send(); })) << name;
        EXPECT_NE(sim.DeviceRecord().HDMI1_EDID_H, 720) << name;
    }
}

// Each input's own sheet clamps by its connector kind, stores into that input only and sends it with
// the input's number.
TEST_F(EdidPageTest, AnInputsOwnSheetSetsAndSendsThatInput) {
    std::vector<std::string> captions;
    for (const TQIVEdidInputView& sheet : page.view().inputSheets)
        captions.push_back(sheet.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"DP1", "DP2", "HDMI1", "HDMI2", "DVI1", "DVI2"}));
    ASSERT_TRUE(page.view().inputSheetsEnabled);
    const auto sheetOf = [&](QIVEdidInput input) {
        return *std::ranges::find(page.view().inputSheets, input, &TQIVEdidInputView::input);
    };
    EXPECT_EQ(sheetOf(QIVEdidInput::DP2).ranges, (TQIVEdidRanges{640, 4096, 480, 2160, 60, 60}));
    EXPECT_EQ(sheetOf(QIVEdidInput::DVI2).ranges, (TQIVEdidRanges{640, 3840, 480, 2160, 30, 60}));

    cfg::TQIV_para& w = sim.WorkingCopy();
    for (QIVEdidInput input : kQIVEdidInputs)
        StoreEdid(w, input, {1920, 1080, 60});
    page.Load();
    page.InputEditLeft(QIVEdidInput::DVI2, E::Rate, 50);  // shown only until the next clamp
    EXPECT_EQ(sheetOf(QIVEdidInput::DVI2).rate, 50);
    page.InputEditLeft(QIVEdidInput::DVI2, E::Width, 5000);
    EXPECT_EQ(sheetOf(QIVEdidInput::DVI2).width, 3840);
    EXPECT_EQ(sheetOf(QIVEdidInput::DVI2).rate, 30);  // the 4K band
    EXPECT_EQ(StoredEdid(w, QIVEdidInput::DVI2), (TQIVEdidEntry{3840, 1080, 30}));
    EXPECT_EQ(StoredEdid(w, QIVEdidInput::DVI1), (TQIVEdidEntry{1920, 1080, 60}));
    page.InputEditLeft(QIVEdidInput::DP1, E::Height, 100);
    EXPECT_EQ(StoredEdid(w, QIVEdidInput::DP1), (TQIVEdidEntry{1920, 480, 60}));

    ASSERT_TRUE(sim.RunRequest([&] { return page.SendInput(QIVEdidInput::DVI2); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    EXPECT_EQ(
        sim.console.view().statusText.rfind("Modify the DVI2 EDID parameters of the video processor", 0), 0u)
        << sim.console.view().statusText;
    const auto blocks = sim.Sent(kParameterAccess, kEdidBlock);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].data, BuildWordGroup(kEdidBlock, {5, 3840, 1080, 30}));
    EXPECT_EQ(sim.DeviceRecord().DVI2_EDID_W, 3840);
    page.Load();
    EXPECT_EQ(sheetOf(QIVEdidInput::DVI2).width, 3840);

    sim.Answer(kParameterAccess, kEdidBlock, std::vector<std::uint8_t>{1});
    page.InputEditLeft(QIVEdidInput::HDMI2, E::Width, 1280);
    EXPECT_TRUE(sim.EndsFailedWithAMessage([&] { return page.SendInput(QIVEdidInput::HDMI2); }));
    EXPECT_NE(sim.DeviceRecord().HDMI2_EDID_W, 1280);
}

// Generation 3 keeps the EDID among its parameters: only the input's three values are written.
TEST(EdidPageGeneration3Test, TheInputsValuesAreWrittenAsParameters) {
    testing::QIVConsoleSimRig sim{kGeneration3Type, 3};
    ASSERT_TRUE(sim.Connect()) << sim.console.view().statusText;
    TQIVEdidPresenter page{sim.Page()};
    page.Load();
    const int dvi = IndexOf(page.view(), "DVI");
    ASSERT_GE(dvi, 0);
    page.ChooseSource(dvi);
    page.EditLeft(E::Width, 1280);
    page.EditLeft(E::Height, 720);
    ASSERT_TRUE(sim.RunRequest([&] { return page.Send(); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    // Generation 3: W, H, rate of input t from parameter 170 + 3 t; the DVI input is code 4.
    EXPECT_EQ(sim.DeviceParam(170 + 3 * 4), 1280);
    EXPECT_EQ(sim.DeviceParam(170 + 3 * 4 + 1), 720);
    EXPECT_EQ(sim.DeviceRecord().DVI1_EDID_W, 1280);
    page.Load();
    EXPECT_EQ(page.view().height, 720);
    // The inputs' own sheets belong to generations 1 and 2.
    EXPECT_TRUE(page.view().inputSheets.empty());
    EXPECT_FALSE(page.SendInput(QIVEdidInput::DVI1));
}

}  // namespace
}  // namespace kav::vp
