/*
 * Checks user management from the edit rules up to the dialogs. The UserManage tests call the
 * presenter directly and also send accounts through an ini file in a temporary folder, reading the
 * stored keys back to see what was written. The UserForms tests show the real dialogs and drive
 * them with simulated keys and clicks, so signal connections, messages and field clearing are
 * covered as well. Admin() supplies the one-account list that several tests start from, and
 * CountingPrompter takes the place of the failure prompt.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/passwords/password_seal.h"
#include "platform/win/ini_file.h"
#include "player/dialogs/usermanage/user_forms.h"
#include "testing/temp_program_folder.h"

namespace kav::dialogs {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

// Answers every prompt; counts them.
class CountingPrompter : public win::Prompter {
  public:
    // Answers at once without opening a window, so a dialog that asks during a test does not wait
    // for a person; the count still shows that it asked.
    win::PromptResult Ask(const win::PromptRequest&) override {
        ++asked;
        return win::PromptResult::Ok;
    }
    int asked = 0;
};

// The single account lands at index 0, which is what makes it the administrator for the presenter
// and for IsAdministratorPassword.
UserAccounts Admin(std::string password) {
    UserAccounts accounts;
    accounts.users.push_back(LogonUser{"Admin", std::move(password)});
    return accounts;
}

TEST(UserManage, EditsAreCheckedBeforeTheyCount) {
    UserManagePresenter p(Admin("root"));
    // The rows run in order against one presenter, so each depends on those before it. The first
    // five are refused and add nothing; " Night " is then stored without its blanks, which is why
    // the last row, "Night", finds the name taken.
    const struct {
        const char* name;
        const char* password;
        const char* confirmation;
        UserEdit result;
    } adds[] = {
        {"  ", "a", "a", UserEdit::EmptyName},        {"Admin", "a", "a", UserEdit::NameTaken},
        {"Night", "", "", UserEdit::EmptyPassword},   {"Night", "one", "two", UserEdit::PasswordsDiffer},
        {"Bad\nName", "a", "a", UserEdit::EmptyName}, {" Night ", "pw", "pw", UserEdit::Done},
        {"Night", "pw", "pw", UserEdit::NameTaken},
    };
    for (const auto& a : adds)
        EXPECT_EQ(p.AddUser(a.name, a.password, a.confirmation), a.result) << a.name;
    // Admin plus the one accepted row; a refused row that still stored something would show up
    // here.
    ASSERT_EQ(p.accounts().users.size(), 2u);
    EXPECT_EQ(p.accounts().users[1].name, "Night");
    EXPECT_EQ(p.DeleteUser(0), UserEdit::AdministratorStays);
    // Only indexes 0 and 1 exist at this point, so 5 is out of range and must be refused without
    // touching the list.
    EXPECT_EQ(p.DeleteUser(5), UserEdit::NoSuchUser);
    // The refused change must leave "root" in force; the next call replaces it, and the two checks
    // after that show that only the new password counts.
    EXPECT_EQ(p.ChangePassword(0, "new", "other"), UserEdit::PasswordsDiffer);
    EXPECT_EQ(p.ChangePassword(0, "new", "new"), UserEdit::Done);
    EXPECT_TRUE(IsAdministratorPassword(p.accounts(), "new"));
    EXPECT_FALSE(IsAdministratorPassword(p.accounts(), "root"));
    EXPECT_EQ(p.DeleteUser(1), UserEdit::Done);
    EXPECT_EQ(p.accounts().users.size(), 1u);
}

TEST(UserManage, AddingStopsAtTheLargestCount) {
    UserManagePresenter p(Admin("root"));
    // Counting starts at 1 because Admin already takes a place: with a limit of 64 the loop adds
    // u1 to u63, and the next name is one too many.
    for (size_t i = 1; i < kMaxUserAccounts; ++i)
        ASSERT_EQ(p.AddUser("u" + std::to_string(i), "pw", "pw"), UserEdit::Done);
    EXPECT_EQ(p.AddUser("one more", "pw", "pw"), UserEdit::TooManyUsers);
}

TEST(UserManage, SaveSealsPasswordsKeepsUnopenedOnesAndDropsRemovedKeys) {
    TempDir dir;
    const auto key = dir / "kavrinova.key";
    const auto ini = dir / "KavrinovaConfig.ini";
    const common::PasswordSealer sealer(key);
    // Sealed with another key file, so the sealer for `key` cannot open it. It stands for an
    // account whose password is unreadable here.
    const std::string foreign = common::PasswordSealer(dir / "other.key").Seal("theirs");
    // Three accounts with differently stored passwords: one sealed with the right key, one in
    // plain text, and one sealed with the foreign key.
    WriteFileText(ini, "[User]\nUserCheck=0\nNumb=3\nUserName0=Admin\nUserPass0=" + sealer.Seal("s3cret") +
                           "\nUserName1=Operator\nUserPass1=plain\nUserName2=Lost\nUserPass2=" + foreign +
                           "\n");
    UserManagePresenter p(ReadUserAccounts(ini, key));
    // Removing Operator moves Lost from index 2 to index 1, so its stored password has to follow
    // it to a new key name on saving.
    ASSERT_EQ(p.DeleteUser(1), UserEdit::Done);
    p.SetLogonAtStart(true);
    SaveUserAccounts(p.accounts(), ini, key);

    const win::IniFile saved(ini);
    EXPECT_TRUE(saved.ReadBool("User", "UserCheck", false));
    EXPECT_EQ(saved.ReadInteger("User", "Numb", 0), 2);
    EXPECT_EQ(saved.ReadString("User", "UserName1", ""), "Lost");
    EXPECT_EQ(saved.ReadString("User", "UserPass1", ""), foreign);  // kept as it was
    // Numb fell from 3 to 2, so the keys of the old third place must be gone and not merely
    // ignored.
    EXPECT_FALSE(saved.ValueExists("User", "UserName2"));
    EXPECT_FALSE(saved.ValueExists("User", "UserPass2"));
    const std::string admin = saved.ReadString("User", "UserPass0", "");
    EXPECT_TRUE(common::PasswordSealer::IsSealed(admin));
    // Opens the stored value instead of comparing sealed texts, so the check does not rely on Seal
    // giving the same text twice.
    EXPECT_EQ(sealer.Open(admin), "s3cret");
}

TEST(UserForms, PasswordPromptAcceptsOnlyTheAdministratorsPassword) {
    TfrmManagePass form(Admin("root"));
    form.show();
    QTest::keyClicks(form.edtPassword, "guess");
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.lblMessage->text().isEmpty());
    // The wrong guess must be cleared, or the keys typed next would be appended to it and give
    // "guessroot".
    EXPECT_TRUE(form.edtPassword->text().isEmpty());
    QTest::keyClicks(form.edtPassword, "root");
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(UserForms, NewUserTypedInTheDialogIsStoredOnOk) {
    TempDir dir;
    const auto key = dir / "kavrinova.key";
    const auto ini = dir / "KavrinovaConfig.ini";
    WriteFileText(
        ini, "[User]\nNumb=1\nUserName0=Admin\nUserPass0=" + common::PasswordSealer(key).Seal("root") + "\n");
    // Declared before the form, which keeps only a reference to it and so must be destroyed first.
    CountingPrompter prompter;
    TfrmUserManage form(ReadUserAccounts(ini, key), ini, key, prompter);
    form.show();
    ASSERT_EQ(form.lstUsers->count(), 1);
    QTest::keyClicks(form.edtName, "Night");
    QTest::keyClicks(form.edtPassword, "moon");
    QTest::keyClicks(form.edtConfirm, "moon");
    QTest::mouseClick(form.btnAdd, Qt::LeftButton);
    EXPECT_EQ(form.lstUsers->count(), 2);
    // The file has no UserCheck, so the box starts unchecked and one click turns it on.
    form.chkLogon->click();
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The dialog prompts when saving fails, so a count of zero means that OK stored the accounts
    // without an error.
    EXPECT_EQ(prompter.asked, 0);

    // Reads the file afresh, so the checks below see what was stored and not what the dialog still
    // holds in memory.
    const UserAccounts saved = ReadUserAccounts(ini, key);
    EXPECT_TRUE(saved.logonAtStart);
    ASSERT_EQ(saved.users.size(), 2u);
    EXPECT_EQ(saved.users[1].name, "Night");
    EXPECT_EQ(saved.users[1].password, "moon");
}

TEST(UserForms, PasswordChangeAndDeleteActOnlyOnTheUserTheOperatorSelected) {
    UserAccounts accounts = Admin("root");
    accounts.users.push_back(LogonUser{"Night", std::string("moon")});
    TempDir dir;
    CountingPrompter prompter;
    TfrmUserManage form(accounts, dir / "KavrinovaConfig.ini", dir / "kavrinova.key", prompter);
    form.show();
    // The list takes the focus as the dialog opens, which makes its first row current without
    // selecting it: the list shows nothing picked, so no one may be changed or deleted.
    form.activateWindow();
    form.lstUsers->setFocus();
    // A widget has the keyboard focus only while its window is active, so the focus check below
    // would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.lstUsers->hasFocus());
    ASSERT_TRUE(form.lstUsers->selectedItems().isEmpty());
    // Typing the name of an existing user must not pick that user; only the row selected in the
    // list decides.
    QTest::keyClicks(form.edtName, "Night");
    QTest::keyClicks(form.edtPassword, "sun");
    QTest::keyClicks(form.edtConfirm, "sun");
    QTest::mouseClick(form.btnChangePassword, Qt::LeftButton);
    EXPECT_EQ(form.lblMessage->text().toStdString(), "Please select a user");
    EXPECT_TRUE(IsAdministratorPassword(form.presenter().accounts(), "root"));
    QTest::mouseClick(form.btnDelete, Qt::LeftButton);
    EXPECT_EQ(form.lblMessage->text().toStdString(), "Please select a user");
    EXPECT_EQ(form.presenter().accounts().users.size(), 2u);

    // Unlike taking the focus, setCurrentRow also selects the row. The refused change left "sun"
    // in both password fields, so the click below needs no new typing.
    form.lstUsers->setCurrentRow(1);
    QTest::mouseClick(form.btnChangePassword, Qt::LeftButton);
    EXPECT_TRUE(form.lblMessage->text().isEmpty());
    EXPECT_EQ(form.presenter().accounts().users[1].password, "sun");
    EXPECT_TRUE(IsAdministratorPassword(form.presenter().accounts(), "root"));
    // Changing a password does not refill the list, so Night is still selected and is the one
    // deleted.
    QTest::mouseClick(form.btnDelete, Qt::LeftButton);
    ASSERT_EQ(form.presenter().accounts().users.size(), 1u);
    // The list refilled after the deletion shows no selection either.
    QTest::keyClicks(form.edtPassword, "star");
    QTest::keyClicks(form.edtConfirm, "star");
    QTest::mouseClick(form.btnChangePassword, Qt::LeftButton);
    EXPECT_EQ(form.lblMessage->text().toStdString(), "Please select a user");
    EXPECT_TRUE(IsAdministratorPassword(form.presenter().accounts(), "root"));
}

}  // namespace
}  // namespace kav::dialogs
