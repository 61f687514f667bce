/*
 * Drives the real logon form with simulated keys and clicks, against a settings file with two
 * sealed accounts. Because exec() blocks, each modal test hands its actions to RunModal, which
 * queues them on a timer to run inside the form's own event loop. The tests then look at the modal
 * result and at what reached the settings.
 */
#include "player/dialogs/logon/logon_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/passwords/password_seal.h"
#include "testing/temp_program_folder.h"

namespace kav::dialogs {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

class LogonFormTest : public ::testing::Test {
  protected:
    // The members are constructed before this body runs, so the temporary folder already exists.
    // Sealing uses the same key path that the tests pass to the form, which is what lets the form
    // open the passwords.
    LogonFormTest() {
        const common::PasswordSealer sealer(key());
        WriteFileText(ini(),
                      "[User]\nUserCheck=1\nNumb=2\nUserName0=Admin\nUserPass0=" + sealer.Seal("root-pw") +
                          "\nUserName1=Operator\nUserPass1=" + sealer.Seal("op-pw") + "\n");
    }
    std::filesystem::path ini() const { return dir / "KavrinovaConfig.ini"; }
    std::filesystem::path key() const { return dir / "kavrinova.key"; }

    // Runs the form modally, doing `act` once it shows; returns the modal result.
    int RunModal(TfrmLogon& form, const std::function<void()>& act) {
        // A timer of 0 fires once exec() handles events. The form is the context of both timers,
        // so neither fires after it is destroyed; the -1 of the second matches no result of the
        // form, so a test that times out fails.
        QTimer::singleShot(0, &form, act);
        QTimer::singleShot(10000, &form, [&] { form.done(-1); });  // never hangs the suite
        return form.exec();
    }

    TempDir dir;
    foundation::KavrinovaSettings settings;
};

// Needs no modal run, as the constructor already fills the list.
TEST_F(LogonFormTest, ListsTheUsersOfTheSettings) {
    TfrmLogon form(settings, ini(), nullptr, key());
    ASSERT_EQ(form.cbbUser->count(), 2);
    EXPECT_EQ(form.cbbUser->itemText(0), "Admin");
    EXPECT_EQ(form.cbbUser->itemText(1), "Operator");
}

TEST_F(LogonFormTest, MatchingPasswordGivesResultOneAndStoresTheUser) {
    TfrmLogon form(settings, ini(), nullptr, key());
    const int result = RunModal(form, [&] {
        // Index 1 is Operator, the account whose password is typed next.
        form.cbbUser->setCurrentIndex(1);
        QTest::keyClicks(form.edtPassword, "op-pw");
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(result, TfrmLogon::kResultOk);
    EXPECT_EQ(settings.currentUserName, "Operator");
}

TEST_F(LogonFormTest, WrongPasswordKeepsTheFormOpenAndClearsTheField) {
    TfrmLogon form(settings, ini(), nullptr, key());
    int afterWrong = 0;
    const int result = RunModal(form, [&] {
        form.cbbUser->setCurrentIndex(1);
        QTest::keyClicks(form.edtPassword, "root-pw");  // another user's password
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
        // Has to be read before the click on Cancel, which closes the form and lets exec() return.
        afterWrong = form.isVisible() ? 1 : 0;
        EXPECT_TRUE(form.edtPassword->text().isEmpty());
        EXPECT_FALSE(form.lblMessage->text().isEmpty());
        QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(afterWrong, 1);
    EXPECT_EQ(result, TfrmLogon::kResultCancel);
    // The failed try must not have stored the chosen user.
    EXPECT_TRUE(settings.currentUserName.empty());
}

// Escape reaches the form's reject() through QDialog, so this would give 0 instead of 2 if the
// override were lost.
TEST_F(LogonFormTest, EscapeCountsAsCancel) {
    TfrmLogon form(settings, ini(), nullptr, key());
    const int result = RunModal(form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(result, TfrmLogon::kResultCancel);
}

}  // namespace
}  // namespace kav::dialogs
