/*
 * Writes project documents to the project folder, loads them through the editor and checks what
 * arrives in the fake screens, trees and dialogs. Accepted files are followed down to single tree
 * nodes; refused ones must give a message and leave the earlier content in place. Tests that loop
 * over a table use one editor for the rows, so a row starts from what the row before left, and the
 * screen, file or message count is reset or noted where that matters.
 */
#include <gtest/gtest.h>

#include "player/mainwindow/project/project_text.h"
#include "player/mainwindow/project/tests/project_documents.h"
#include "player/mainwindow/project/tests/project_fixture.h"
#include "player/mainwindow/project/tests/project_model.h"

namespace kav::mainwindow::testing {
namespace {

class ProjectLoadTest : public ProjectTest {
  protected:
    ProjectLoadTest() {
        // Only `present` is written to disk. Its content is no real picture, which is enough here
        // because the tests look at names and at whether the file exists.
        present = (home / "present.png").string();
        missing = (home / "missing.png").string();
        kav::testing::WriteFileText(present, "png");
    }

    // A second document under the same name replaces the first, so a loop can load the same path
    // again with new content.
    std::filesystem::path WriteDocument(const Json& document, const std::string& name = "load.qy") {
        const auto path = folders.project / name;
        kav::testing::WriteFileText(path, ProjectFileText(document));
        return path;
    }

    // Screen 0 with content the loader must not touch when it refuses a file.
    void FillScreen0() {
        Screen(0).tree.AddRoot("before", 18, 18, 100);
        AddProgram(Screen(0), "Kept", kav::model::kNormalProgram, clock);
    }

    // Expects FillScreen0 to have run and no project to have been opened before, since it also
    // wants an empty project path. A failing ASSERT leaves only this helper; the calling test goes
    // on.
    void ExpectScreen0Untouched() {
        ASSERT_NE(Screen(0).tree.Root(), nullptr);
        EXPECT_EQ(Screen(0).tree.Root()->text, "before");
        ASSERT_EQ(Screen(0).programs.size(), 1u);
        EXPECT_EQ(Screen(0).programs[0]->FPlayName, "Kept");
        EXPECT_TRUE(Project().CurrentProjectPath().empty());
    }

    std::string present;
    std::string missing;
};

TEST_F(ProjectLoadTest, BuildsProgramsAreasAndTrees) {
    // Areas find their program by parent id, not by their place in the list: the first two name
    // {P1} and go to Main, the third names {P2} and goes to Alarm. The 2 given to Alarm is read
    // back below as kUrgentProgram.
    const Json document = ProjectDocument(
        {ScreenObject({ProgramObject("{P1}", "Main"), ProgramObject("{P2}", "Alarm", {}, 2)},
                      {AreaObject("text", "Text-1", "{P1}", {ElementObject("")}, 0, 0, 64, 32),
                       AreaObject("picture", "Picture-1", "{P1}", {ElementObject(present)}, 64, 0, 64, 32),
                       AreaObject("datetime", "Date Time-1", "{P2}", {ElementObject("")}, 0, 32, 128, 32)})});
    const auto path = WriteDocument(document);
    ASSERT_TRUE(Project().LoadProjectFile(path));

    // The caption ends with the bare file name, while CurrentProjectPath keeps the whole path.
    EXPECT_EQ(ui.caption, "Kavrinova 2017 RARI Rivod Odever-load.qy");
    EXPECT_EQ(Project().CurrentProjectPath(), path);
    EXPECT_EQ(Project().ProjectId(), "{B0000000-0000-0000-0000-000000000002}");
    EXPECT_FALSE(Project().bOnOpen);
    // The elements name either the existing file or nothing, and an empty name does not count as a
    // lost file.
    EXPECT_TRUE(ui.lostShown.empty());

    FakeScreen& s0 = Screen(0);
    ASSERT_EQ(s0.programs.size(), 2u);
    EXPECT_EQ(s0.playCount, 2);
    const auto& main = *s0.programs[0];
    EXPECT_EQ(main.FIndex, 1);
    EXPECT_EQ(main.Width(), 128);
    EXPECT_EQ(main.Height(), 64);
    ASSERT_EQ(main.fPlayAreaList.size(), 2u);
    const auto& picture = *main.fPlayAreaList[1];
    // The same area has two numbers: iIndex counts from 1 and ChildIndex from 0, so the second
    // area of Main has 2 and 1.
    EXPECT_EQ(picture.iIndex(), 2);
    EXPECT_EQ(picture.ChildIndex(), 1);
    EXPECT_EQ(picture.OwnerHandle(), 77);
    EXPECT_EQ(picture.StartX(), 64);
    ASSERT_EQ(picture.ElementList.size(), 1u);
    EXPECT_EQ(dynamic_cast<kav::model::TMPicText&>(*picture.ElementList[0].element).FRealFileName, present);
    EXPECT_EQ(s0.programs[1]->FPlayKind, kav::model::kUrgentProgram);

    const TreeNode* root = s0.tree.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text, "Screen A");
    EXPECT_EQ(root->ImageIndex, 18);
    EXPECT_EQ(root->StateIndex, 100);
    // The root is left selected and open after a load, and the selection of the screen has been
    // reset exactly once.
    EXPECT_EQ(s0.tree.Selected(), root);
    EXPECT_TRUE(root->expanded);
    EXPECT_EQ(s0.selectionResets, 1);
    ASSERT_EQ(root->Count(), 2);
    const TreeNode* mainNode = root->Child(0);
    EXPECT_EQ(mainNode->text, "Main");
    // The node's data is the program's FIndex, counted from 1; for area nodes further down it is
    // the area's iIndex. Code that maps a node back to its list entry has to subtract 1.
    EXPECT_EQ(mainNode->data, 1);
    EXPECT_EQ(mainNode->ImageIndex, 0);
    // The state index is no fixed offset from the image index: Main has 101 with image 0 and the
    // root 100 with image 18, while the picture area has 114 with image 14.
    EXPECT_EQ(mainNode->StateIndex, 101);
    const TreeNode* alarmNode = root->Child(1);
    // An urgent program gets a suffix and another image in the tree. Main, built without a kind,
    // shows its plain name.
    EXPECT_EQ(alarmNode->text, "Alarm-[Urgent]");
    EXPECT_EQ(alarmNode->data, 2);
    EXPECT_EQ(alarmNode->ImageIndex, 27);
    EXPECT_EQ(alarmNode->SelectedIndex, 27);
    ASSERT_EQ(mainNode->Count(), 2);
    EXPECT_EQ(mainNode->Child(1)->text, "Picture-1");
    EXPECT_EQ(mainNode->Child(1)->data, 2);
    EXPECT_EQ(mainNode->Child(1)->ImageIndex, 14);
    EXPECT_EQ(mainNode->Child(1)->StateIndex, 114);
    EXPECT_EQ(alarmNode->Child(0)->ImageIndex, 5);

    // The file has no second screen: it gets one empty program page.
    FakeScreen& s1 = Screen(1);
    ASSERT_NE(s1.tree.Root(), nullptr);
    EXPECT_EQ(s1.tree.Root()->text, "Screen B");
    ASSERT_EQ(s1.programs.size(), 1u);
    EXPECT_EQ(s1.programs[0]->FPlayName, "Program Page-1");
    EXPECT_EQ(s1.programs[0]->FIndex, 1);
    // The page made for an absent screen takes the size of that screen, 96 wide, not that of the
    // first one.
    EXPECT_EQ(s1.programs[0]->Width(), 96);
    EXPECT_EQ(s1.playCount, 1);
    ASSERT_EQ(s1.tree.Root()->Count(), 1);
    EXPECT_EQ(s1.tree.Root()->Child(0)->text, "Program Page-1");
    EXPECT_EQ(s1.tree.Root()->Child(0)->data, 1);
}

TEST_F(ProjectLoadTest, MoreScreensInTheFileThanConfigured) {
    const Json document = ProjectDocument(
        {ScreenObject({ProgramObject("{P1}", "One")}, {}), ScreenObject({ProgramObject("{P2}", "Two")}, {}),
         ScreenObject({ProgramObject("{P3}", "Three")}, {})},
        3);
    // The third screen has no place to go, yet the load succeeds; its program is left out and does
    // not move to another screen.
    ASSERT_TRUE(Project().LoadProjectFile(WriteDocument(document)));
    ASSERT_EQ(Screen(0).programs.size(), 1u);
    EXPECT_EQ(Screen(0).programs[0]->FPlayName, "One");
    ASSERT_EQ(Screen(1).programs.size(), 1u);
    EXPECT_EQ(Screen(1).programs[0]->FPlayName, "Two");
    // Saving writes the configured screens only.
    EXPECT_EQ(kav::model::ReadInt(*ParseProjectText(Project().BuildProjectStream()), "ScreenCount"), 2);
}

TEST_F(ProjectLoadTest, AreasAreFittedDroppedOrKept) {
    // The screen is 128 x 64. Size is limited first and the start moved after: 500 wide at x 8
    // becomes 128 at 0, and 40 high at y 40 moves up to 24, because 64 - 40 = 24. An area 64 wide
    // at 100 keeps its width and moves to 128 - 64 = 64. The INT32_MAX rows expect the same
    // results as ordinary ones, although start plus width no longer fits in 32 bits. An area 10
    // wide at 200 is dropped, not moved. Without elements, clock and copy areas go and text areas
    // stay.
    const struct {
        const char* name;
        Json area;
        bool kept;
        int x, y, w, h;
    } cases[] = {
        {"inside the screen", AreaObject("text", "a", "{P1}", {}, 10, 10, 20, 20), true, 10, 10, 20, 20},
        {"past the right edge", AreaObject("text", "a", "{P1}", {}, 100, 0, 64, 32), true, 64, 0, 64, 32},
        {"wider than the screen", AreaObject("text", "a", "{P1}", {}, 8, 40, 500, 40), true, 0, 24, 128, 40},
        {"start at the int limit", AreaObject("text", "a", "{P1}", {}, INT32_MAX, 0, 64, 32), true, 64, 0, 64,
         32},
        {"width at the int limit", AreaObject("text", "a", "{P1}", {}, 8, 40, INT32_MAX, 40), true, 0, 24,
         128, 40},
        {"too narrow once moved", AreaObject("text", "a", "{P1}", {}, 200, 0, 10, 32), false, 0, 0, 0, 0},
        {"clock without elements", AreaObject("datetime", "a", "{P1}", {}), false, 0, 0, 0, 0},
        {"copy area without elements", AreaObject("copy", "a", "{P1}", {}), false, 0, 0, 0, 0},
        {"text without elements", AreaObject("text", "a", "{P1}", {}, 1, 2, 30, 10), true, 1, 2, 30, 10},
        {"no program of its parent id", AreaObject("text", "a", "{P9}", {}), false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Json document = ProjectDocument({ScreenObject({ProgramObject("{P1}", "Main")}, {c.area})}, 1);
        ASSERT_TRUE(Project().LoadProjectFile(WriteDocument(document))) << c.name;
        // A successful load replaces the programs, so the list holds only this row's area even
        // when the row before kept one too.
        const auto& areas = Screen(0).programs.at(0)->fPlayAreaList;
        ASSERT_EQ(areas.size(), c.kept ? 1u : 0u) << c.name;
        // The tree follows the list: a dropped area leaves no node under its program.
        EXPECT_EQ(Screen(0).tree.Root()->Child(0)->Count(), c.kept ? 1 : 0) << c.name;
        // The zeros in the rows of dropped areas are fillers and are not compared.
        if (!c.kept) continue;
        EXPECT_EQ(areas[0]->StartX(), c.x) << c.name;
        EXPECT_EQ(areas[0]->StartY(), c.y) << c.name;
        EXPECT_EQ(areas[0]->Width(), c.w) << c.name;
        EXPECT_EQ(areas[0]->Height(), c.h) << c.name;
    }
}

TEST_F(ProjectLoadTest, VersionTwoIsRefusedAndNothingChanges) {
    FillScreen0();
    // The document is complete apart from its version, so nothing else in it explains the refusal.
    const auto path =
        WriteDocument(ProjectDocument({ScreenObject({ProgramObject("{P1}", "Main")}, {})}, 1, "v 2.0"));
    EXPECT_FALSE(Project().LoadProjectFile(path));
    // One message and no more; the load ends at the version check without asking anything further.
    ASSERT_EQ(ui.prompts.asked().size(), 1u);
    EXPECT_EQ(ui.prompts.asked()[0].text, "Project file version not supported!");
    ExpectScreen0Untouched();
}

TEST_F(ProjectLoadTest, FilesThatAreNotProjectsLeaveTheEditorAsItWasAndSayWhy) {
    // Positions in the messages count from 1: in {"Screen": [} the closing brace is byte 13 of 13.
    // Text that stops inside a string or list is reported as ending too early, with its length,
    // here 28 bytes. A file with only a byte order mark and white space counts as empty. Screens
    // and areas are counted from 1 as well, so the second entry of the first screen's list is area
    // 2 on screen 1.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"<not json>", "it is not JSON text (the text goes wrong at byte 1 of 10)"},
        {"{\"Screen\": [}", "it is not JSON text (the text goes wrong at byte 13 of 13)"},
        {"{\"Screen\": [], \"Proid\": \"{B0", "its JSON text ends too early, after 28 bytes"},
        {"", "The file is empty."},
        {"\xEF\xBB\xBF  \r\n", "The file is empty."},
        {"[1, 2, 3]", "its JSON text is not an object"},
        {"{\"ScreenCount\": 1}", "it has no \"Screen\" list"},
        {"{\"ScreenCount\": 1, \"Screen\": \"nope\"}", "The project's \"Screen\" is not a list."},
        {"{\"ScreenCount\": 1, \"Screen\": [7]}", "Screen 1 of the project is not an object."},
        {"{\"ScreenCount\": 1, \"Screen\": [{\"playlist\": [1]}]}",
         "The \"playlist\" of screen 1 is not a list of objects."},
        {"{\"ScreenCount\": 1, \"Screen\": [{\"elementlist\": {\"a\": 1}}]}",
         "The \"elementlist\" of screen 1 is not a list of objects."},
        {"{\"ScreenCount\": 1, \"Screen\": [{\"elementlist\": [{}, {\"ElementC_ElementList\": [\"x\"]}]}]}",
         "(\"ElementC_ElementList\") of area 2 on screen 1 is not a list of objects."},
    };
    FillScreen0();
    const auto bad = folders.project / "bad.qy";
    for (const auto& c : cases) {
        kav::testing::WriteFileText(bad, c.text);
        // The prompter keeps its messages over the whole loop, so the number before the load is
        // needed to see that this row added exactly one.
        const size_t before = ui.prompts.asked().size();
        EXPECT_FALSE(Project().LoadProjectFile(bad)) << c.text;
        ExpectScreen0Untouched();
        const auto asked = ui.prompts.asked();
        ASSERT_EQ(asked.size(), before + 1) << c.text;
        EXPECT_EQ(asked.back().icon, kav::win::PromptIcon::Error);
        // The last line of the expected text is taken from the actual one. This therefore checks
        // the first two lines word for word and that just one more line follows; the reason in it
        // is checked separately below.
        EXPECT_EQ(asked.back().text, "Project file cannot be opened!\n" + bad.string() + "\n" +
                                         asked.back().text.substr(asked.back().text.rfind('\n') + 1));
        EXPECT_NE(asked.back().text.find(c.reason), std::string::npos) << asked.back().text;
        ASSERT_FALSE(logged.empty());
        // A search backwards from position 0 can only match at the start, so the result 0 means
        // that the log line begins with this text.
        EXPECT_EQ(logged.back().rfind("Project file cannot be opened: " + bad.string() + ": ", 0), 0u);
        EXPECT_NE(logged.back().find(c.reason), std::string::npos) << logged.back();
    }
    // A path that was never written takes the same way out: a message with its reason and an
    // untouched screen.
    EXPECT_FALSE(Project().LoadProjectFile(folders.project / "absent.qy"));
    ExpectScreen0Untouched();
    EXPECT_NE(ui.prompts.asked().back().text.find("The file does not exist."), std::string::npos);
}

// A huge file, a huge name or a hundred thousand areas once took a minute and gigabytes to load.
TEST_F(ProjectLoadTest, FilesBeyondTheProjectLimitsAreRefusedWithAMessage) {
    FillScreen0();
    // The text is {} followed by zero bytes and would be no valid project either. The message must
    // name the size, which shows that the size is checked before the content.
    const std::filesystem::path large = folders.project / "large.qy";
    {
        kav::testing::WriteFileText(large, "{}");
        std::filesystem::resize_file(large, kMaxProjectFileBytes + 1);  // sparse: no disk spent
    }
    // One character over the limit, the smallest name that has to be refused.
    const std::filesystem::path longName = WriteDocument(
        ProjectDocument(
            {ScreenObject({ProgramObject("{P1}", std::string(kMaxProjectNameLength + 1, 'n'))}, {})}),
        "name.qy");
    Json manyAreas = ProjectDocument({ScreenObject({ProgramObject("{P1}", "Main")}, {})});
    // The loop runs up to and including the limit, so the list ends up one area too long: 4097
    // where 4096 are allowed.
    for (std::size_t i = 0; i <= kMaxAreasPerScreen; ++i)
        manyAreas["Screen"][0]["elementlist"].push_back(
            Json::object({{"ElementC_ElementList", Json::array()}}));
    const std::filesystem::path areas = WriteDocument(manyAreas, "areas.qy");
    const struct {
        std::filesystem::path file;
        const char* message;
    } cases[] = {
        {large, "larger than 32 MB"},
        {longName, "\"Pro_name\") is longer than 1024 characters"},
        {areas, "areas, at most 4096"},
    };
    for (const auto& c : cases) {
        const std::size_t before = ui.prompts.asked().size();
        EXPECT_FALSE(Project().LoadProjectFile(c.file)) << c.file;
        const auto asked = ui.prompts.asked();
        ASSERT_EQ(asked.size(), before + 1) << c.file;
        EXPECT_NE(asked.back().text.find(c.message), std::string::npos) << asked.back().text;
        // The limits are checked before the search for lost files, so a refused file does not
        // bring up that dialog.
        EXPECT_TRUE(ui.lostShown.empty());
        ExpectScreen0Untouched();
    }
    // The plain reading function refuses the size on its own, without the editor around it.
    EXPECT_FALSE(ReadProjectFile(large).has_value());
}

TEST_F(ProjectLoadTest, LostFileDialogAnswers) {
    // The missing file is named twice, as music of the program and as an element of the picture
    // area; the second element exists. Both places must be searched and cleaned.
    const Json document = ProjectDocument(
        {ScreenObject(
            {ProgramObject("{P1}", "Main", {missing})},
            {AreaObject("picture", "Picture-1", "{P1}", {ElementObject(missing), ElementObject(present)})})},
        1);
    // Deleting leaves one of two elements and none of the music, opening directly keeps both
    // elements and the music entry, and cancelling loads nothing, so its zeros are not compared.
    const struct {
        int answer;
        bool loads;
        size_t elements;
        size_t music;
    } cases[] = {
        {kLostDeleteOpen, true, 1, 0},
        {kLostDirectOpen, true, 2, 1},
        {kLostCancel, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Written again for each row, because kLostDeleteOpen saves a cleaned file under this path
        // and the next row would find nothing lost in it.
        const auto path = WriteDocument(document);
        // A cancelled load leaves the screen as it was. Without this line the last row would find
        // the programs of the row before and fail its check for an empty list.
        Screen(0).programs.clear();
        ui.lostAnswer = c.answer;
        ui.lostShown.clear();
        EXPECT_EQ(Project().LoadProjectFile(path), c.loads) << c.answer;
        EXPECT_EQ(ui.lostProject, path);
        // One list for each configured screen, so there are two although the file holds only one
        // screen.
        ASSERT_EQ(ui.lostShown.size(), 2u);
        // An entry reads program, area, file. Music belongs to no area, so its middle part is
        // blank, and it comes before the entries of the areas.
        EXPECT_EQ(ui.lostShown[0],
                  (std::vector<std::string>{"Main |   | " + missing, "Main | Picture-1 | " + missing}));
        EXPECT_EQ(Project().lostfilelist, ui.lostShown);
        if (c.answer == kLostDeleteOpen) {
            // The cleaned file keeps the project file's own layout.
            const std::string text = kav::testing::ReadFileText(path);
            const auto parsed = ParseProjectText(text);
            ASSERT_TRUE(parsed.has_value());
            // Writing the parsed text again must give the same bytes, which holds only if the file
            // was saved through the same layout.
            EXPECT_EQ(text, ProjectFileText(*parsed));
        }
        if (!c.loads) {
            EXPECT_TRUE(Screen(0).programs.empty());
            continue;
        }
        ASSERT_EQ(Screen(0).programs.size(), 1u) << c.answer;
        EXPECT_EQ(Screen(0).programs[0]->FBackMusicList.size(), c.music) << c.answer;
        ASSERT_EQ(Screen(0).programs[0]->fPlayAreaList.size(), 1u);
        EXPECT_EQ(Screen(0).programs[0]->fPlayAreaList[0]->ElementList.size(), c.elements) << c.answer;
    }
}

// Dropping the lost files keeps every element of a kind whose elements name no content file (a
// timer's "Element_RealName" is no file of its own), whatever it holds.
TEST_F(ProjectLoadTest, DroppingLostFilesKeepsTheElementsOfKindsThatSaySo) {
    Json timer = AreaObject("timer", "Timer-1", "{P1}", {ElementObject(missing)});
    timer["ElementC_uniqu_id"] = "{A0000000-0000-0000-0000-000000000002}";
    const Json document = ProjectDocument(
        {ScreenObject({ProgramObject("{P1}", "Main")},
                      {AreaObject("picture", "Picture-1", "{P1}", {ElementObject(missing)}), timer})},
        1);
    const auto path = WriteDocument(document);
    ui.lostAnswer = kLostDeleteOpen;
    ASSERT_TRUE(Project().LoadProjectFile(path));
    // Both areas name the same missing file, but only the picture's entry is listed; the timer's
    // is not treated as lost.
    ASSERT_EQ(ui.lostShown.size(), 2u);
    EXPECT_EQ(ui.lostShown[0], (std::vector<std::string>{"Main | Picture-1 | " + missing}));
    ASSERT_EQ(Screen(0).programs.size(), 1u);
    const auto& areas = Screen(0).programs[0]->fPlayAreaList;
    ASSERT_EQ(areas.size(), 2u);
    // The picture area stays after losing its only element, unlike the clock and copy areas, which
    // are dropped when they have none.
    EXPECT_TRUE(areas[0]->ElementList.empty());
    EXPECT_EQ(areas[1]->ElementList.size(), 1u);
}

}  // namespace
}  // namespace kav::mainwindow::testing
