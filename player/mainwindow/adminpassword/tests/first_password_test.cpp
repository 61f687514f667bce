// The first guarded open without an administrator password: set one or knowingly choose none; the
// answer is kept in the settings file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/passwords/password_seal.h"
#include "platform/win/ini_file.h"
#include "player/mainwindow/adminpassword/first_password.h"
#include "player/mainwindow/adminpassword/first_password_form.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

struct Install {
    TempDir dir;
    std::filesystem::path ini = dir / "KavrinovaConfig.ini";
    std::filesystem::path key = dir / "kavrinova.key";
    explicit Install(const std::string& userSection) { WriteFileText(ini, userSection); }
    std::string Stored(std::string_view name) const {
        return win::IniFile(ini).ReadString("User", name, "<none>");
    }
};

// One account, Admin, whose password entry is present but empty. Cases that need more keys append
// them, so the text has to end inside [User] and with a line break.
constexpr const char* kFresh = "[User]\nUserCheck=0\nNumb=1\nUserName0=Admin\nUserPass0=\n";

TEST(FirstPasswordTest, AGuardedOpenAsksForAFirstPasswordOnlyWhenNobodyChoseNone) {
    const struct {
        const char* name;
        std::string section;
        AdminPasswordAsk ask;
    } cases[] = {
        {"fresh install", kFresh, AdminPasswordAsk::FirstPassword},
        {"no accounts at all", "", AdminPasswordAsk::FirstPassword},
        {"none chosen", std::string(kFresh) + "NoAdminPassword=1\n", AdminPasswordAsk::Nothing},
        {"clear password of an older file", "[User]\nNumb=1\nUserName0=Admin\nUserPass0=root\n",
         AdminPasswordAsk::Password},
        {"none chosen, then a password set in the accounts dialog",
         "[User]\nNumb=1\nUserName0=Admin\nUserPass0=root\nNoAdminPassword=1\n", AdminPasswordAsk::Password},
    };
    // Each row gets its own folder and presenter, so no answer can carry over. The last row shows
    // the precedence: a stored password outweighs NoAdminPassword=1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Install install(c.section);
        EXPECT_EQ(FirstPasswordPresenter(install.ini, install.key).Ask(), c.ask);
    }
}

TEST(FirstPasswordTest, ASetPasswordIsStoredSealedAndGuardsFromThenOn) {
    Install install(kFresh);
    FirstPasswordPresenter presenter(install.ini, install.key);
    EXPECT_EQ(presenter.SetPassword("", ""), FirstPasswordResult::EmptyPassword);
    EXPECT_EQ(presenter.SetPassword("one", "two"), FirstPasswordResult::PasswordsDiffer);
    EXPECT_EQ(install.Stored("UserPass0"), "") << "nothing written for a refused password";

    EXPECT_EQ(presenter.SetPassword("s3cret", "s3cret"), FirstPasswordResult::Done);
    const std::string stored = install.Stored("UserPass0");
    EXPECT_TRUE(common::PasswordSealer::IsSealed(stored)) << stored;
    // A second sealer, built from the same key path, has to open the value: the key must therefore
    // be on disk and not just in the presenter's memory.
    EXPECT_EQ(common::PasswordSealer(install.key).Open(stored), "s3cret");
    // A new presenter has to take its answer from the file, as after a restart.
    EXPECT_EQ(FirstPasswordPresenter(install.ini, install.key).Ask(), AdminPasswordAsk::Password);
    const auto accounts = kav::dialogs::ReadUserAccounts(install.ini, install.key);
    EXPECT_TRUE(kav::dialogs::IsAdministratorPassword(accounts, "s3cret"));
    EXPECT_FALSE(kav::dialogs::IsAdministratorPassword(accounts, ""));
}

TEST(FirstPasswordTest, TheFormSetsAPasswordOrAsksBeforeGoingWithout) {
    Install install(kFresh);
    FirstPasswordPresenter presenter(install.ini, install.key);
    win::ScriptedPrompter prompter;
    FirstPasswordForm form(presenter, prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Going without a password needs a knowing yes.
    prompter.Queue(win::PromptResult::No);
    // click() runs the handler before it returns, so the answer must be queued beforehand and the
    // effects can be checked at once.
    form.btnNone->click();
    // A QDialog that has not finished also reports Rejected, so the visibility check below is what
    // proves that the form is still open.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(install.Stored("NoAdminPassword"), "<none>");

    QTest::keyClicks(form.edtPassword, "abc");
    QTest::keyClicks(form.edtConfirm, "abd");
    form.btnSet->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.lblMessage->text().toStdString(), "The two passwords are different");
    EXPECT_TRUE(form.edtConfirm->text().isEmpty());

    // The password field still holds abc from the refused attempt, so the confirmation alone is
    // typed again.
    QTest::keyClicks(form.edtConfirm, "abc");
    form.btnSet->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(kav::dialogs::IsAdministratorPassword(
        kav::dialogs::ReadUserAccounts(install.ini, install.key), "abc"));
}

TEST(FirstPasswordTest, NoPasswordChosenKnowinglyIsNotAskedAgain) {
    Install install(kFresh);
    FirstPasswordPresenter presenter(install.ini, install.key);
    win::ScriptedPrompter prompter;
    FirstPasswordForm form(presenter, prompter);
    prompter.Queue(win::PromptResult::Yes);
    // The form is not shown in this test; a click from code reaches the handler all the same.
    form.btnNone->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(install.Stored("NoAdminPassword"), "1");
    EXPECT_EQ(FirstPasswordPresenter(install.ini, install.key).Ask(), AdminPasswordAsk::Nothing);
    // Setting a password later takes the choice back.
    EXPECT_EQ(FirstPasswordPresenter(install.ini, install.key).SetPassword("x", "x"),
              FirstPasswordResult::Done);
    // The key is gone, not set to 0 or left empty.
    EXPECT_EQ(install.Stored("NoAdminPassword"), "<none>");
}

}  // namespace
}  // namespace kav::mainwindow
