/*
 * Runs the project commands (save, save as, open, new, import, export, the recent list and the
 * check for unsaved changes) against fake screens and a recording user interface. A test queues
 * the answers to dialogs and prompts first, calls the command, and then reads what was asked and
 * what changed in the screens, the settings and the files on disk. A file dialog with no queued
 * answer counts as cancelled, so the order of queueing and calling matters. The recent list is
 * checked in three places that must agree: the settings array, the menu and the ini file. Several
 * tests also check that a refused or cancelled command leaves the open project untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/win/guid.h"
#include "platform/win/ini_file.h"
#include "player/mainwindow/project/project_text.h"
#include "player/mainwindow/project/tests/project_documents.h"
#include "player/mainwindow/project/tests/project_fixture.h"
#include "player/mainwindow/project/tests/project_model.h"

namespace kav::mainwindow::testing {
namespace {

using kav::win::PromptResult;

// Adds two helpers to the shared fixture: one reads settings back from disk rather than from
// memory, the other produces a real project file through the same writer the commands use.
class ProjectCommandsTest : public ProjectTest {
  protected:
    std::string IniValue(const std::string& key) {
        // The fallback text differs from an empty value, so a key stored as empty, as after Clear
        // List, can be told from a key that is not there.
        return kav::win::IniFile(home / "KavrinovaConfig.ini").ReadString("Settings", key, "<none>");
    }

    // A saved project with one area on screen 0.
    std::filesystem::path SavedProject(const std::string& name) {
        // The program and its area go into the live screen 0 and stay there after the write, so a
        // test that calls this starts with a filled screen as well as a file.
        AddArea(AddProgram(Screen(0), "Program Page-1", 1, clock), "text", "Text-1", 0, 0, 32, 16);
        const auto path = folders.project / name;
        Project().WriteProjectFile(path);
        return path;
    }
};

// Only an ending of exactly ".qy" counts as complete, and the match is case-sensitive: "show.QY"
// becomes "show.QY.qy". Any other extension is kept and added to, and a dot in a folder name, as
// in "/p/my.dir/show", is not taken for one.
TEST(ProjectFileNameTest, SaveNameCompletion) {
    const struct {
        const char* chosen;
        const char* completed;
    } cases[] = {
        {"/p/show", "/p/show.qy"},
        {"/p/show.txt", "/p/show.txt.qy"},
        {"/p/show.qy", "/p/show.qy"},
        {"/p/my.dir/show", "/p/my.dir/show.qy"},
        {"x", "x.qy"},
        {"/p/show.QY", "/p/show.QY.qy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompleteProjectFileName(c.chosen), c.completed) << c.chosen;
}

TEST_F(ProjectCommandsTest, SaveOfANewProjectAsksForANameAndHeadsTheRecentList) {
    // One older entry is in place so that the test can see it pushed from slot 0 to slot 1 by the
    // new file.
    settings.filename = {"/old/a.qy", "", "", "", "", ""};
    // The chosen name lacks the project extension, so the file must appear as "show.txt.qy", and
    // that completed name must also reach the current path and the recent list.
    ui.saveAnswers.push_back(folders.project / "show.txt");
    Project().TBtn_SAVEClick();

    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(ui.saveRequests[0].filter, "Program files|*.qy");
    EXPECT_EQ(ui.saveRequests[0].defaultExtension, ".qy");
    EXPECT_EQ(ui.saveRequests[0].initialFolder, folders.project);
    // A project without a path is offered a default name in the project folder. Save As, tested
    // below, passes neither a folder nor a name.
    EXPECT_EQ(ui.saveRequests[0].fileName, "LedPrj-1");
    EXPECT_TRUE(ui.saveRequests[0].overwritePrompt);
    const auto saved = folders.project / "show.txt.qy";
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(Project().CurrentProjectPath(), saved);
    EXPECT_EQ(settings.filename[0], saved.string());
    EXPECT_EQ(settings.filename[1], "/old/a.qy");
    EXPECT_EQ(ui.recentMenu, settings.filename);
    // The ini keys count from 1 while the array counts from 0, so "filename1" holds slot 0 and
    // "filename6" holds slot 5.
    EXPECT_EQ(IniValue("filename1"), saved.string());
    EXPECT_FALSE(Project().gOnOpen);

    // The next save writes to the same file without asking.
    Project().TBtn_SAVEClick();
    // Still one request: the second save took the path that the first one stored.
    EXPECT_EQ(ui.saveRequests.size(), 1u);
}

TEST_F(ProjectCommandsTest, SaveAsAndCancelledSave) {
    Project().TBtn_SAVEClick();  // cancelled
    // No answer was queued, so the dialog returned nothing. Neither the path nor the recent list
    // may change, and the flag raised for the command must be down again.
    EXPECT_TRUE(Project().CurrentProjectPath().empty());
    EXPECT_FALSE(Project().gOnOpen);
    EXPECT_EQ(settings.filename[0], "");

    ui.saveAnswers.push_back(folders.project / "copy");
    Project().A1Click();
    // The cancelled save above was request 0, so the Save As request is at index 1.
    ASSERT_EQ(ui.saveRequests.size(), 2u);
    EXPECT_TRUE(ui.saveRequests[1].initialFolder.empty());
    EXPECT_TRUE(ui.saveRequests[1].fileName.empty());
    EXPECT_TRUE(std::filesystem::exists(folders.project / "copy.qy"));
    EXPECT_EQ(Project().CurrentProjectPath(), folders.project / "copy.qy");
}

TEST_F(ProjectCommandsTest, AFailedSaveIsReported) {
    // The folder does not exist and saving does not create it, so the write fails. The failure has
    // to come out as one error prompt and not as an exception leaving the click handler.
    ui.saveAnswers.push_back(home / "no such folder" / "show");
    Project().TBtn_SAVEClick();
    ASSERT_EQ(ui.prompts.asked().size(), 1u);
    EXPECT_EQ(ui.prompts.asked()[0].icon, kav::win::PromptIcon::Error);
}

TEST_F(ProjectCommandsTest, RecentListOrder) {
    // Seven names go into six slots. Each one is put in front, so "/a.qy", the oldest, falls off
    // the end.
    for (const char* name : {"/a.qy", "/b.qy", "/c.qy", "/d.qy", "/e.qy", "/f.qy", "/g.qy"})
        Project().savefile_menu(name);
    EXPECT_EQ(settings.filename,
              (std::array<std::string, 6>{"/g.qy", "/f.qy", "/e.qy", "/d.qy", "/c.qy", "/b.qy"}));
    // An entry already in the list moves to the front (compared without regard to case).
    Project().savefile_menu("/D.QY");
    // "/d.qy" stood at index 3. It is taken out, the three entries before it move down one, and
    // those after it keep their places. The new spelling replaces the old one, and nothing drops
    // off the end because the count has not grown.
    EXPECT_EQ(settings.filename,
              (std::array<std::string, 6>{"/D.QY", "/g.qy", "/f.qy", "/e.qy", "/c.qy", "/b.qy"}));
    EXPECT_EQ(IniValue("filename6"), "/b.qy");
    EXPECT_EQ(ui.recentMenu, settings.filename);
}

// A name with a line break would write keys of its own into the settings file.
TEST_F(ProjectCommandsTest, ANameWithALineBreakIsRefusedForTheRecentList) {
    Project().savefile_menu("/a.qy");
    // Both a carriage return with line feed and a lone line feed must be caught, since either
    // would end the line in the ini file.
    for (const char* name : {"/b.qy\r\nUserName9=intruder", "/b.qy\nUserName9=intruder"}) {
        Project().savefile_menu(name);
        EXPECT_EQ(settings.filename[0], "/a.qy");
        EXPECT_EQ(settings.filename[1], "");
        EXPECT_EQ(IniValue("filename1"), "/a.qy");
    }
    // One prompt for each refused name; the valid name before them raised none.
    ASSERT_EQ(ui.prompts.asked().size(), 2u);
    EXPECT_EQ(ui.prompts.asked()[0].icon, kav::win::PromptIcon::Error);
    // Searches the raw text of the file, because reading a single key would not show a stray line
    // elsewhere in it.
    EXPECT_EQ(kav::testing::ReadFileText(home / "KavrinovaConfig.ini").find("UserName9"), std::string::npos);
}

TEST_F(ProjectCommandsTest, OpeningAMissingRecentFilePrunesTheList) {
    const auto kept1 = SavedProject("one.qy");
    const auto kept2 = folders.project / "two.qy";
    // The content is not a project. It is enough for the entry to be kept, because pruning asks
    // only whether the file exists and does not read it.
    kav::testing::WriteFileText(kept2, "x");
    // Two missing files and two blanks are mixed with the two that exist, which lets one failed
    // open show both the removal and the closing of gaps.
    settings.filename = {"/gone/a.qy", kept1.string(), "", "/gone/b.qy", kept2.string(), ""};

    EXPECT_FALSE(Project().OpenProjectPath("/gone/a.qy"));
    ASSERT_EQ(ui.prompts.asked().size(), 1u);
    EXPECT_EQ(ui.prompts.asked()[0].text, "Project file path does not exist!");
    // Every missing entry goes, not just the one that was asked for: "/gone/b.qy" is dropped too.
    // The remaining ones move up in their old order and the blanks collect at the end.
    EXPECT_EQ(settings.filename,
              (std::array<std::string, 6>{kept1.string(), kept2.string(), "", "", "", ""}));
    EXPECT_EQ(ui.recentMenu, settings.filename);
    EXPECT_FALSE(Project().gOnOpen);

    // An existing entry opens.
    EXPECT_TRUE(Project().OpenProjectPath(kept1));
    EXPECT_EQ(Project().CurrentProjectPath(), kept1);
    // An empty path asks; cancelling counts as success and changes nothing.
    EXPECT_TRUE(Project().OpenProjectPath({}));
    EXPECT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(Project().CurrentProjectPath(), kept1);
}

TEST_F(ProjectCommandsTest, ARecentProjectThatDoesNotOpenLeavesTheOpenOneAsItWas) {
    const auto good = SavedProject("good.qy");
    const auto refused = folders.project / "old.qy";
    // A well-formed document whose version text is not accepted, so the refusal comes from the
    // version and not from a parse error.
    kav::testing::WriteFileText(refused, ProjectFileText(ProjectDocument({}, 0, "v 2.0")));
    const auto lost = folders.project / "lost.qy";
    // This picture is never created, so loading the project that names it brings up the lost-files
    // dialog.
    const std::string missingPicture = (folders.project / "missing.png").string();
    kav::testing::WriteFileText(
        lost,
        ProjectFileText(ProjectDocument(
            {ScreenObject({ProgramObject("{P1}", "Main")},
                          {AreaObject("picture", "Picture-1", "{P1}", {ElementObject(missingPicture)})})},
            1)));
    const auto other = folders.project / "other.qy";
    std::filesystem::copy_file(good, other);
    ASSERT_TRUE(Project().OpenProjectPath(good));
    // The slots are used by index below: 0 is the open project, 1 the refused one, 2 the one with
    // a lost file, 3 is blank and 4 is the replacement.
    settings.filename = {good.string(), refused.string(), lost.string(), "", other.string(), ""};

    // Checks that the good project is still loaded with its single program and area, and that the
    // operation flag is down. A fatal assertion in here leaves only the lambda, so the test body
    // carries on; the text passed in tells which step failed.
    const auto expectGoodOpen = [&](const char* what) {
        EXPECT_EQ(Project().CurrentProjectPath(), good) << what;
        for (size_t i = 0; i < 2; ++i)
            ASSERT_NE(Screen(i).tree.Root(), nullptr) << what;
        ASSERT_EQ(Screen(0).programs.size(), 1u) << what;
        EXPECT_EQ(Screen(0).programs[0]->fPlayAreaList.size(), 1u) << what;
        EXPECT_EQ(Screen(0).tree.Root()->Count(), 1) << what;
        EXPECT_FALSE(Screen(0).operation) << what;
    };
    // Taken after the good project was opened, because loading a project clears the screen as
    // well. From here on an unchanged count proves that a rejected file was turned down before the
    // screen was touched.
    const auto clearsBefore = Screen(0).clearCalls;

    Project().OpenRecentProject(1);  // refused version
    ASSERT_EQ(ui.prompts.asked().size(), 1u);
    EXPECT_EQ(ui.prompts.asked()[0].text, "Project file version not supported!");
    expectGoodOpen("refused");

    // Cancelling the dialog must give up the whole load; a half-loaded project would show in the
    // checks that follow.
    ui.lostAnswer = kLostCancel;
    Project().OpenRecentProject(2);  // lost files, dialog cancelled
    EXPECT_EQ(ui.lostProject, lost);
    expectGoodOpen("cancelled");

    Project().OpenRecentProject(0);  // the open project itself
    Project().OpenRecentProject(3);  // an empty entry
    expectGoodOpen("open or empty");
    // Covers all four attempts so far: refused, cancelled, already open and blank. None of them
    // cleared the screen or switched the tab.
    EXPECT_EQ(Screen(0).clearCalls, clearsBefore);
    EXPECT_TRUE(ui.tabs.empty());

    // A missing file is reported and dropped from the list; the project stays.
    std::filesystem::remove(refused);
    Project().OpenRecentProject(1);
    EXPECT_EQ(ui.prompts.asked().back().text, "Project file path does not exist!");
    expectGoodOpen("missing");

    // Another project replaces it, and the first screen is shown.
    const size_t other_index =
        static_cast<size_t>(std::find(settings.filename.begin(), settings.filename.end(), other.string()) -
                            settings.filename.begin());
    // The entry began at slot 4, but dropping the missing file also closed the gaps, so its index
    // is looked up instead of being written as a number.
    Project().OpenRecentProject(other_index);
    EXPECT_EQ(Project().CurrentProjectPath(), other);
    // Exactly one clear for the replacement; a second would mean that the project was loaded
    // twice.
    EXPECT_EQ(Screen(0).clearCalls, clearsBefore + 1);
    EXPECT_EQ(ui.tabs, std::vector<int>{0});
    EXPECT_EQ(ui.selections.back(), (std::pair<int, std::string>{0, "Screen A"}));
    EXPECT_EQ(Screen(0).operationLog.back(), false);

    // Nothing happens while playing.
    playing = true;
    Project().OpenRecentProject(0);
    EXPECT_EQ(Project().CurrentProjectPath(), other);
}

TEST_F(ProjectCommandsTest, ClearList) {
    settings.filename = {"/a.qy", "/b.qy", "", "", "", ""};
    // The same command runs twice, first answered No and then Yes, so the change can only come
    // from the answer.
    ui.prompts.Queue(PromptResult::No);
    Project().N58Click();
    EXPECT_EQ(settings.filename[0], "/a.qy");
    ui.prompts.Queue(PromptResult::Yes);
    Project().N58Click();
    EXPECT_EQ(settings.filename, (std::array<std::string, 6>{}));
    // The cleared slots are written out as empty values, so the old names do not come back from
    // the ini file.
    EXPECT_EQ(IniValue("filename1"), "");
    EXPECT_EQ(ui.recentMenu, settings.filename);
    EXPECT_EQ(ui.prompts.asked()[1].text, "Want to clear list?");
    EXPECT_EQ(ui.prompts.asked()[1].caption, "Prompt");
}

TEST_F(ProjectCommandsTest, CommandsDoNothingWhilePlaying) {
    playing = true;
    settings.filename = {"/a.qy", "", "", "", "", ""};
    // Answers are queued although nobody should ask. A command that missed the check for playing
    // would find them, go ahead, and leave a trace in the requests or on the screens.
    ui.prompts.Queue(PromptResult::Yes);
    ui.openAnswers.push_back(folders.project / "x.qy");
    ui.saveAnswers.push_back(folders.project / "x.qy");
    Project().TBtn_NEWClick();
    Project().TBtn_OPENClick();
    Project().TBtn_SAVEClick();
    Project().A1Click();
    Project().Import1Click();
    Project().EXport1Click();
    EXPECT_TRUE(ui.openRequests.empty());
    EXPECT_TRUE(ui.saveRequests.empty());
    EXPECT_TRUE(ui.packageCalls.empty());
    EXPECT_EQ(Screen(0).tree.Root(), nullptr);
    // Not even the operation flag may be raised, so the check for playing has to come before any
    // preparation.
    EXPECT_TRUE(Screen(0).operationLog.empty());
    // Clear List still works.
    Project().N58Click();
    // The Yes queued at the start answers this question, which also shows that none of the six
    // commands above used it up.
    EXPECT_EQ(settings.filename[0], "");
}

TEST_F(ProjectCommandsTest, NewProject) {
    ui.prompts.Queue(PromptResult::No);
    Project().TBtn_NEWClick();
    // After No the tree has no root, so the question comes before anything is built.
    EXPECT_EQ(Screen(0).tree.Root(), nullptr);

    // Sets a path so that the test can see New forget it. Otherwise the next save would write the
    // empty project over the old file.
    Project().SetCurrentProjectPath("/old.qy");
    ui.prompts.Queue(PromptResult::Yes);
    Project().TBtn_NEWClick();
    EXPECT_EQ(ui.prompts.asked()[1].text, "Want to create new programe files?");
    EXPECT_TRUE(Project().CurrentProjectPath().empty());
    EXPECT_TRUE(kav::win::IsGuidText(Project().ProjectId()));
    EXPECT_EQ(ui.caption, "Kavrinova 2017 RARI Rivod Odever");
    // New fills both screens, not just the one being shown, and each gets one page as large as the
    // screen is wide.
    for (size_t i = 0; i < 2; ++i) {
        FakeScreen& s = Screen(i);
        ASSERT_NE(s.tree.Root(), nullptr);
        // The screen's own name, the same a reopened project shows.
        EXPECT_EQ(s.tree.Root()->text, s.Name());
        ASSERT_EQ(s.tree.Root()->Count(), 1);
        EXPECT_EQ(s.tree.Root()->Child(0)->text, "Program Page-1");
        // The tree node carries the index of its program, so this value has to match FIndex below.
        EXPECT_EQ(s.tree.Root()->Child(0)->data, 1);
        ASSERT_EQ(s.programs.size(), 1u);
        EXPECT_EQ(s.programs[0]->FIndex, 1);
        EXPECT_EQ(s.programs[0]->Width(), s.Width());
        EXPECT_EQ(s.playCount, 1);
        // The flag goes up once and comes down once for each screen. A further pair would mean
        // that the work was done twice.
        EXPECT_EQ(s.operationLog, (std::vector<bool>{true, false}));
    }
    // The current screen ends at 1, the last one built, while the only tab switch goes to 0, so
    // the first screen is the one shown.
    EXPECT_EQ(ui.currentScreen, 1);
    EXPECT_EQ(ui.selections,
              (std::vector<std::pair<int, std::string>>{{0, "Program Page-1"}, {1, "Program Page-1"}}));
    EXPECT_EQ(ui.pages.back(), 1);
    EXPECT_EQ(ui.tabs, std::vector<int>{0});
    EXPECT_FALSE(Project().bCreateNewA);
}

TEST_F(ProjectCommandsTest, OpenCommand) {
    const auto good = SavedProject("good.qy");
    const auto refused = folders.project / "old.qy";
    kav::testing::WriteFileText(refused, ProjectFileText(ProjectDocument({}, 0, "v 2.0")));
    Project().SetCurrentProjectPath(good);  // saved: no question before opening another

    // Cancelled: nothing changes, the flags come down again.
    Project().TBtn_OPENClick();
    EXPECT_EQ(Screen(0).programs.size(), 1u);
    // The flag was raised and lowered even though the dialog was cancelled, so lowering it must
    // not depend on a file having been chosen.
    EXPECT_EQ(Screen(0).operationLog, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Project().gOnOpen);

    // A good file.
    ui.openAnswers.push_back(good);
    Project().TBtn_OPENClick();
    // The open dialog describes the files as the save dialog does, in the language shown.
    EXPECT_EQ(ui.openRequests.back().filter, "Program files|*.qy");
    EXPECT_EQ(ui.openRequests.back().defaultExtension, ".qy");
    EXPECT_EQ(Project().CurrentProjectPath(), good);
    ASSERT_EQ(Screen(0).programs.size(), 1u);
    EXPECT_EQ(Screen(0).programs[0]->fPlayAreaList.size(), 1u);
    EXPECT_EQ(ui.tabs.back(), 0);
    EXPECT_EQ(ui.selections.back(), (std::pair<int, std::string>{0, "Screen A"}));
    EXPECT_FALSE(Screen(0).operation);

    // A refused file or one cut short leaves the open project as it was.
    const auto cut = folders.project / "cut.qy";
    // Reads the good file back and turns it into text again, then keeps the first half. The JSON
    // breaks off in the middle, which makes this a parse failure, unlike the refused version.
    const std::string text = ProjectFileText(*ReadProjectFile(good));
    kav::testing::WriteFileText(cut, text.substr(0, text.size() / 2));
    // Two kinds of failure, one before any content is used and one while parsing, must leave the
    // same result: the good project, its program and area, and both flags down.
    for (const auto& file : {refused, cut}) {
        ui.openAnswers.push_back(file);
        Project().TBtn_OPENClick();
        EXPECT_EQ(Project().CurrentProjectPath(), good) << file;
        ASSERT_EQ(Screen(0).programs.size(), 1u) << file;
        EXPECT_EQ(Screen(0).programs[0]->fPlayAreaList.size(), 1u) << file;
        EXPECT_EQ(Screen(0).tree.Root()->Count(), 1) << file;
        EXPECT_FALSE(Screen(0).operation) << file;
        EXPECT_FALSE(Project().gOnOpen) << file;
    }
    const auto asked = ui.prompts.asked();
    // One prompt for each bad file. The cancelled dialog and the good file asked nothing.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "Project file version not supported!");
    EXPECT_EQ(asked[1].icon, kav::win::PromptIcon::Error);
    // The message gives the number of bytes read, which is the cut length: a text of 1001 bytes is
    // cut at 500 and reported as "after 500 bytes".
    EXPECT_NE(asked[1].text.find("ends too early, after " + std::to_string(text.size() / 2) + " bytes"),
              std::string::npos)
        << asked[1].text;
}

// Another project is opened only once the open one's changes are saved or given up; a never-saved
// project that is still what New made is given up without a question.
TEST_F(ProjectCommandsTest, OpenAsksToSaveChangesFirst) {
    const auto other = SavedProject("other.qy");
    // The project just made has no path and no edits, so opening another one must not ask.
    Project().NewProject();
    ui.openAnswers.push_back(other);
    Project().TBtn_OPENClick();
    EXPECT_TRUE(ui.prompts.asked().empty());
    EXPECT_EQ(Project().CurrentProjectPath(), other);

    // Each time the open project has a second area that is not saved.
    const auto pristine = folders.project / "pristine.qy";
    const auto third = folders.project / "third.qy";
    std::filesystem::copy_file(other, pristine);
    std::filesystem::copy_file(other, third);
    const struct {
        PromptResult answer;
        bool opens;
        bool saved;
    } cases[] = {
        {PromptResult::Cancel, false, false},
        {PromptResult::No, true, false},
        {PromptResult::Yes, true, true},
    };
    for (const auto& c : cases) {
        // The Yes case saves the second area into this file. Copying the untouched version back
        // first means that each case starts from one area, whatever the order of the table.
        std::filesystem::copy_file(pristine, other, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Project().LoadProjectFile(other));
        // This area exists only in memory, so the project now differs from its file.
        AddArea(*Screen(0).programs.at(0), "text", "Text-2", 0, 16, 32, 16);
        const size_t before = ui.prompts.asked().size();
        ui.prompts.Queue(c.answer);
        // In the Cancel case the queued path is never taken. Without clearing, it would still be
        // there for the next case and upset the check below.
        ui.openAnswers.clear();
        ui.openAnswers.push_back(third);
        Project().TBtn_OPENClick();
        const auto asked = ui.prompts.asked();
        ASSERT_EQ(asked.size(), before + 1);
        EXPECT_EQ(asked.back().buttons, kav::win::PromptButtons::YesNoCancel);
        EXPECT_EQ(
            asked.back().text,
            "The open project has changes that are not saved. Save them before opening another project?");
        EXPECT_EQ(Project().CurrentProjectPath(), c.opens ? third : other) << static_cast<int>(c.answer);
        // The open dialog comes only after the question.
        EXPECT_EQ(ui.openAnswers.empty(), c.opens);
        const auto kept = ReadProjectFile(other);
        ASSERT_TRUE(kept.has_value());
        // Reads the first project's file from disk: two areas only after Yes, and one after No or
        // Cancel, where the edit must not have been written.
        EXPECT_EQ((*kept)["Screen"][0]["elementlist"].size(), c.saved ? 2u : 1u);
    }
}

// A project file another program wrote (other line ends than this program writes) is not taken for
// a changed project, when another one is opened or the program closes, as long as neither the
// project nor its file moved since it was opened.
TEST_F(ProjectCommandsTest, AFileWrittenElsewhereIsUnchangedUntilTheProjectChanges) {
    const auto written = SavedProject("written.qy");
    std::string text = kav::testing::ReadFileText(written);
    ASSERT_NE(text.find("\r\n"), std::string::npos);
    // Removes only the carriage return. The position then points at the line feed, and the search
    // goes on from there until no pair is left.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    const auto elsewhere = folders.project / "elsewhere.qy";
    kav::testing::WriteFileText(elsewhere, text);
    const auto next = SavedProject("next.qy");

    ASSERT_TRUE(Project().LoadProjectFile(elsewhere));
    // True means that there is nothing to save. The bytes differ from what this program would
    // write, so the comparison cannot rest on freshly written text alone.
    EXPECT_TRUE(Project().procompare());
    ui.openAnswers.push_back(next);
    Project().TBtn_OPENClick();
    EXPECT_TRUE(ui.prompts.asked().empty());
    EXPECT_EQ(Project().CurrentProjectPath(), next);

    // Changed in the editor, or its file changed by someone else: the question comes.
    for (const bool fileChanged : {false, true}) {
        ASSERT_TRUE(Project().LoadProjectFile(elsewhere));
        if (fileChanged) {
            // The extra line end leaves the project's content the same, yet the file is no longer
            // the one that was opened, and that is enough to ask.
            kav::testing::WriteFileText(elsewhere, text + "\n");
        } else {
            AddArea(*Screen(0).programs.at(0), "text", "Text-2", 0, 16, 32, 16);
        }
        const size_t before = ui.prompts.asked().size();
        ui.prompts.Queue(PromptResult::Cancel);
        ui.openAnswers.clear();
        ui.openAnswers.push_back(next);
        Project().TBtn_OPENClick();
        EXPECT_FALSE(Project().procompare()) << fileChanged;
        EXPECT_EQ(ui.prompts.asked().size(), before + 1) << fileChanged;
        EXPECT_EQ(Project().CurrentProjectPath(), elsewhere) << fileChanged;
        // Puts the file back so that the next pass loads the same text.
        kav::testing::WriteFileText(elsewhere, text);
    }
}

TEST_F(ProjectCommandsTest, ChangeDetection) {
    // Without a saved file there is nothing to compare with, so the project counts as changed,
    // unless leavingForCapture overrides the answer.
    EXPECT_FALSE(Project().procompare());
    Project().leavingForCapture = true;
    EXPECT_TRUE(Project().procompare());
    Project().leavingForCapture = false;

    const auto path = SavedProject("show.qy");
    // A second project with screens of its own loads the file, so the comparison runs on what was
    // read back and not on the objects that wrote it.
    auto fresh = FreshScreens();
    auto other = MakeProject(fresh);
    ASSERT_TRUE(other->LoadProjectFile(path));
    EXPECT_TRUE(other->procompare());
    fresh[0]->programs[0]->FPlayTime += 1;
    EXPECT_FALSE(other->procompare());
    // Undoing the edit makes the project unchanged again: the comparison goes by content and not
    // by a flag that an edit sets.
    fresh[0]->programs[0]->FPlayTime -= 1;
    EXPECT_TRUE(other->procompare());
    std::filesystem::remove(path);
    // With its file gone the project counts as changed, though nothing in memory moved.
    EXPECT_FALSE(other->procompare());
}

TEST_F(ProjectCommandsTest, ModifyProjectPaths) {
    // Two screens but a ScreenCount of 1, with one area for each way of treating names: pictures,
    // a clock and a video source.
    const Json document = ProjectDocument(
        {ScreenObject(
             {Json{{"Pro_uniqu_id", "{P1}"},
                   {"Pro_PlayBackPicFileName", "back.png"},
                   {"Pro_BackMusicList", {Json{{"BackMusicFilename", "song.mp3"}}}}},
              Json{{"Pro_uniqu_id", "{P2}"}, {"Pro_PlayBackPicFileName", ""}}},
             {AreaObject("picture", "Picture-1", "{P1}",
                         {Json{{"Element_RealName", "a.png"}, {"Element_BkPicName", ""}},
                          Json{{"Element_RealName", "b.png"}, {"Element_BkPicName", "bk.png"}},
                          Json{{"Element_RealName", "../../etc/passwd"}, {"Element_BkPicName", "/abs/x.png"}},
                          Json{{"Element_RealName", ".."}, {"Element_BkPicName", "x/../../.."}},
                          Json{{"Element_RealName", "/.."}, {"Element_BkPicName", "../"}}}),
              AreaObject("datetime", "Clock-1", "{P1}",
                         {Json{{"Element_BkPicName", "face.png"}, {"Element_RealName", "x"}},
                          Json{{"Element_BkPicName", "second.png"}}}),
              AreaObject("videocard", "Video-1", "{P1}", {Json{{"Element_RealName", "cam"}}})}),
         ScreenObject({Json{{"Pro_PlayBackPicFileName", "other.png"}}}, {})},
        1);
    const auto file = folders.project / "pkg" / "backup.qy";
    std::filesystem::create_directories(file.parent_path());
    kav::testing::WriteFileText(file, ProjectFileText(document));
    const auto dir = file.parent_path();
    // Rewrites the file in place, turning the bare names into paths inside the given folder.
    modifypropath(file, dir);

    const auto changed = ReadProjectFile(file);
    ASSERT_TRUE(changed.has_value());
    const Json& screen = (*changed)["Screen"][0];
    const auto in = [&dir](const char* name) { return (dir / name).string(); };
    EXPECT_EQ(screen["playlist"][0]["Pro_PlayBackPicFileName"], in("back.png"));
    EXPECT_EQ(screen["playlist"][0]["Pro_BackMusicList"][0]["BackMusicFilename"], in("song.mp3"));
    // An empty name stays empty. Joined to the folder it would give the folder itself, which would
    // look like a file name.
    EXPECT_EQ(screen["playlist"][1]["Pro_PlayBackPicFileName"], "");
    const Json& pictures = screen["elementlist"][0]["ElementC_ElementList"];
    EXPECT_EQ(pictures[0]["Element_RealName"], in("a.png"));
    EXPECT_EQ(pictures[0]["Element_BkPicName"], "");
    EXPECT_EQ(pictures[1]["Element_BkPicName"], in("bk.png"));
    // Names that lead out of the package folder stay inside it.
    EXPECT_EQ(pictures[2]["Element_RealName"], in("passwd"));
    EXPECT_EQ(pictures[2]["Element_BkPicName"], in("abs/x.png"));
    // Names that are nothing but a way up name no file at all.
    for (size_t i : {3u, 4u}) {
        EXPECT_EQ(pictures[i]["Element_RealName"], "") << i;
        EXPECT_EQ(pictures[i]["Element_BkPicName"], "") << i;
    }
    const Json& clock = screen["elementlist"][1]["ElementC_ElementList"];
    // In a clock area only the background name of the first element is changed. Its
    // Element_RealName and the elements after it stay as they were.
    EXPECT_EQ(clock[0]["Element_BkPicName"], in("face.png"));
    EXPECT_EQ(clock[0]["Element_RealName"], "x");
    EXPECT_EQ(clock[1]["Element_BkPicName"], "second.png");
    EXPECT_EQ(screen["elementlist"][2]["ElementC_ElementList"][0]["Element_RealName"], "cam");
    // Beyond ScreenCount nothing changes.
    EXPECT_EQ((*changed)["Screen"][1]["playlist"][0]["Pro_PlayBackPicFileName"], "other.png");

    kav::testing::WriteFileText(file, "garbage");
    // Text that cannot be read as a project must raise an error, so the caller can stop before
    // opening it.
    EXPECT_THROW(modifypropath(file, dir), std::runtime_error);
}

TEST_F(ProjectCommandsTest, ImportAndExport) {
    // The unpacked project names its files without a folder.
    const auto unpacked = folders.project / "pkg" / "backup.qy";
    std::filesystem::create_directories(unpacked.parent_path());
    kav::testing::WriteFileText(unpacked.parent_path() / "a.png", "png");
    const Json document = ProjectDocument(
        {ScreenObject({ProgramObject("{P1}", "Main")},
                      {AreaObject("picture", "Picture-1", "{P1}", {ElementObject("a.png")})})},
        1);

    // The row names explain the status values: the first flag is cancelled, the second failed. The
    // path is filled in for those rows too, so it must not be used without looking at the flags.
    const struct {
        const char* name;
        PackageDialogOutcome outcome;
        timportfile_status status;
        bool opens;
    } cases[] = {
        {"not available", PackageDialogOutcome::NotAvailable, {}, false},
        {"cancelled", PackageDialogOutcome::Finished, {true, false, unpacked.string()}, false},
        {"failed", PackageDialogOutcome::Finished, {false, true, unpacked.string()}, false},
        {"unpacked", PackageDialogOutcome::Finished, {false, false, unpacked.string()}, true},
    };
    for (const auto& c : cases) {
        // Each pass starts again with bare names, because an import rewrites the paths inside this
        // file.
        kav::testing::WriteFileText(unpacked, ProjectFileText(document));
        // With no path set, any path found after the import can only come from the import itself.
        Project().SetCurrentProjectPath({});
        const std::filesystem::path backup = Project().BackupPath();
        std::filesystem::remove(backup);
        ui.packageOutcome = c.outcome;
        ui.packageStatus = c.status;
        ui.prompts.Queue(PromptResult::Yes);
        ui.openAnswers.push_back(home / "in.pkgqy");
        Project().Import1Click();
        EXPECT_EQ(ui.openRequests.back().filter, "Backup Files|*.pkgqy") << c.name;
        EXPECT_EQ(ui.openRequests.back().defaultExtension, ".pkgqy") << c.name;
        // The number tells the direction of the package call: 1 unpacks for an import, 0 packs for
        // an export.
        EXPECT_EQ(ui.packageCalls.back(), (std::pair<int, std::filesystem::path>{1, home / "in.pkgqy"}))
            << c.name;
        EXPECT_EQ(Project().CurrentProjectPath(), c.opens ? unpacked : std::filesystem::path()) << c.name;
        // The project an import replaces is kept as the backup first; nothing is written otherwise.
        EXPECT_EQ(std::filesystem::exists(backup), c.opens) << c.name;
    }
    // The opened project found its file through the made-absolute path: no lost-file dialog.
    EXPECT_TRUE(ui.lostShown.empty());
    // The cast is to a reference, so an element of another type throws and fails the test instead
    // of giving a null pointer.
    EXPECT_EQ(dynamic_cast<kav::model::TMPicText&>(
                  *Screen(0).programs.at(0)->fPlayAreaList.at(0)->ElementList.at(0).element)
                  .FRealFileName,
              (unpacked.parent_path() / "a.png").string());

    ui.saveAnswers.push_back(home / "out.pkgqy");
    Project().EXport1Click();
    EXPECT_EQ(ui.packageCalls.back(), (std::pair<int, std::filesystem::path>{0, home / "out.pkgqy"}));
}

TEST_F(ProjectCommandsTest, ExportNamesThePackageSoThatTheImportFindsIt) {
    // The import lists "*.pkgqy" only: a name typed without the extension gets it.
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"show", "show.pkgqy"},     {"show.pkgqy", "show.pkgqy"}, {"show.PKGQY", "show.PKGQY"},
        {"week.1", "week.1.pkgqy"}, {"show.qy", "show.qy.pkgqy"},
    };
    // Unlike project names, the extension is matched without regard to case, so "show.PKGQY" stays
    // as typed. Any other ending is kept and added to: "week.1" becomes "week.1.pkgqy".
    for (const auto& c : cases) {
        ui.saveAnswers.push_back(home / c.typed);
        Project().EXport1Click();
        ASSERT_FALSE(ui.packageCalls.empty()) << c.typed;
        EXPECT_EQ(ui.packageCalls.back(), (std::pair<int, std::filesystem::path>{0, home / c.written}))
            << c.typed;
    }
}

}  // namespace
}  // namespace kav::mainwindow::testing
