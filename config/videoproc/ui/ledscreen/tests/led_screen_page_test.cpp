// The LED-screen page as the console shows it: after a connection it shows the device's splicing, the
// user switches to unequal splicing, types output 1's width with Enter, and "Send" hands the edited
// record to the worker as the LED-screen request; the canvas follows the typed layout.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <mutex>

#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/console/testing/qiv_console_form_rig.h"
#include "config/videoproc/ui/console/testing/qiv_console_sim_environment.h"
#include "config/videoproc/ui/ledscreen/led_screen_page.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"
#include "config/windows/pages/testing/page_views.h"

namespace kav::vp {
namespace {

// A radio button reacts to a click on its circle or its text.
void ClickRadio(QRadioButton* radio) {
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
}

TEST(QIVLedScreenPageForm, UnequalSplicingTypedOnThePageIsSentForTheCurrentDevice) {
    std::mutex mutex;
    std::vector<link::TWorkerRequest> sent;
    testing::QIVConsoleFormRig fixture;
    fixture.worker.RegisterOperation(cfg::SendType_VPH_LEDscreen, [&](link::TWorkerJob& job) {
        std::lock_guard lock(mutex);
        sent.push_back(job.request);
        return true;
    });
    TFQIV_Main& form = fixture.Open();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.ledSplicing; }));

    auto* page = form.findChild<TQIVLedScreenPage*>("rztbsht_LED_H");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return page->rzbtbtn_LEDscreen1->isEnabled(); }));
    cfg::TQIV_para& working = fixture.qiv.GetQIV_filepara(0);
    EXPECT_EQ(page->cbb_Splic_mode->count(), 3);
    EXPECT_EQ(page->cbb_Splic_mode->currentText(), "Cross splicing");
    EXPECT_TRUE(page->rzrdbtn_Splic_Equal->isChecked());
    EXPECT_EQ(page->edits[kLedEditW]->value(), working.LED_W);

    ClickRadio(page->rzrdbtn_Splic_Unequal);
    EXPECT_EQ(working.Splic_Status, 1);
    TRzSpinEditEx* out1W = page->edits[LedOutputEdit(1, TLedEditPart::W)];
    EXPECT_TRUE(out1W->isEnabled());
    EXPECT_FALSE(page->edits[kLedEditW]->isEnabled());
    EXPECT_FALSE(page->edits[LedOutputEdit(2, TLedEditPart::W)]->isEnabled());

    out1W->setFocus();
    out1W->selectAll();
    QTest::keyClicks(out1W, "1503");
    QTest::keyClick(out1W, Qt::Key_Return);
    // Rounded down to the output step of the model (8) when Enter is pressed.
    EXPECT_EQ(working.Out1_W, 1496);
    EXPECT_EQ(working.Out3_W, 1496);
    EXPECT_EQ(working.Out2_X, 1496);
    EXPECT_EQ(out1W->value(), 1496);
    EXPECT_EQ(page->edits[LedOutputEdit(4, TLedEditPart::X)]->value(), 1496);
    EXPECT_EQ(page->edits[kLedEditW]->value(), working.LED_W);
    EXPECT_EQ(form.presenter().view().canvasInput.basicwidth, working.LED_W);

    const std::uint16_t width = working.LED_W;
    QTest::mouseClick(page->rzbtbtn_LEDscreen1, Qt::LeftButton);
    ASSERT_TRUE(kav::testing::PumpUntil([&] {
        std::lock_guard lock(mutex);
        return !sent.empty();
    }));
    std::unique_lock lock(mutex);
    EXPECT_EQ(sent[0].MessageStr, "Modify the LED screen parameters of the video processor");
    const auto* args = sent[0].ArgsAs<link::TQIVParasRequest>();
    ASSERT_NE(args, nullptr);
    const auto record = std::any_cast<std::shared_ptr<cfg::TQIV_para>>(args->VPH_Paras.value);
    EXPECT_EQ(record->Out1_W, 1496);
    EXPECT_EQ(record->LED_W, width);
    EXPECT_FALSE(args->ApplyAll);
    lock.unlock();

    // "Cancel" closes the settings pages until the group bar opens one again (the page is off while
    // the request runs).
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return page->rzbtbtn_LEDScreen_Close->isEnabled(); }));
    ASSERT_TRUE(form.rzpgcntrl_Settings->isVisible());
    QTest::mouseClick(page->rzbtbtn_LEDScreen_Close, Qt::LeftButton);
    EXPECT_FALSE(form.rzpgcntrl_Settings->isVisible());
}

// Types a value into a spin edit as the user does and presses Enter.
void TypeInto(TRzSpinEditEx* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The whole console against the simulated device on a pseudo-terminal: the console connects when it
// is shown, the page shows the device, a 2 x 2 unequal splicing typed into the edits is sent and the
// device holds it. With KAV_PAGE_SHOTS set the console and the page are saved there as pictures.
TEST(QIVLedScreenPageForm, TheConsoleSendsATypedTwoByTwoUnequalSplicingToTheSimulatedDevice) {
    testing::QIVSerialSimRig rig{1, false};
    rig.state.QIVCatalogClassList = QIVListCatalog().list;
    cfg::Tqiv qiv;
    win::ScriptedPrompter prompter;
    link::TCommunicateThread worker(rig.guard, rig.link);
    const testing::SimTaskBlocksSettings settings;
    RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));
    const std::vector<std::string> ports{rig.link.tagQIVPort.szComPort};
    auto form = std::make_unique<TFQIV_Main>(
        testing::QIVSimConsoleEnvironment(rig, worker, qiv, QIVListCatalog().list, prompter, ports));
    form->m_nLanguageID = 1;
    form->resize(1600, 1000);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form->presenter().view().features.ledSplicing; },
                                        std::chrono::seconds(30)));
    auto* page = form->findChild<TQIVLedScreenPage*>("rztbsht_LED_H");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return page->rzrdbtn_Splic_Unequal->isEnabled(); }));

    page->cbb_Splic_mode->setCurrentIndex(page->cbb_Splic_mode->findText("Cross splicing"));
    TypeInto(page->edits[kLedEditW], "3840");
    TypeInto(page->edits[kLedEditH], "2160");
    ClickRadio(page->rzrdbtn_Splic_Unequal);
    TypeInto(page->edits[LedOutputEdit(1, TLedEditPart::W)], "2000");
    TypeInto(page->edits[LedOutputEdit(1, TLedEditPart::H)], "1000");
    TypeInto(page->edits[LedOutputEdit(4, TLedEditPart::W)], "1600");
    TypeInto(page->edits[LedOutputEdit(4, TLedEditPart::H)], "900");
    EXPECT_EQ(page->edits[kLedEditW]->value(), 3600);
    EXPECT_EQ(page->edits[kLedEditH]->value(), 1900);

    QTest::mouseClick(page->rzbtbtn_LEDscreen1, Qt::LeftButton);
    ASSERT_TRUE(kav::testing::PumpUntil(
        [&] {
            const QString status = form->rzstspn_CommunicationInfo->text();
            return status.startsWith("Modify the LED screen") && status.contains("!");
        },
        std::chrono::seconds(30)));
    EXPECT_EQ(form->rzstspn_CommunicationInfo->text(),
              "Modify the LED screen parameters of the video processor successfully!");
    const auto device = rig.system.WithDevices([](auto& d) { return d[0].params; });
    EXPECT_EQ(device[1], 3600);  // LED width
    EXPECT_EQ(device[2], 1900);
    EXPECT_EQ(device[96 + 18], 2000);  // output 4: X, Y, W, H
    EXPECT_EQ(device[96 + 19], 1000);
    EXPECT_EQ(device[96 + 20], 1600);
    EXPECT_EQ(device[96 + 21], 900);
    // Read back after the write: the page still shows the unequal layout.
    kav::testing::PumpPending(std::chrono::milliseconds(600));
    EXPECT_TRUE(page->rzrdbtn_Splic_Unequal->isChecked());
    EXPECT_EQ(page->edits[LedOutputEdit(3, TLedEditPart::Y)]->value(), 1000);
    EXPECT_EQ(form->presenter().view().canvasInput.basicwidth, 3600);
    cfgwin::testing::SavePageShot(*form, "led-screen-console.png");
    cfgwin::testing::SavePageShot(*page, "led-screen-page.png");
    form.reset();
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
