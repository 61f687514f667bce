// The resolution and 3D dialogs: their presenters headless (the resolution list, the pixel clock, the
// frame-rate limit, the 3D switch and delay), the writes through the worker to the simulator, and each
// dialog once on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

#include "config/model/common/testing/every_catalog.h"
#include "config/model/common/text_convert.h"
#include "config/model/edid/edid.h"
#include "config/windows/txcresolution/txc_resolution_form.h"
#include "config/windows/txcselect/tests/page_rig.h"

namespace kav::cfgwin {
namespace {

using testing::Devices;
using testing::PageRig;

constexpr uint16_t kSendCard = sim::kSimSendCardType;  // no 3D
constexpr uint16_t k3DCard = 2823;                     // "Support_3D" 1

// Runs the EDID calculation for a size, card version and wanted rate, and returns the rate it
// arrives at. A size counts as reachable when the result equals the wanted rate, so the tests need
// no rates written out by hand.
int Achieved(int w, int h, int versionSub, int rate) {
    cfg::TEdid edid(w, h, versionSub, rate);
    edid.Get_Edid();
    return edid.FP;
}

// The window stands in for the dialog that would receive WM_SEND_STATUS. The tests start from one
// card at 1920*1080 and 60 Hz with the lowest-clock version used here.
class ResolutionTest : public ::testing::Test {
  protected:
    ResolutionTest() : rig_(Devices({kSendCard}, 1)) {
        window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
            // Most tests set no hook, and calling an empty std::function would throw. The hook
            // runs before the count goes up, so reports_ > 0 means that the report has already
            // been handled.
            if (onReport) onReport(id);
            ++reports_;
            return win::LResult{0};
        });
        tx().TxcClear();
        auto card = std::make_unique<cfg::TTxc>();
        card->Control_Type = kSendCard;
        card->Version_Sub = 1;  // a pixel clock of at most 130 MHz
        card->DVI_Frame = 60;
        card->Resolution_W = 1920;
        card->Resolution_H = 1080;
        tx().AddTxc(std::move(card));
    }
    // A hook may refer to a presenter local to the test body, which is gone by now; clearing it
    // keeps a late report from reaching it.
    ~ResolutionTest() override { onReport = nullptr; }
    cfg::TTx& tx() { return *rig_.state.tx; }
    cfg::TTxc& card() { return tx().GetTxc(0); }

    PageRig rig_;
    win::MessageWindow window_;
    std::function<void(win::LParam)> onReport;
    int reports_ = 0;
};

TEST_F(ResolutionTest, TheListEndsAtTheLastSizeTheCardReachesAtTheRate) {
    TTxcResolutionPresenter presenter(rig_.state, *rig_.prompter, window_.handle());
    presenter.FormShow(tx());
    // A reference, so the checks after a change of rate see the updated view without fetching it
    // again.
    const TResolutionView& view = presenter.View();
    ASSERT_FALSE(view.resolutions.empty());
    EXPECT_EQ(view.resolutions.back(), "1920*1080");
    // Sixteen entries make 1920*1080 index 15, which the next test relies on.
    EXPECT_EQ(view.resolutions.size(), 16u);
    EXPECT_EQ(view.resolutions[static_cast<std::size_t>(view.resolution)], "1920*1080");
    EXPECT_EQ(view.frameRate, DviFrameRatePosition(60));
    // Confirms the reason for the end of the list: this card does not reach 1920*1200 at 60 Hz.
    EXPECT_EQ(Achieved(1920, 1200, 1, 60) == 60, false);

    // A lower rate offers more sizes; the chosen one stays chosen.
    presenter.cbb_DVIFrameChange(DviFrameRatePosition(30));
    // At 30 Hz the full list is expected, less one entry if 3840*1080 is still out of reach. The
    // expectation is calculated, so it follows the EDID code.
    EXPECT_EQ(view.resolutions.size(),
              kRecommendedResolutions.size() - (Achieved(3840, 1080, 1, 30) == 30 ? 0 : 1));
    EXPECT_EQ(view.resolutions[static_cast<std::size_t>(view.resolution)], "1920*1080");
}

TEST_F(ResolutionTest, ChoosingASizeShowsItsClockAlsoAfterSetup) {
    TTxcResolutionPresenter presenter(rig_.state, *rig_.prompter, window_.handle());
    presenter.FormShow(tx());
    presenter.cbb_ResolutionChange(0);  // 800*600
    EXPECT_TRUE(presenter.Changed());
    const std::string small = presenter.View().clock;
    // The clock is the size with its blanking times the rate: 856 * 616 * 60 = 31,637,760 Hz,
    // shown as 31.64. The card stores the unrounded figure in MHz, as checked after the setup.
    EXPECT_EQ(small, cfg::FormatFloatDot("0.00", (800 + 56) * (600 + 16) * 60 / 1e6));

    const auto before = rig_.state.worker->FinishedCount();
    ASSERT_TRUE(presenter.btn_SetupClick());
    // A setup makes the chosen size the stored one, so nothing is left to save when the dialog
    // closes.
    EXPECT_FALSE(presenter.Changed());
    EXPECT_EQ(card().Resolution_W, 800);
    EXPECT_EQ(card().Resolution_H, 600);
    EXPECT_FALSE(card().Resolution_Custom);
    EXPECT_DOUBLE_EQ(card().DVI_Clk, (800 + 56) * (600 + 16) * 60 / 1e6);
    EXPECT_EQ(rig_.state.link->SendType, cfg::SendType_Txc_EDID);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return rig_.state.worker->FinishedCount() > before; },
                                        std::chrono::seconds(60)));

    // The setup must not freeze the display: another choice afterwards still has to update the
    // clock.
    presenter.cbb_ResolutionChange(15);  // 1920*1080
    EXPECT_NE(presenter.View().clock, small);
}

TEST_F(ResolutionTest, ARateTheCardCannotReachIsRefusedWithTheSizeAndTheRate) {
    TTxcResolutionPresenter presenter(rig_.state, *rig_.prompter, window_.handle());
    presenter.FormShow(tx());
    presenter.radbtn_CustomClick();
    // 4096*2160 at 60 Hz needs over 530 MHz for the visible pixels alone, far above the 130 MHz of
    // this card version, so the refusal is certain.
    presenter.rzspnedt_Resolution_WChange(4096, 2160);
    EXPECT_TRUE(presenter.Changed());  // the card's rate is not reached
    // Counted just before the setup, so that an equal count afterwards shows that the refusal came
    // before any request.
    const auto requests = rig_.controller.RequestCount();
    EXPECT_FALSE(presenter.btn_SetupClick());
    // The message has to name the rate the card does reach, calculated here from the same size and
    // version.
    const int reached = Achieved(4096, 2160, 1, 60);
    ASSERT_EQ(rig_.prompter->asked().size(), 1u);
    EXPECT_EQ(rig_.prompter->asked()[0].text,
              "Send card in the current display mode ( 4096*2160 ), DVI frame rate "
              "maximum support " +
                  std::to_string(reached) + "HZ");
    EXPECT_EQ(rig_.prompter->asked()[0].icon, win::PromptIcon::Error);
    // Size and rate stay stored; nothing is sent.
    EXPECT_TRUE(card().Resolution_Custom);
    EXPECT_EQ(card().Resolution_W, 4096);
    EXPECT_EQ(card().DVI_Frame, 60);
    EXPECT_EQ(rig_.controller.RequestCount(), requests);
}

// The refusal is in the window's language.
TEST_F(ResolutionTest, TheRateRefusalIsInTheWindowLanguage) {
    // The text is the lookup key of the translation, so it has to match the presenter's message
    // character for character.
    constexpr const char* kRefusal =
        "Send card in the current display mode ( %d*%d ), DVI frame rate maximum support %dHZ";
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    const int reached = Achieved(4096, 2160, 1, 60);
    for (std::string_view code : {"fr", "pt", "vi"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        // The prompter is shared by all rounds and keeps its earlier questions, so each round
        // checks for exactly one more.
        const std::size_t before = rig_.prompter->asked().size();
        // Made after the language is switched, so every text the presenter looks up is already in
        // the new language.
        TTxcResolutionPresenter presenter(rig_.state, *rig_.prompter, window_.handle());
        presenter.FormShow(tx());
        presenter.radbtn_CustomClick();
        presenter.rzspnedt_Resolution_WChange(4096, 2160);
        EXPECT_FALSE(presenter.btn_SetupClick());
        const std::vector<win::PromptRequest> asked = rig_.prompter->asked();
        ASSERT_EQ(asked.size(), before + 1);
        std::string expected = win::_(kRefusal);
        // Each round replaces the first %d still left, giving width, height and rate in that
        // order; a translation therefore has to keep the three in the same order.
        for (int value : {4096, 2160, reached})
            expected.replace(expected.find("%d"), 2, std::to_string(value));
        EXPECT_EQ(asked.back().text, expected);
        EXPECT_EQ(asked.back().caption, win::_("Prompt"));
    }
    cfg::testing::ExpectEveryLanguageTranslates({kRefusal});
}

TEST_F(ResolutionTest, ThreeDFollowsTheCatalog) {
    // The card starts with 3D on at 120 Hz although its type has none. FormShow must correct the
    // card itself, not just hide the switch, and bring the rate back to 60.
    card().Enable_3D = true;
    card().DVI_Frame = 120;
    {
        TTxcResolutionPresenter presenter(rig_.state, *rig_.prompter, window_.handle());
        presenter.FormShow(tx());
        EXPECT_FALSE(presenter.View().show3D);
        EXPECT_FALSE(card().Enable_3D);
        EXPECT_EQ(card().DVI_Frame, 60);
    }
    // The same card goes on with a type that has 3D. The earlier presenter has left its scope, so
    // it no longer works on this card.
    card().Control_Type = k3DCard;
    TTxcResolutionPresenter presenter(rig_.state, *rig_.prompter, window_.handle());
    presenter.FormShow(tx());
    EXPECT_TRUE(presenter.View().show3D);
    EXPECT_TRUE(card().Support_3D);
    // The switch and the rate go together: turning 3D on sets 120 Hz, turning it off sets 60, and
    // the list position follows both times.
    presenter.chk_3DClick(true);
    EXPECT_TRUE(card().Enable_3D);
    EXPECT_EQ(card().DVI_Frame, 120);
    EXPECT_EQ(presenter.View().frameRate, DviFrameRatePosition(120));
    presenter.chk_3DClick(false);
    EXPECT_EQ(card().DVI_Frame, 60);
    EXPECT_EQ(presenter.View().frameRate, DviFrameRatePosition(60));
}

// No setup is made here; FormDestroy alone has to store the size that was chosen but not yet
// applied.
TEST_F(ResolutionTest, AChangedSizeIsStoredWhenTheDialogGoes) {
    {
        TTxcResolutionPresenter presenter(rig_.state, *rig_.prompter, window_.handle());
        presenter.FormShow(tx());
        presenter.cbb_ResolutionChange(1);  // 1024*768
        presenter.FormDestroy();
    }
    EXPECT_EQ(card().Resolution_W, 1024);
    EXPECT_EQ(card().Resolution_H, 768);
    // The first port takes the full new width, so storing a size also replaces the port areas and
    // not just the resolution.
    EXPECT_EQ(card().Port1_W, 1024);  // the ports laid out again
}

TEST_F(ResolutionTest, ThreeDDelayAndSetup) {
    T3DSettingPresenter presenter(rig_.state, window_.handle());
    // 1 means that the right eye comes first; the setup below stores 0 after SetRightFirst(false).
    card().Signal_3D = 1;
    card().DelayTime_3D = 40;
    presenter.FormShow(card());
    EXPECT_TRUE(presenter.View().rightFirst);
    EXPECT_EQ(presenter.View().delay, 40);
    // Leaving the field brings 1234 to 1230, a multiple of ten, and the text shows it divided by
    // 1000. A change while typing only applies the limits: 30000 becomes k3DDelayMax and -4
    // becomes 0.
    EXPECT_EQ(presenter.spedt_DelayTimeExit(1234), 1230);
    EXPECT_EQ(presenter.View().delayMs, "= 1.230 ms");
    EXPECT_EQ(presenter.spedt_DelayTimeChange(30000), k3DDelayMax);
    EXPECT_EQ(presenter.spedt_DelayTimeChange(-4), 0);
    // Enters the delay again after the limit trials, so that the setup has 1230 to store.
    presenter.spedt_DelayTimeExit(1234);
    presenter.SetRightFirst(false);
    // Passes the report from the fixture's window to the presenter, as the dialog's own window
    // would. It has to be in place before the setup, or the report could arrive unhandled.
    onReport = [&](win::LParam id) { presenter.OnSendStatus(id); };
    const auto before = rig_.state.worker->FinishedCount();
    ASSERT_TRUE(presenter.btn_SetupClick());
    // The setup of the 3D dialog also switches 3D on for the card.
    EXPECT_TRUE(card().Enable_3D);
    EXPECT_EQ(card().Signal_3D, 0);
    EXPECT_EQ(card().DelayTime_3D, 1230);
    EXPECT_EQ(rig_.state.link->SendType, cfg::SendType_Txc_3D);
    // The worker's count and the report are separate events, so both are awaited; a finished job
    // does not yet mean that the window has handled its message.
    ASSERT_TRUE(
        kav::testing::PumpUntil([&] { return rig_.state.worker->FinishedCount() > before && reports_ > 0; },
                                std::chrono::seconds(30)));
    kav::testing::PumpPending();
    EXPECT_FALSE(presenter.View().status.empty());
    // Keep would leave the colour as it was, so a real report has to choose another one.
    EXPECT_NE(presenter.View().statusColour, TStatusColor::Keep);
}

// The dialog is narrow: after "Setup" its status bar still shows the whole report, success or failure
// ("The resolution of the set to send card ..."), not a cut that hides its end.
TEST_F(ResolutionTest, TheSetupReportIsShownWhole) {
    Tfm_TxcResolution dialog(rig_.state, *rig_.prompter, tx());
    dialog.show();
    // Choosing the first entry changes the size from 1920*1080, as a user would before pressing
    // the button.
    dialog.cbb_Resolution->setCurrentIndex(0);
    const auto before = rig_.state.worker->FinishedCount();
    dialog.btn_Setup->click();
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return rig_.state.worker->FinishedCount() > before; },
                                        std::chrono::seconds(30)));
    // The job may count as finished while its report is still queued for the dialog, so pending
    // messages are handled before the status bar is read.
    kav::testing::PumpPending();
    const QString shown = dialog.statbr_Status->currentMessage();
    // Only the common beginning is checked, so the test holds for a success as well as a failure.
    ASSERT_TRUE(shown.startsWith("The resolution of the set to send card")) << shown.toStdString();
    // Compares the bar with the width of the text in the bar's own font. The message string is
    // complete even when the display cuts it, so comparing strings would not show a cut.
    EXPECT_GE(dialog.statbr_Status->width(), dialog.statbr_Status->fontMetrics().horizontalAdvance(shown))
        << shown.toStdString();
}

TEST_F(ResolutionTest, DialogsOpen) {
    // A type with 3D is needed here: for the fixture's card, opening the dialog would switch 3D
    // off and return the rate to 60.
    card().Control_Type = k3DCard;
    card().Enable_3D = true;
    card().DVI_Frame = 120;
    Tfm_TxcResolution dialog(rig_.state, *rig_.prompter, tx());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Send card configuration");
    EXPECT_EQ(dialog.cbb_DVIFrame->count(), 7);
    EXPECT_EQ(dialog.cbb_DVIFrame->currentText(), "120");
    EXPECT_TRUE(dialog.chk_3D->isVisible());
    EXPECT_TRUE(dialog.chk_3D->isChecked());
    EXPECT_TRUE(dialog.btn_3D->isEnabled());
    // The card's size comes from the list, so the list is enabled and the custom width is not.
    EXPECT_TRUE(dialog.cbb_Resolution->isEnabled());
    EXPECT_FALSE(dialog.rzspnedt_Resolution_W->isEnabled());
    // A real click runs the whole path from the check box through the presenter and back: the rate
    // drops from 120 to 60 and the 3D settings button is disabled.
    dialog.chk_3D->click();
    EXPECT_EQ(dialog.cbb_DVIFrame->currentText(), "60");
    EXPECT_FALSE(dialog.btn_3D->isEnabled());
    dialog.cbb_Resolution->setCurrentIndex(0);
    EXPECT_FALSE(dialog.lbl_Clk->text().isEmpty());

    Tfm_3DSetting threeD(rig_.state, card());
    threeD.show();
    EXPECT_EQ(threeD.windowTitle(), "3D setting");
    // Setting the value is a change without leaving the field, so the text shows 1.234 and not yet
    // the 1.230 that leaving it would give.
    threeD.spedt_DelayTime->setValue(1234);
    EXPECT_EQ(threeD.lbl_DelayTime_ms->text(), "= 1.234 ms");
}

}  // namespace
}  // namespace kav::cfgwin
