/*
 * Checks the reading of accounts on small settings files in a temporary folder, and the password
 * comparison on a table of pairs. The sealed entries are produced by PasswordSealer during the
 * test, so what is checked is the round trip and not a fixed sealed text.
 */
#include "player/dialogs/logon/logon_users.h"

#include <gtest/gtest.h>

#include "common/passwords/password_seal.h"
#include "testing/temp_program_folder.h"

namespace kav::dialogs {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

// Numb=3 ends the reading before UserName3. Guest has no UserPass2 and gets an empty password,
// which is a value and not nullopt.
TEST(LogonUsers, ReadsNumbUsersOpeningSealedAndClearPasswords) {
    TempDir dir;
    const auto key = dir / "kavrinova.key";
    const common::PasswordSealer sealer(key);
    WriteFileText(
        dir / "KavrinovaConfig.ini",
        "[User]\nUserCheck=1\nNumb=3\nUserName0=Admin\nUserPass0=" + sealer.Seal("s3cret") +
            "\nUserName1=Operator\nUserPass1=plain\nUserName2=Guest\nUserName3=Beyond\nUserPass3=x\n");
    const auto users = ReadLogonUsers(dir / "KavrinovaConfig.ini", key);
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0].name, "Admin");
    EXPECT_EQ(users[0].password, "s3cret");
    EXPECT_EQ(users[1].name, "Operator");
    EXPECT_EQ(users[1].password, "plain");  // older files kept clear text
    EXPECT_EQ(users[2].name, "Guest");
    EXPECT_EQ(users[2].password, "");
}

// The account is sealed with one key file and read with another. It stays in the list without a
// password, and even an empty entry must fail, because a missing password is not an empty one.
TEST(LogonUsers, PasswordSealedWithAnotherKeyNeverMatches) {
    TempDir dir;
    const common::PasswordSealer foreign(dir / "other.key");
    WriteFileText(dir / "KavrinovaConfig.ini",
                  "[User]\nNumb=1\nUserName0=Admin\nUserPass0=" + foreign.Seal("pw") + "\n");
    const auto users = ReadLogonUsers(dir / "KavrinovaConfig.ini", dir / "kavrinova.key");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_FALSE(users[0].password.has_value());
    EXPECT_FALSE(PasswordMatches(users[0], "pw"));
    EXPECT_FALSE(PasswordMatches(users[0], ""));
}

// The pairs cover a difference in the last character and a text that is the beginning of the
// other, in both orders.
TEST(LogonUsers, PasswordComparison) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"", "", true},       {"abc", "abc", true}, {"abc", "abd", false},
        {"abc", "ab", false}, {"ab", "abc", false}, {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordsEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace kav::dialogs
