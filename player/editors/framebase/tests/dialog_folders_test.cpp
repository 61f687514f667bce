#include "player/editors/framebase/dialog_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/temp_program_folder.h"

namespace kav::editors::framebase {
namespace {

TEST(DialogStartFolder, TheProgramsFolderOnlyWhenItIsThere) {
    kav::testing::TempProgramFolder home;
    EXPECT_TRUE(DialogStartFolder("Documents").isEmpty());
    std::filesystem::create_directory(home / "Documents");
    EXPECT_EQ(DialogStartFolder("Documents").toStdString(), (home / "Documents").string());
    EXPECT_TRUE(DialogStartFolder("Clock").isEmpty());
    // A file of that name is no folder to start in.
    std::ofstream(home / "Clock") << "x";
    EXPECT_TRUE(DialogStartFolder("Clock").isEmpty());
}

}  // namespace
}  // namespace kav::editors::framebase
