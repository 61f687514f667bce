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

#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/console/testing/qiv_console_form_rig.h"
#include "config/videoproc/ui/ledscreen/led_screen_page.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {
namespace {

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

    QTest::mouseClick(page->rzrdbtn_Splic_Unequal, Qt::LeftButton);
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
    std::lock_guard lock(mutex);
    EXPECT_EQ(sent[0].MessageStr, "Modify the LED screen parameters of the video processor");
    const auto* args = sent[0].ArgsAs<link::TQIVParasRequest>();
    ASSERT_NE(args, nullptr);
    const auto record = std::any_cast<std::shared_ptr<cfg::TQIV_para>>(args->VPH_Paras.value);
    EXPECT_EQ(record->Out1_W, 1496);
    EXPECT_EQ(record->LED_W, width);
    EXPECT_FALSE(args->ApplyAll);
}

}  // namespace
}  // namespace kav::vp
