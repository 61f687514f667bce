/*
 * Tests the steps beneath the editor, reading with checks and staging, without a ProjectFile or a
 * dialog. A file is written, ReadCheckedProject refuses it or gives a document, and StageProject
 * turns that document into programs and areas for the target screens. Outcome puts the result into
 * one line of text that the tests compare whole, so a changed wording, count or position shows up
 * as a difference.
 */
#include "player/mainwindow/project/project_stage.h"

#include <gtest/gtest.h>

#include <string>

#include "player/mainwindow/project/project_text.h"
#include "player/mainwindow/project/tests/project_documents.h"
#include "player/mainwindow/project/tests/project_fixture.h"

namespace kav::mainwindow::testing {
namespace {

// The two screens of the fixture: 128 x 64 and 96 x 32.
class ProjectStageTest : public ProjectTest {
  protected:
    ProjectStageTest() {
        // These sizes are set apart from the fixture's FakeScreen objects, which staging does not
        // use here; a change in FreshScreens has to be repeated by hand.
        targets.screens = {{128, 64}, {96, 32}};
        targets.ownerHandle = 77;
        targets.clock = &clock;
    }

    // What the loader made of `file`: the reason it refused it, or per screen "-" for one the file
    // lacks, else its program count and programs as "name WxH[area x,y,w,h ...]".
    std::string Outcome(const std::filesystem::path& file) {
        // The 2 is the number of screens to check and must match the targets above. Damage beyond
        // it goes unnoticed, as the row with a bad third screen shows.
        ProjectRead read = ReadCheckedProject(file, 2);
        if (!read.document) return "refused: " + read.problem.English();
        // The document is moved into the stage, so `read` must not be used for it afterwards.
        ProjectStage stage = StageProject(std::move(*read.document), targets);
        if (!stage.project) return "failed: " + stage.problem.English();
        std::string out = "id '" + stage.project->projectId + "'";
        for (const StagedScreen& screen : stage.project->screens) {
            out += " | ";
            // A screen the file lacks is still in the result, marked as not from the file. It
            // differs from one that is there but empty, which prints as "0:".
            if (!screen.fromFile) {
                out += "-";
                continue;
            }
            // Prints the stored count, not the length of the list, so a count that disagrees with
            // the programs after it would show.
            out += std::to_string(screen.playCount) + ":";
            for (const auto& program : screen.programs) {
                out += " " + program->FPlayName + " " + std::to_string(program->Width()) + "x" +
                       std::to_string(program->Height()) + "[";
                // The number after the slash is the count of elements. The owner is mentioned only
                // when the handle is not the expected 77, which keeps the usual line short.
                for (const auto& area : program->fPlayAreaList)
                    out += area->PName() + " " + std::to_string(area->StartX()) + "," +
                           std::to_string(area->StartY()) + "," + std::to_string(area->Width()) + "," +
                           std::to_string(area->Height()) + "/" + std::to_string(area->ElementList.size()) +
                           (area->OwnerHandle() == 77 ? "" : " (no owner)");
                out += "]";
            }
        }
        return out;
    }

    // Uses one file name throughout, so the outcome of a text has to be taken before the next one
    // is written.
    std::filesystem::path Write(const std::string& text) {
        const auto path = folders.project / "stage.qy";
        kav::testing::WriteFileText(path, text);
        return path;
    }

    StageTargets targets;
};

// Describes one screen only, so with two targets the outcome ends in "-" for the second.
Json OneProgram(std::vector<Json> areas) {
    return ProjectDocument({ScreenObject({ProgramObject("{P1}", "Main")}, std::move(areas))});
}

TEST_F(ProjectStageTest, DamagedFilesAreRefusedWithTheirReasonOrReadAsFarAsTheyMakeSense) {
    Json noParent = AreaObject("text", "Orphan", "{P1}", {ElementObject("")});
    noParent.erase("ElementC_ParentPlayUniqulid");
    // A position that is not a number does not refuse the file: the row below expects x to become
    // 0 while y, width and height stay 8, 32 and 16.
    Json wordX = AreaObject("text", "Words", "{P1}", {ElementObject("")}, 0, 8, 32, 16);
    wordX["ElementC_X"] = "ten";
    // Without its program list the area has no parent to belong to, so it disappears and the
    // screen prints as "0:". The missing id reads as empty.
    Json noPlaylist = OneProgram({AreaObject("text", "Lonely", "{P1}", {ElementObject("")})});
    noPlaylist["Screen"][0].erase("playlist");
    noPlaylist.erase("Proid");
    // The surplus is on the second screen and the first has no areas, which shows that later
    // screens are counted too.
    Json manyAreas = ProjectDocument({ScreenObject({}, {}), ScreenObject({}, {})});
    for (int i = 0; i < 4097; ++i)
        manyAreas["Screen"][1]["elementlist"].push_back(Json::object());
    const std::string good =
        ProjectFileText(OneProgram({AreaObject("text", "T", "{P1}", {ElementObject("")})}));

    // Structure is strict and content lenient: a list of the wrong type, a screen that is a number
    // or a value over a limit refuses the whole file, while a missing member only leaves its part
    // out. Byte counts can be checked by hand: in {"Screen": [] x} the stray x is byte 15 of 16.
    // In the last row the area is 40 wide at 80 on a screen 96 wide, so it moves to 96 - 40 = 56
    // and keeps both elements.
    const struct {
        const char* name;
        std::string text;
        std::string outcome;
    } cases[] = {
        {"cut short after 40 bytes", good.substr(0, 40),
         "refused: The file is not a project file: its JSON text ends too early, after 40 bytes; the file "
         "may "
         "have been cut short."},
        {"the closing brace missing", "{\"Screen\": []",
         "refused: The file is not a project file: its JSON text ends too early, after 13 bytes; the file "
         "may "
         "have been cut short."},
        {"a stray word", "{\"Screen\": [] x}",
         "refused: The file is not a project file: it is not JSON text (the text goes wrong at byte 15 of "
         "16)."},
        {"no screen list", "{\"ProgramVersion\": \"3.0\"}",
         "refused: The file is not a project file: it has no \"Screen\" list."},
        {"the screen list an object", "{\"Screen\": {}}", "refused: The project's \"Screen\" is not a list."},
        {"the second screen a number", "{\"Screen\": [{}, 5]}",
         "refused: Screen 2 of the project is not an object."},
        {"a program list of text", "{\"Screen\": [{\"playlist\": \"Main\"}]}",
         "refused: The \"playlist\" of screen 1 is not a list of objects."},
        {"an element list of a number", "{\"Screen\": [{\"elementlist\": [{\"ElementC_ElementList\": 3}]}]}",
         "refused: The element list (\"ElementC_ElementList\") of area 1 on screen 1 is not a list of "
         "objects."},
        {"4097 areas on the second screen", ProjectFileText(manyAreas),
         "refused: A screen of the project has 4097 areas, at most 4096 are possible."},
        {"an area name of 1025 characters",
         ProjectFileText(OneProgram({AreaObject("text", std::string(1025, 'a'), "{P1}", {})})),
         "refused: A name in the project (\"ElementC_Name\") is longer than 1024 characters (1025)."},
        // What is beyond the configured screens is not read at all.
        {"a damaged third screen", "{\"Screen\": [{}, {}, 7]}", "id '' | 0: | 0:"},
        {"one screen for two", good,
         "id '{B0000000-0000-0000-0000-000000000002}' | 1: Main 128x64[T 0,0,32,16/1] | -"},
        {"no program list and no id", ProjectFileText(noPlaylist), "id '' | 0: | -"},
        {"an area without a parent id", ProjectFileText(OneProgram({noParent})),
         "id '{B0000000-0000-0000-0000-000000000002}' | 1: Main 128x64[] | -"},
        {"a position in words", ProjectFileText(OneProgram({wordX})),
         "id '{B0000000-0000-0000-0000-000000000002}' | 1: Main 128x64[Words 0,8,32,16/1] | -"},
        {"programs on both screens, one area past the edge",
         ProjectFileText(ProjectDocument(
             {ScreenObject({ProgramObject("{P1}", "Main")}, {}),
              ScreenObject({ProgramObject("{P2}", "Side"), ProgramObject("{P3}", "Alarm", {}, 2)},
                           {AreaObject("picture", "Wide", "{P3}", {ElementObject(""), ElementObject("")}, 80,
                                       4, 40, 20)})})),
         "id '{B0000000-0000-0000-0000-000000000002}' | 1: Main 128x64[] | 2: Side 96x32[] Alarm "
         "96x32[Wide 56,4,40,20/2]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(Write(c.text)), c.outcome) << c.name;
}

TEST_F(ProjectStageTest, AFileOfThirtyTwoMegabytesIsReadAndOneByteMoreIsNot) {
    std::string text = "{\"Screen\": []}";
    // Spaces after the closing brace are allowed in JSON, so the text grows to exactly 33,554,432
    // bytes and stays valid.
    text.resize(std::size_t{32} << 20, ' ');
    const auto path = Write(text);
    // The screen list is empty, so neither target is from the file, yet the file counts as a
    // project.
    EXPECT_EQ(Outcome(path), "id '' | - | -");
    std::filesystem::resize_file(path, (std::size_t{32} << 20) + 1);
    // The size in brackets is given in whole megabytes, so one byte too many still reads as 32 MB.
    EXPECT_EQ(Outcome(path), "refused: The project file is larger than 32 MB (32 MB).");
}

}  // namespace
}  // namespace kav::mainwindow::testing
