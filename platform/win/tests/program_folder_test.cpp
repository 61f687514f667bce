#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "platform/win/gettext.h"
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
