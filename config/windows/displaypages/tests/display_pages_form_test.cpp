// The display-parameter pages opened as a user opens them, in a small stand-in for the
// parameter-setting window on a library whose link is the controller simulator: typing a value out
// of range marks it and refuses the send, choices recompute the derived values, and the high-refresh
// page lists the chip's registers. With KAV_PAGE_SHOTS set each page is saved there as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "config/api/tests/library_rig.h"
#include "config/link/cardblocks/chip_dpara.h"
#include "config/model/registers/pwm_mode17.h"
#include "config/windows/displaypages/display_pages.h"
#include "config/windows/displaypages/gamma_curve_view.h"
#include "config/windows/pages/testing/page_views.h"
#include "config/windows/rxcfirmware/testing/page_rig.h"
#include "sim/controller/sim_factory_images.h"
#include "testing/pump_until.h"

namespace kav::cfgwin {
namespace {

using api::testing::LibraryRig;

// Drives the real page widgets through Qt test events and checks both what they show and what
// lands in the configuration. The constructor loads the simulator's factory images, starts the
// library on its serial link and leaves one default screen. A test sets the display mode and chip
// first and then calls Open, which builds the window and lets InitFrameInfo choose the page. Send
// reports arrive through host_.onReport, which marks the end of a request and passes the id on to
// the pages.
class DisplayPagesFormTest : public ::testing::Test {
  protected:
    DisplayPagesFormTest() {
        sim::InstallFactoryImages(rig_.controller);
        state_ = rig_.StartOnSerialLink();
        state_->tx->ScreenClear();
        state_->tx->AddScreen(std::make_unique<cfg::TScreen>());
        // The peek and the pages' own handling come before TakeReport, so both run while the guard
        // still holds the report under its id.
        host_.onReport = [this](win::LParam id) {
            const auto report = state_->guard->PeekReport(id);
            // A report without a Result is progress and must not end the wait in a test.
            if (report && report->Result) finished_ = true;
            // Reports may arrive before Open has built the pages; they are then just taken from
            // the guard.
            if (pages_) pages_->OnSendStatus(id);
            state_->guard->TakeReport(id);
        };
    }

    // Display mode and chip have to be set before this call, since InitFrameInfo(0) picks the page
    // from them. The returned page belongs to pages_ and dies with it.
    TDisplayParameterPageBase& Open() {
        pages_ = std::make_unique<TDisplayParameterPages>(TConfigPageContext{*state_, host_});
        pages_->resize(800, 900);
        pages_->InitFrameInfo(0);
        pages_->show();
        // Qt reports a widget as visible only when its parents are shown too, so the isVisible
        // checks in the tests depend on this window being up.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pages_.get()));
        return *pages_->Shown();
    }

    // Declared first and so destroyed last: state_ points into the rig, and the pages hold
    // references to that state and to host_.
    LibraryRig rig_;
    api::LibraryState* state_ = nullptr;
    testing::FakeConfigHost host_;
    std::unique_ptr<TDisplayParameterPages> pages_;
    // Nothing here sets it back to false, so a test that sends a second time must clear it before
    // waiting again.
    bool finished_ = false;
};

TEST_F(DisplayPagesFormTest, TheNormalPageRefusesWhatIsOutOfRangeAndSendsTheRest) {
    state_->tx->Rxc_HighRefresh = 0;
    TDisplayParameterPageBase& page = Open();
    ASSERT_EQ(&page, pages_->frm_Display_Parameter);

    auto* white = qobject_cast<QLineEdit*>(page.Editor("WhiteBlance_R"));
    ASSERT_NE(white, nullptr);
    // With the old text selected, the first key typed replaces it instead of being added to it.
    white->selectAll();
    QTest::keyClicks(white, "150");
    // The keys arrive one by one: 1 and 15 lie within 0 to 100 and are stored, 150 does not, so
    // the configuration keeps 15 while the box shows 150.
    EXPECT_EQ(state_->tx->GetScreen(0).DPara().WhiteBlance_R, 15)
        << "taken while typing up to the refused digit";
    EXPECT_FALSE(white->styleSheet().isEmpty()) << "marked as refused";
    EXPECT_EQ(page.lbl_Status->text(), "White balance red (%) must lie between 0 and 100.");
    // Requests made while the page was opened would otherwise be counted against the refused send.
    rig_.controller.ClearRequests();
    QTest::mouseClick(page.btn_Send, Qt::LeftButton);
    EXPECT_EQ(rig_.controller.RequestCount(), 0u) << "nothing sent";
    EXPECT_EQ(page.lbl_Status->text(), "White balance red (%) must lie between 0 and 100.");

    // Both steps of this typing, 9 and 90, are in range, so the mark goes away without a further
    // action.
    white->selectAll();
    QTest::keyClicks(white, "90");
    EXPECT_EQ(state_->tx->GetScreen(0).DPara().WhiteBlance_R, 90);
    EXPECT_TRUE(white->styleSheet().isEmpty());
    auto* gray = qobject_cast<QComboBox*>(page.Editor("Gray_Scale"));
    ASSERT_NE(gray, nullptr);
    // The box shows the number of levels while the configuration holds the bits: 16384 is 2 to the
    // power of 14. A missing caption would give index -1 and fail the next check.
    gray->setCurrentIndex(gray->findText("16384"));
    EXPECT_EQ(state_->tx->GetScreen(0).DPara().Gray_Scale, 14);
    EXPECT_EQ(testing::FormRowText(*page.form_Derived, "Gray levels"), "16384");
    auto* freq = qobject_cast<QLineEdit*>(page.Editor("Freq_L"));
    // Kept from before the typing, because the test compares the derived width with its own
    // earlier value rather than with a fixed number.
    const QString before = testing::FormRowText(*page.form_Derived, "Recommended minimum OE width");
    freq->selectAll();
    QTest::keyClicks(freq, "12");
    EXPECT_NE(testing::FormRowText(*page.form_Derived, "Recommended minimum OE width"), before)
        << "recomputed as the user types";
    EXPECT_EQ(qobject_cast<QLineEdit*>(page.Editor("OE_Min"))->text(),
              testing::FormRowText(*page.form_Derived, "Recommended minimum OE width"));
    EXPECT_EQ(page.lbl_Changes->text(), "Changed, not sent to the receiver cards");
    testing::SavePageShot(*pages_, "display-normal.png");

    QTest::mouseClick(page.btn_Send, Qt::LeftButton);
    // finished_ is set ahead of the pages' handling, but within the same callback, so the labels
    // already show the outcome when the wait ends.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return finished_; }, std::chrono::seconds(60)));
    EXPECT_EQ(page.lbl_Status->text(), "Send display parameters successfully!");
    EXPECT_EQ(page.lbl_Changes->text(), "Sent, not saved to the receiver cards' flash");
}

TEST_F(DisplayPagesFormTest, TheHighRefreshAndSilanPagesShowTheChip) {
    state_->tx->Rxc_HighRefresh = 1;
    cfg::TScreen& screen = state_->tx->GetScreen(0);
    screen.Chip_ID = 1;  // a chip with a register model of mode 1
    // Gives the screen the register model that the page lists and that is dereferenced below; it
    // has to run before Open.
    link::ApplyChipTypeToDpara(1, 0, 0, screen.DPara(), screen);
    TDisplayParameterPageBase& page = Open();
    ASSERT_EQ(&page, pages_->frm_Display_Parameter_HR);
    EXPECT_TRUE(page.grp_Registers->isVisible());
    auto* gain = qobject_cast<QLineEdit*>(page.Editor("Pwm_HR.reg1_CurrentGain_R"));
    ASSERT_NE(gain, nullptr);
    gain->selectAll();
    QTest::keyClicks(gain, "41");
    EXPECT_EQ(RegisterMemberValue(*screen.DPara().Pwm_HR, "reg1_CurrentGain_R"), 41);
    testing::SavePageShot(*pages_, "display-high-refresh.png");

    screen.Chip_ID = 6;  // a Silan chip
    link::ApplyChipTypeToDpara(6, 0, 0, screen.DPara(), screen);
    // The same window is filled again after the chip change, which makes it switch pages. The
    // reference page still means the high-refresh page afterwards.
    pages_->InitFrameInfo(0);
    TDisplayParameterPageBase* silan = pages_->Shown();
    ASSERT_EQ(silan, pages_->frm_Display_Parameter_Silan);
    ASSERT_NE(silan->Editor("EnableAfterglow"), nullptr);
    ASSERT_NE(qobject_cast<QLabel*>(silan->Editor("Pwm_HR.SilanFile")), nullptr);
    auto* gammaMode = qobject_cast<QComboBox*>(silan->Editor("Pwm_HR.GammaMode"));
    ASSERT_NE(gammaMode, nullptr);
    EXPECT_TRUE(gammaMode->isEnabled());
    gammaMode->setCurrentIndex(1);
    // Fetched after the new chip was applied, as the earlier model was of another type. The same
    // pointer is read again after the defaults are loaded, so these must change the model in
    // place.
    const auto* model = dynamic_cast<const cfg::TPWM_Mode17Class*>(screen.DPara().Pwm_HR.get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GammaMode, 1u);
    EXPECT_EQ(silan->lbl_Changes->text(), "Changed, not sent to the receiver cards");
    EXPECT_FALSE(page.btn_ChipDefaults->isVisible()) << "the high-refresh page has none";
    ASSERT_TRUE(silan->btn_ChipDefaults->isVisible());
    ASSERT_TRUE(silan->btn_ChipDefaults->isEnabled());
    // The answer has to be waiting before the click, because the question is asked while the click
    // is being handled.
    rig_.prompter->Queue(win::PromptResult::Yes);
    QTest::mouseClick(silan->btn_ChipDefaults, Qt::LeftButton);
    EXPECT_EQ(model->GammaMode, 0u);
    EXPECT_EQ(gammaMode->currentIndex(), 0) << "the page shows the chip's gamma-table mode";
    EXPECT_EQ(silan->lbl_Status->text(),
              "The driver chip's default parameters were loaded; send them to the receiver cards.");
    // Lets pending layout and paint events run, so that the picture shows the state just checked.
    QApplication::processEvents();
    testing::SavePageShot(*pages_, "display-silan.png");
}

TEST_F(DisplayPagesFormTest, ACustomGammaCurveIsLoadedFromAFileAndDrawn) {
    state_->tx->Rxc_HighRefresh = 0;
    TDisplayParameterPageBase& page = Open();
    EXPECT_FALSE(page.grp_CustomGamma->isVisible()) << "only with the advanced gamma's custom curve";
    // The curve group needs both choices: the advanced gamma here and its custom kind on the next
    // line.
    qobject_cast<QComboBox*>(page.Editor("Gamma_Type"))->setCurrentIndex(1);     // Advanced
    qobject_cast<QComboBox*>(page.Editor("Gamma_Ad_Type"))->setCurrentIndex(0);  // Custom
    EXPECT_TRUE(page.grp_CustomGamma->isVisible());
    EXPECT_EQ(page.lbl_CustomGammaFile->text(), "No curve loaded");

    const std::filesystem::path folder = state_->paths.ConfigFolder;
    std::filesystem::create_directories(folder);
    const std::filesystem::path bad = folder / "bad.txt";
    // The temporary stream closes at the end of the statement, so the two lines are on disk before
    // the page reads them.
    std::ofstream(bad) << "1\n2\n";
    page.LoadCustomGammaFile(QString::fromStdString(bad.string()));
    EXPECT_TRUE(page.lbl_Status->text().contains("256 lines")) << page.lbl_Status->text().toStdString();

    const std::filesystem::path curve = folder / "warm.txt";
    {
        // The enclosing braces close the stream before the file is loaded; without them the last
        // lines could still sit in its buffer.
        std::ofstream out(curve);
        // The three columns stay within 16 bits: at 255 red is 65535, green 65025 and blue 32512.
        for (int i = 0; i < 256; ++i)
            out << i * 257 << "," << (i * i) << "," << (i * i / 2) << "\n";
    }
    page.LoadCustomGammaFile(QString::fromStdString(curve.string()));
    EXPECT_TRUE(page.lbl_Status->text().isEmpty()) << page.lbl_Status->text().toStdString();
    EXPECT_TRUE(page.lbl_CustomGammaFile->text().endsWith("warm.txt"));
    EXPECT_EQ(page.view_CustomGamma->Curve().green[255], 255 * 255);
    EXPECT_EQ(state_->tx->GetScreen(0).DPara().Custom_GAMR[255], 65535);
    EXPECT_EQ(testing::FormRowText(*page.form_Derived, "Custom gamma file"), "warm.txt");
    EXPECT_EQ(page.lbl_Changes->text(), "Changed, not sent to the receiver cards");

    ASSERT_TRUE(page.btn_SaveGamma->isVisible());
    // bad.txt is a plain file, so a path that treats it as a folder cannot be created and the save
    // has to fail.
    const QString unwritable = QString::fromStdString((bad / "curve.txt").string());
    page.SaveCustomGammaFile(unwritable);
    EXPECT_TRUE(page.lbl_Status->text().startsWith("The gamma curve was not saved to " + unwritable + ": "))
        << page.lbl_Status->text().toStdString();
    const std::filesystem::path saved = folder / "saved.txt";
    page.SaveCustomGammaFile(QString::fromStdString(saved.string()));
    EXPECT_EQ(page.lbl_Status->text(),
              QString::fromStdString("The gamma curve was saved to " + saved.string() + "."));
    EXPECT_TRUE(page.lbl_CustomGammaFile->text().endsWith("saved.txt"));
    // Read with the model's own reader instead of the page, which shows that the file itself holds
    // the curve.
    const cfg::TCustomGammaResult back = cfg::ReadCustomGammaFile(saved);
    ASSERT_TRUE(std::holds_alternative<cfg::TCustomGammaCurve>(back));
    EXPECT_EQ(std::get<cfg::TCustomGammaCurve>(back).green, page.view_CustomGamma->Curve().green);
    QApplication::processEvents();
    testing::SavePageShot(*pages_, "display-custom-gamma.png");
}

}  // namespace
}  // namespace kav::cfgwin
