/*
 * Takes passwords through sealing and opening with real key files in a temporary folder, one per
 * test. Success is checked with the same key, also from a second sealer on the same file. Failures
 * come as nullopt for a value and as an exception for a key file, which must keep its content.
 */
#include "common/passwords/password_seal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "testing/temp_program_folder.h"

namespace kav::common {
namespace {

TEST(PasswordSealer, SealedValuesOpenAndNeverShowTheClearText) {
    kav::testing::TempDir dir;
    PasswordSealer sealer(dir / "key");
    for (std::string clear : {"", "secret", "p\xC3\xA4sswort with spaces=and;signs"}) {
        std::string sealed = sealer.Seal(clear);
        EXPECT_TRUE(PasswordSealer::IsSealed(sealed));
        // An empty text is found in any string, so the search would prove nothing for it.
        if (!clear.empty()) {
            EXPECT_EQ(sealed.find(clear), std::string::npos);
        }
        EXPECT_NE(sealer.Seal(clear), sealed) << "each seal uses a fresh nonce";
        EXPECT_EQ(sealer.Open(sealed), clear);
    }
    struct stat st {};
    ASSERT_EQ(stat((dir / "key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PasswordSealer, ClearValuesOfOlderFilesAreTakenAsTheyAre) {
    kav::testing::TempDir dir;
    PasswordSealer sealer(dir / "key");
    EXPECT_EQ(sealer.Open("oldpass"), "oldpass");
    EXPECT_EQ(sealer.Open(""), "");
}

TEST(PasswordSealer, AnotherInstallationsKeyOrDamageCannotOpen) {
    kav::testing::TempDir dir;
    PasswordSealer first(dir / "key1");
    PasswordSealer second(dir / "key2");
    std::string sealed = first.Seal("secret");
    EXPECT_EQ(second.Open(sealed), std::nullopt);
    std::string damaged = sealed;
    // The box of "secret" has 46 bytes, so its base64 ends in "==" and the third character from
    // the end is the last to carry data. Choosing between 'A' and 'B' makes sure that it changes.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_EQ(first.Open(damaged), std::nullopt);
    // Neither value gets as far as the key: '!' is no base64 character, and the next has nothing
    // after its prefix.
    EXPECT_EQ(first.Open("$sealed1$!!!"), std::nullopt);
    EXPECT_EQ(first.Open("$sealed1$"), std::nullopt);
    // The key is kept: a second sealer on the same file opens the first one's values.
    EXPECT_EQ(PasswordSealer(dir / "key1").Open(sealed), "secret");
}

TEST(PasswordSealer, ADamagedKeyFileIsNotReplaced) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "key", "short");
    EXPECT_THROW(PasswordSealer(dir / "key"), std::runtime_error);
    EXPECT_EQ(kav::testing::ReadFileText(dir / "key"), "short");
}

}  // namespace
}  // namespace kav::common
