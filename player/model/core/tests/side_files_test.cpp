/*
 * Checks how an element's side file moves between a working copy in the cache folder and a saved
 * copy in the project's folder. SaveSideFile copies working to saved, RestoreSideFile copies saved
 * back over working, and DeleteSideFile removes the working copy alone. Paths are built from ids,
 * so an id that is not a GUID in braces, or a suffix without a leading dot, throws InvalidIdError.
 * The folders come from the current AppContext, shared state that InstallAppContext switches.
 */
#include <gtest/gtest.h>

#include "player/model/core/app_context.h"
#include "player/model/core/side_files.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using kav::testing::ReadFileText;
using kav::testing::WriteFileText;

const std::string kProject = "{00112233-4455-6677-8899-AABBCCDDEEFF}";
const std::string kElement = "{A1B2C3D4-0000-1111-2222-333344445555}";

TEST(SideFilesTest, DefaultContextUsesTheWorkFoldersBesideTheProgram) {
    kav::testing::TempProgramFolder home;
    AppContext& context = CurrentAppContext();
    EXPECT_EQ(context.CacheFolderPath(), home / "caches");
    EXPECT_EQ(context.ProjectFolderPath(), home / "Project");
    EXPECT_EQ(context.TempFolderPath(), home / "temp");
    EXPECT_TRUE(std::filesystem::is_directory(home / "caches"));
    EXPECT_EQ(context.WeatherSource(), nullptr);
    EXPECT_EQ(context.SensorReadings().humidity2, "Unknow");
}

TEST(SideFilesTest, SaveRestoreAndDelete) {
    kav::testing::TempProgramFolder home;
    const auto working = home / "caches" / (kElement + ".txfpic");
    const auto saved = home / "Project" / kProject / (kElement + ".txfpic");
    // A missing source is an ordinary outcome: the call returns false and creates no saved file.
    EXPECT_FALSE(SaveSideFile(kProject, kElement, ".txfpic"));  // no working copy yet
    EXPECT_FALSE(std::filesystem::exists(saved));

    WriteFileText(working, "pages v1");
    EXPECT_TRUE(SaveSideFile(kProject, kElement, ".txfpic"));
    EXPECT_EQ(ReadFileText(saved), "pages v1");

    // Changing the working copy gives the restore something to overwrite, as the saved copy still
    // holds "pages v1".
    WriteFileText(working, "edited");
    EXPECT_TRUE(RestoreSideFile(kProject, kElement, ".txfpic"));
    EXPECT_EQ(ReadFileText(working), "pages v1");

    EXPECT_TRUE(DeleteSideFile(kElement, ".txfpic"));
    EXPECT_FALSE(std::filesystem::exists(working));
    EXPECT_FALSE(DeleteSideFile(kElement, ".txfpic"));
    EXPECT_TRUE(std::filesystem::exists(saved));
}

TEST(SideFilesTest, IdsThatAreNotGuidTextAreRefused) {
    kav::testing::TempProgramFolder home;
    WriteFileText(home / "caches" / (kElement + ".txfpic"), "x");
    // The third entry starts with a valid GUID, so the whole text must be checked and not just its
    // beginning. The last one has a G where a hex digit belongs.
    const std::string bad[] = {"",
                               "../../etc",
                               "{00112233-4455-6677-8899-AABBCCDDEEFF}/..",
                               "project 1",
                               "00112233-4455-6677-8899-AABBCCDDEEFF",
                               "{00112233-4455-6677-8899-AABBCCDDEEFG}"};
    for (const auto& id : bad) {
        EXPECT_THROW(SaveSideFile(id, kElement, ".txfpic"), InvalidIdError) << id;
        EXPECT_THROW(RestoreSideFile(id, kElement, ".txfpic"), InvalidIdError) << id;
        EXPECT_THROW(SaveSideFile(kProject, id, ".txfpic"), InvalidIdError) << id;
        EXPECT_THROW(DeleteSideFile(id, ".txfpic"), InvalidIdError) << id;
    }
    EXPECT_THROW(DeleteSideFile(kElement, "/../x"), InvalidIdError);
    EXPECT_THROW(DeleteSideFile(kElement, "txfpic"), InvalidIdError);
    // Some of the refused calls had a valid project id, so this shows that all ids are checked
    // before the project folder is made.
    EXPECT_FALSE(std::filesystem::exists(home / "Project" / kProject));
    try {
        SaveSideFile("../x", kElement, ".txfpic");
    } catch (const InvalidIdError& error) {
        EXPECT_NE(std::string(error.what()).find("not a GUID"), std::string::npos);
    }
}

// The one-letter folder names differ from the default caches, Project and temp, so a path built
// from the wrong context is easy to tell.
class FixedContext : public AppContext {
  public:
    explicit FixedContext(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path CacheFolderPath() const override { return root_ / "c"; }
    std::filesystem::path ProjectFolderPath() const override { return root_ / "p"; }
    std::filesystem::path TempFolderPath() const override { return root_ / "t"; }
    TPlayWeatherList* WeatherSource() const override { return nullptr; }
    SensorTexts SensorReadings() const override { return {}; }

  private:
    std::filesystem::path root_;
};

TEST(SideFilesTest, InstalledContextDecidesTheFolders) {
    kav::testing::TempDir dir;
    FixedContext context(dir.path());
    InstallAppContext(&context);
    EXPECT_EQ(CacheSideFile(kElement, ".gpic"), dir / "c" / (kElement + ".gpic"));
    EXPECT_EQ(ProjectSideFile(kProject, kElement, ".gpic"), dir / "p" / kProject / (kElement + ".gpic"));
    // The context is a local object, so it is taken out again before it goes out of scope; from
    // then on the paths no longer lead to its folder.
    InstallAppContext(nullptr);
    EXPECT_NE(CacheSideFile(kElement, ".gpic").parent_path(), dir / "c");
}

}  // namespace
}  // namespace kav::model
