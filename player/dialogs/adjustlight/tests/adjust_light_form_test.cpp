#include "player/dialogs/adjustlight/adjust_light_form.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/win/prompt.h"
#include "player/foundation/settings/settings_file.h"
#include "testing/temp_program_folder.h"

namespace kav::dialogs {
namespace {

// A level typed past the range is named, not cut to its first digits: the dialog stays open with the
// typed text, whether the operator leaves the box for OK or presses Enter in it; a level in range
// is stored.
TEST(AdjustLightForm, ATypedLevelOutOfRangeIsNamedAndNotCut) {
    kav::testing::TempDir dir;
    foundation::KavrinovaSettings settings;
    settings.ManulLightValue = 40;
    win::ScriptedPrompter prompter;
    Tfrm_AdjustLight dialog(settings, dir / "KavrinovaConfig.ini", prompter);
    std::vector<int32_t> sent;
    dialog.send = [&sent](int32_t level) {
        sent.push_back(level);
        return std::string("sent");
    };
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* edit = dialog.spnManual->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);

    const auto type = [&](const char* text) {
        dialog.spnManual->setFocus();
        dialog.spnManual->selectAll();
        QTest::keyClicks(dialog.spnManual, text);
    };
    for (const bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "Enter in the box" : "OK clicked");
        type("250");
        EXPECT_EQ(edit->text(), "250");
        const std::size_t asked = prompter.asked().size();
        if (byEnter) {
            QTest::keyClick(dialog.spnManual, Qt::Key_Return);
        } else {
            dialog.btnOK->setFocus();  // the box is left
            EXPECT_EQ(edit->text(), "250");
            QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        }
        ASSERT_EQ(prompter.asked().size(), asked + 1);
        EXPECT_EQ(prompter.asked().back().text, "The brightness must lie between 0 and 100.");
        EXPECT_EQ(prompter.asked().back().icon, win::PromptIcon::Warning);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(edit->text(), "250");
        EXPECT_EQ(settings.ManulLightValue, 40);
        EXPECT_TRUE(sent.empty());
    }

    type("80");
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.ManulLightValue, 80);
    EXPECT_EQ(sent, std::vector<int32_t>{80});
}

}  // namespace
}  // namespace kav::dialogs
