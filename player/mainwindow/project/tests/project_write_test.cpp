/*
 * Checks that saving a project yields an exact JSON text, that a backup leaves the open document
 * untouched, and that loading and saving again gives the same bytes. BuildSample fills two
 * screens; a test then saves through WriteProjectFile or Tm_probkupTimer and reads the file back
 * with ReadProjectFile. The results are compared with Fplaybilljson, the document in memory, and
 * with the programs on the screens. The project id ties the steps together: it starts empty, is
 * made on the way to a file, and must then stay the same.
 */
#include <gtest/gtest.h>

#include "platform/win/guid.h"
#include "player/mainwindow/project/project_text.h"
#include "player/mainwindow/project/tests/project_fixture.h"
#include "player/mainwindow/project/tests/project_model.h"

namespace kav::mainwindow::testing {
namespace {

using kav::model::Json;
using kav::model::ReadInt;
using kav::model::ReadText;

// A project of several programs, areas and elements on both screens; the media files exist.
class ProjectWriteTest : public ProjectTest {
  protected:
    // The counts asserted below rest on this sample: screen 0 has two programs with three areas
    // between them, screen 1 has one program with two areas. Some names repeat across the screens,
    // so a name alone does not identify a program.
    void BuildSample() {
        media = home / "media";
        std::filesystem::create_directories(media);
        kav::testing::WriteFileText(media / "news.txt", "news");
        kav::testing::WriteFileText(media / "logo.png", "png");

        auto& first = AddProgram(Screen(0), "Program Page-1", kav::model::kNormalProgram, clock);
        first.FPlayTime = 45;
        first.FBackMusicList = {(media / "news.txt").string()};
        AddTextFile(AddArea(first, "text", "Text-1", 0, 0, 64, 32), (media / "news.txt").string());
        auto& pictures = AddArea(first, "picture", "Picture-1", 64, 0, 64, 64);
        AddPictureFile(pictures, (media / "logo.png").string(), kav::model::kPicPicture);
        // An address in place of a path: this entry has no media file behind it on disk.
        AddPictureFile(pictures, "http://example.invalid/live", kav::model::kPicStreamUrl);

        auto& urgent = AddProgram(Screen(0), "Program Page-2", kav::model::kUrgentProgram, clock);
        AddElement(AddArea(urgent, "datetime", "Date Time-1", 0, 32, 128, 32), "clock");

        auto& other = AddProgram(Screen(1), "Program Page-1", kav::model::kNormalProgram, clock);
        AddElement(AddArea(other, "timer", "Timer-1", 0, 0, 96, 32), "timer");
        AddArea(other, "text", "Text-1", 0, 0, 32, 16);  // no elements
    }

    std::filesystem::path media;
};

TEST_F(ProjectWriteTest, EmptyDocumentText) {
    Project().ResetProjectDocument();
    // ScreenCount is 1 although Screen is an empty array, so in a reset document the count is not
    // the array's length. The text is compared whole, which fixes the key order, the one-space
    // indent and the CR LF line ends.
    EXPECT_EQ(ProjectFileText(Project().Fplaybilljson),
              "{\r\n \"ProgramVersion\": \"3.0\",\r\n \"ScreenCount\": 1,\r\n \"Proid\": \"\",\r\n"
              " \"Screen\": [],\r\n \"minfolist\": []\r\n}");
    EXPECT_TRUE(Project().Fscreenjson().is_array());
    EXPECT_TRUE(Project().Fscreenjson().empty());
}

TEST_F(ProjectWriteTest, ScreensWithoutProgramsKeepTheProjectIdAsItIs) {
    const std::string text = Project().BuildProjectStream();
    // Screens are written with their sizes even when they hold no programs, and here ScreenCount
    // does match the array. Neighbouring objects in an array meet as },{ on one line, which this
    // text pins down.
    EXPECT_EQ(text,
              "{\r\n \"ProgramVersion\": \"3.0\",\r\n \"ScreenCount\": 2,\r\n \"Proid\": \"\",\r\n"
              " \"Screen\": [\r\n  {\r\n   \"playwidth\": 128,\r\n   \"playheight\": 64,\r\n"
              "   \"playlist\": [],\r\n   \"elementlist\": []\r\n  },{\r\n   \"playwidth\": 96,\r\n"
              "   \"playheight\": 32,\r\n   \"playlist\": [],\r\n   \"elementlist\": []\r\n  }],\r\n"
              " \"minfolist\": []\r\n}");
    EXPECT_EQ(Project().ProjectId(), "");
}

TEST_F(ProjectWriteTest, DocumentHoldsProgramsAreasAndElementsInOrder) {
    BuildSample();
    const auto path = folders.project / "show.qy";
    Project().WriteProjectFile(path);

    // The id is empty until a save; writing a project with programs makes a GUID, and the file has
    // to carry that same id.
    EXPECT_TRUE(kav::win::IsGuidText(Project().ProjectId()));
    EXPECT_EQ(ui.caption, "Kavrinova 2017 RARI Rivod Odever-show.qy");
    const auto doc = ReadProjectFile(path);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(*doc, Project().Fplaybilljson);
    EXPECT_EQ(ReadText(*doc, "Proid"), Project().ProjectId());
    EXPECT_EQ(ReadInt(*doc, "ScreenCount"), 2);
    const Json& screen0 = (*doc)["Screen"][0];
    ASSERT_EQ(screen0["playlist"].size(), 2u);
    EXPECT_EQ(ReadText(screen0["playlist"][1], "Pro_name"), "Program Page-2");
    // elementlist is flat per screen: two areas of the first program, then one of the second, so
    // index 1 is the picture area and index 2 the date-time area. The parent id links an area to
    // its program.
    ASSERT_EQ(screen0["elementlist"].size(), 3u);
    const Json& pictures = screen0["elementlist"][1];
    EXPECT_EQ(ReadText(pictures, "ElementC_Type"), "picture");
    EXPECT_EQ(ReadText(pictures, "ElementC_ParentPlayUniqulid"), Screen(0).programs[0]->FPlayUniqustr);
    ASSERT_EQ(pictures["ElementC_ElementList"].size(), 2u);
    EXPECT_EQ(ReadText(pictures["ElementC_ElementList"][0], "Element_RealName"),
              (media / "logo.png").string());
    EXPECT_EQ(ReadText(screen0["elementlist"][2], "ElementC_ParentPlayUniqulid"),
              Screen(0).programs[1]->FPlayUniqustr);
    EXPECT_EQ(ReadInt((*doc)["Screen"][1], "playwidth"), 96);
    // The file is plain ASCII with CR LF line ends only, and no temporary file is left behind.
    const std::string bytes = kav::testing::ReadFileText(path);
    // Where char is signed, c > 0 fails for bytes from 0x80 up as well as for a zero byte.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c > 0; }));
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        EXPECT_EQ(bytes[at - 1], '\r');
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folders.project), {}), 1);
}

TEST_F(ProjectWriteTest, BackupLeavesTheOpenDocumentAlone) {
    BuildSample();
    Project().SetCurrentProjectPath(folders.project / "show.qy");
    Project().WriteProjectFile(Project().CurrentProjectPath());
    // A copy by value, so that a change the backup made to the open document would show in the
    // comparison at the end.
    const Json before = Project().Fplaybilljson;
    // The save above sets the caption; this marker reveals whether the backup sets it too.
    ui.caption = "unchanged";
    // Makes the screens differ from the saved document: screen 1 now has two programs, while
    // Fplaybilljson still holds one.
    AddProgram(Screen(1), "Program Page-2", kav::model::kNormalProgram, clock);

    ASSERT_TRUE(Project().Tm_probkupTimer());
    const auto backup = ReadProjectFile(folders.temp / "show-bak.qy");
    ASSERT_TRUE(backup.has_value());
    EXPECT_EQ((*backup)["Screen"][1]["playlist"].size(), 2u);
    EXPECT_EQ(ReadText(*backup, "Proid"), Project().ProjectId());
    EXPECT_EQ(Project().Fplaybilljson, before);
    EXPECT_EQ(ui.caption, "unchanged");
}

TEST_F(ProjectWriteTest, BackupNames) {
    // Without a project file: bak + month + day of the local date.
    std::tm march7{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and gives the 03 in bak0307.
    // Noon keeps the date well clear of midnight, and tm_isdst -1 leaves daylight saving to
    // mktime.
    march7.tm_year = 2026 - 1900;
    march7.tm_mon = 2;
    march7.tm_mday = 7;
    march7.tm_hour = 12;
    march7.tm_isdst = -1;
    clock.SetNow(std::chrono::system_clock::from_time_t(std::mktime(&march7)));
    EXPECT_EQ(Project().BackupPath(), folders.temp / "bak0307.qy");
    ASSERT_TRUE(Project().Tm_probkupTimer());
    EXPECT_TRUE(std::filesystem::exists(folders.temp / "bak0307.qy"));
    // The backup made a project id, which the next save keeps.
    const std::string id = Project().ProjectId();
    // No program exists in this test, yet the backup makes an id, unlike BuildProjectStream on its
    // own.
    EXPECT_TRUE(kav::win::IsGuidText(id));

    // Just the file's name counts for the backup: its folder is dropped and -bak goes before the
    // extension.
    Project().SetCurrentProjectPath(home / "elsewhere" / "show.qy");
    EXPECT_EQ(Project().BackupPath(), folders.temp / "show-bak.qy");
    // A backup that cannot be written is reported, not thrown.
    std::filesystem::remove_all(folders.temp);
    // With a regular file at the folder's path no backup can be created below it, which forces the
    // failure.
    kav::testing::WriteFileText(folders.temp, "a file where the folder should be");
    EXPECT_FALSE(Project().Tm_probkupTimer());
    EXPECT_EQ(Project().ProjectId(), id);
}

TEST_F(ProjectWriteTest, WriteThenLoadGivesTheSameBytes) {
    BuildSample();
    const auto first = folders.project / "first.qy";
    Project().WriteProjectFile(first);

    // A second editor with fresh screens loads the file and saves it again.
    auto fresh = FreshScreens();
    auto other = MakeProject(fresh);
    ASSERT_TRUE(other->LoadProjectFile(first));
    const auto second = folders.project / "second.qy";
    other->WriteProjectFile(second);
    // Equal bytes mean that loading kept what the writer puts out, ids included, and that the
    // second save made no new ones.
    EXPECT_EQ(kav::testing::ReadFileText(second), kav::testing::ReadFileText(first));
    EXPECT_EQ(other->ProjectId(), Project().ProjectId());
    // The text area without elements survives.
    ASSERT_EQ(fresh[1]->programs.size(), 1u);
    EXPECT_EQ(fresh[1]->programs[0]->fPlayAreaList.size(), 2u);
}

}  // namespace
}  // namespace kav::mainwindow::testing
