// The console's "Fast mode" button opens the fast-switch dialog for the connected device, with the
// console's enable state, and the dialog is gone again once it closes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "config/videoproc/ui/console/testing/qiv_console_form_rig.h"
#include "config/videoproc/ui/fastswitch/fast_switch_form.h"

namespace kav::vp {
namespace {

TEST(FastSwitchConsoleTest, FastModeOpensTheDialogOverTheConsole) {
    testing::QIVConsoleFormRig rig;
    TFQIV_Main& form = rig.Open();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; }));
    auto* button = form.findChild<QPushButton*>("rztb_Switch_Fast");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString("Fast mode"));

    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TFQIV_TAKE*>(form.findChild<QDialog*>("FQIV_TAKE"));
        if (dialog == nullptr) return;
        seen = true;
        EXPECT_TRUE(dialog->isModal());
        EXPECT_TRUE(dialog->rzbtbtn_Check_Paras->isEnabled());
        EXPECT_EQ(dialog->edt_Switch_Fast_Status->text(), QString("Close"));
        dialog->reject();
    });
    button->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(form.findChild<QDialog*>("FQIV_TAKE"), nullptr);
    form.close();
}

}  // namespace
}  // namespace kav::vp
