#include "player/mainwindow/package/pjexport_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "platform/win/gettext.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

namespace fs = std::filesystem;
using kav::testing::ReadFileText;
using kav::testing::TempDir;
using kav::testing::WriteFileText;

constexpr const char* kExportedProid = "{0B3A0C51-7E42-4B8E-9F1A-2C5D8E7B4A10}";

TEST(PackageDialog, ExportsAndImportsThroughTheDialog) {
    TempDir dir;
    WriteFileText(dir / "pic.png", "picture bytes");
    PackageSource source;
    source.document = {
        {"ScreenCount", 1},
        {"Proid", kExportedProid},
        {"Screen",
         {{{"elementlist",
            {{{"ElementC_Type", "picture"},
              {"ElementC_ElementList", {{{"Element_RealName", (dir / "pic.png").string()}}}}}}}}}}};
    source.baseFolder = dir.path();
    win::ScriptedPrompter prompter;
    std::vector<int> told;
    timportfile_status status;
    RunPackageDialog(nullptr, prompter, 0, dir / "a.pkgqy", source, {}, status,
                     [&told](int opmode) { told.push_back(opmode); });
    EXPECT_TRUE(fs::exists(dir / "a.pkgqy"));
    EXPECT_FALSE(status.errorfile);

    RunPackageDialog(nullptr, prompter, 1, dir / "a.pkgqy", {}, dir / "Project", status,
                     [&told](int opmode) { told.push_back(opmode); });
    EXPECT_FALSE(status.errorfile);
    EXPECT_FALSE(status.Illegalexit);
    EXPECT_EQ(fs::path(status.returnfilename), dir / "Project" / kExportedProid / "backup.qy");
    EXPECT_EQ(ReadFileText(dir / "Project" / kExportedProid / "pic.png"), "picture bytes");
    EXPECT_EQ(told, (std::vector<int>{0, 1}));
    EXPECT_TRUE(prompter.asked().empty());
}

TEST(PackageDialog, FailedImportSaysWhyAndSetsErrorfile) {
    TempDir dir;
    WriteFileText(dir / "bad.pkgqy", "not a package");
    win::ScriptedPrompter prompter;
    timportfile_status status;
    RunPackageDialog(nullptr, prompter, 1, dir / "bad.pkgqy", {}, dir / "Project", status);
    EXPECT_TRUE(status.errorfile);
    EXPECT_TRUE(status.returnfilename.empty());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_NE(prompter.asked()[0].text.find("Not a program package"), std::string::npos);
}

// An operator who reads German is told why in German, the file named in the text.
TEST(PackageDialog, FailedImportSaysWhyInTheLanguageShown) {
    win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    win::SetTranslationLanguage("de");
    TempDir dir;
    WriteFileText(dir / "bad.pkgqy", "not a package");
    win::ScriptedPrompter prompter;
    timportfile_status status;
    RunPackageDialog(nullptr, prompter, 1, dir / "bad.pkgqy", {}, dir / "Project", status);
    win::SetTranslationLanguage("en");
    ASSERT_EQ(prompter.asked().size(), 1u);
    const std::string text = prompter.asked()[0].text;
    win::SetTranslationLanguage("de");
    const std::string reason = win::_("Not a program package: %1");
    std::string expected = win::_("Import failed: ") + reason;
    win::SetTranslationLanguage("en");
    ASSERT_NE(reason, "Not a program package: %1") << "the German catalog lacks the text";
    expected.replace(expected.find("%1"), 2, (dir / "bad.pkgqy").string());
    EXPECT_EQ(text, expected);
}

TEST(PackageDialog, CancelBeforeStartIsAnIllegalExit) {
    win::ScriptedPrompter prompter;
    Tfrmpjexport dialog(prompter);
    dialog.opmode = 1;
    dialog.show();
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.status.Illegalexit);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace kav::mainwindow
