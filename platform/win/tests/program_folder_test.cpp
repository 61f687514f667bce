#include "platform/win/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/win/gettext.h"
#include "testing/forked_child.h"
#include "testing/shared_temp_folder.h"
#include "testing/temp_program_folder.h"

namespace kav::win {
namespace {

TEST(ProgramFolder, ResolutionFollowsItsOrder) {
    ProgramFolderInputs in;
    in.kavrinovaHome = "/srv/kav";
    in.executableDir = "/opt/kav/bin";
    in.executableDirWritable = true;
    in.xdgDataHome = "/home/u/.data";
    in.home = "/home/u";
    EXPECT_EQ(ResolveProgramFolder(in), "/srv/kav");
    in.kavrinovaHome.reset();
    EXPECT_EQ(ResolveProgramFolder(in), "/opt/kav/bin");
    in.executableDirWritable = false;
    EXPECT_EQ(ResolveProgramFolder(in), "/home/u/.data/kavrinova");
    in.xdgDataHome.reset();
    EXPECT_EQ(ResolveProgramFolder(in), "/home/u/.local/share/kavrinova");
    // Without HOME, the account's home; without that either, a folder of the user's own name in the
    // shared temporary folder.
    in.home.reset();
    in.accountHome = "/home/account";
    in.temporaryFolder = "/var/tmp";
    in.userId = 1234;
    EXPECT_EQ(ResolveProgramFolder(in), "/home/account/.local/share/kavrinova");
    in.accountHome.reset();
    EXPECT_EQ(ResolveProgramFolder(in), "/var/tmp/kavrinova-1234");
    EXPECT_TRUE(IsFoundProgramFolder(in));
    in.executableDirWritable = true;
    EXPECT_FALSE(IsFoundProgramFolder(in));
}

// A found program folder is used only when no one but its user (and root) can change it or a folder
// on its way. Each case is laid out under a temporary folder of root's.
TEST(ProgramFolder, AFoundFolderThatOthersCanChangeIsRefusedWithItsName) {
    if (::geteuid() != 0) GTEST_SKIP() << "folders of another user need root to lay out";
    namespace fs = std::filesystem;
    constexpr uid_t kOperator = 4242;
    constexpr uid_t kStranger = 4343;
    const struct {
        const char* label;
        fs::perms topMode;  // the folder above
        uid_t topOwner;
        fs::perms mode;  // the program folder
        uid_t owner;
        const char* problem;  // empty: used
    } cases[] = {
        {"own folder", fs::perms(0755), 0, fs::perms(0700), kOperator, ""},
        {"own folder, readable", fs::perms(0755), 0, fs::perms(0755), kOperator, ""},
        {"in a shared folder that keeps files apart", fs::perms(01777), 0, fs::perms(0700), kOperator, ""},
        {"made by another user", fs::perms(01777), 0, fs::perms(0777), kStranger, "belongs to another user"},
        {"made by another user, private", fs::perms(01777), 0, fs::perms(0700), kStranger,
         "belongs to another user"},
        {"others may write it", fs::perms(0755), 0, fs::perms(0777), kOperator, "other users may change it"},
        {"the group may write it", fs::perms(0755), 0, fs::perms(0770), kOperator,
         "other users may change it"},
        {"above it another user's", fs::perms(0777), kStranger, fs::perms(0700), kOperator,
         "on its way belongs to another user"},
        {"above it anyone may rename it", fs::perms(0777), 0, fs::perms(0700), kOperator,
         "other users may change the folder"},
    };
    for (const auto& c : cases) {
        kav::testing::TempDir dir;
        const fs::path top = dir / "shared";
        const fs::path folder = top / "kavrinova-4242";
        fs::create_directories(folder);
        ASSERT_EQ(::chown(folder.c_str(), c.owner, c.owner), 0);
        fs::permissions(folder, c.mode);
        ASSERT_EQ(::chown(top.c_str(), c.topOwner, c.topOwner), 0);
        fs::permissions(top, c.topMode);
        const auto problem = FoundFolderProblem(folder, kOperator);
        if (*c.problem == '\0') {
            EXPECT_FALSE(problem.has_value()) << c.label << ": " << problem.value_or("");
            continue;
        }
        ASSERT_TRUE(problem.has_value()) << c.label;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << c.label << ": " << *problem;
        EXPECT_NE(problem->find("\"" + folder.string() + "\""), std::string::npos)
            << c.label << ": " << *problem;
    }
}

// A link on the way counts for itself (its owner may point it elsewhere) and for where it leads.
TEST(ProgramFolder, LinksOnTheWayOfAFoundFolderAreCheckedBothWays) {
    if (::geteuid() != 0) GTEST_SKIP() << "folders of another user need root to lay out";
    namespace fs = std::filesystem;
    kav::testing::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path strangers = dir / "strangers";
    fs::create_directories(strangers / "kavrinova");
    ASSERT_EQ(::chown(strangers.c_str(), 4343, 4343), 0);
    ASSERT_EQ(::chown((strangers / "kavrinova").c_str(), 4242, 4242), 0);
    fs::create_directory_symlink(strangers, dir / "link");
    const auto through = FoundFolderProblem(dir / "link" / "kavrinova", 4242);
    ASSERT_TRUE(through.has_value());
    EXPECT_NE(through->find("strangers"), std::string::npos) << *through;

    const fs::path own = dir / "own";
    fs::create_directories(own);
    ASSERT_EQ(::chown(own.c_str(), 4242, 4242), 0);
    fs::create_directory_symlink(own, dir / "strangerslink");
    ASSERT_EQ(::lchown((dir / "strangerslink").c_str(), 4343, 4343), 0);
    const auto owned = FoundFolderProblem(dir / "strangerslink", 4242);
    ASSERT_TRUE(owned.has_value());
    EXPECT_NE(owned->find("strangerslink"), std::string::npos) << *owned;
}

// A start without HOME falls back to the shared temporary folder, where another user made the folder
// first, open to all: the operator's start refuses it and names it; without that folder the operator
// gets one that only they can enter, which the other user cannot read.
TEST(ProgramFolder, WithoutHomeTheSharedTemporaryFolderIsUsedOnlyWhenItIsTheUsersOwn) {
    namespace fs = std::filesystem;
    kav::testing::TestUser op;
    kav::testing::TestUser stranger;
    if (!op.available() || !stranger.available()) GTEST_SKIP() << op.why() << stranger.why();
    const kav::testing::SharedTempFolder shared;
    const fs::path folder = shared / ("kavrinova-" + std::to_string(op.identity().uid));
    auto withoutHome = [&] { shared.StartWithoutHome(); };

    const auto made = kav::testing::RunForked(
        [&] {
            withoutHome();
            if (::mkdir(folder.c_str(), 0777) != 0 || ::chmod(folder.c_str(), 0777) != 0) return 1;
            return 0;
        },
        stranger.identity());
    ASSERT_TRUE(made.exited && made.code == 0);
    const auto refused = kav::testing::RunForked(
        [&] {
            withoutHome();
            const auto refusal = ProgramFolderRefusal();
            if (!refusal) return 1;
            if (refusal->find("\"" + folder.string() + "\"") == std::string::npos) return 2;
            return fs::exists(folder / "Log") ? 3 : 0;
        },
        op.identity());
    EXPECT_TRUE(refused.exited && refused.code == 0) << refused.code;

    fs::remove_all(folder);
    const auto used = kav::testing::RunForked(
        [&] {
            withoutHome();
            if (ProgramFolderRefusal()) return 1;
            if (ProgramFolder() != folder) return 2;
            kav::testing::WriteFileText(folder / "KavrinovaConfig.ini", "[Settings]\n");
            return 0;
        },
        op.identity());
    ASSERT_TRUE(used.exited && used.code == 0) << used.code;
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, op.identity().uid);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const auto peek = kav::testing::RunForked(
        [&] { return kav::testing::ReadFileText(folder / "KavrinovaConfig.ini").empty() ? 0 : 1; },
        stranger.identity());
    EXPECT_TRUE(peek.exited && peek.code == 0) << "the other user read the operator's settings";
}

// The catalogs are part of the program: they are read beside the executable even when the program
// folder (where settings and projects live) is elsewhere, and from the program folder only when the
// executable has none.
TEST(ProgramFolder, CatalogsAreReadBesideTheExecutableFirst) {
    kav::testing::TempProgramFolder home;
    const std::filesystem::path besideProgram = ExecutablePath().parent_path() / "locale";
    std::error_code ec;
    const bool existed = std::filesystem::is_directory(besideProgram, ec);
    if (!existed) {
        EXPECT_EQ(CatalogFolder(), home.path() / "locale");
    }
    std::filesystem::create_directories(besideProgram, ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(CatalogFolder(), besideProgram);
    if (!existed) std::filesystem::remove(besideProgram, ec);
}

TEST(ProgramFolder, EnvironmentPointsItAndWorkFoldersAreCreated) {
    kav::testing::TempProgramFolder home;
    EXPECT_EQ(ProgramFolder(), home.path());
    const std::string_view names[] = {"Log", "lib", "Project", "temp", "caches", "package"};
    EnsureWorkFolders(names);
    for (auto name : names)
        EXPECT_TRUE(std::filesystem::is_directory(home / name)) << name;
    EXPECT_EQ(WorkFolder("Config"), home / "Config");
    EXPECT_FALSE(ExecutablePath().empty());
}

}  // namespace
}  // namespace kav::win
