/*
 * Checks the result code of CheckProjectFile together with the lines it collects about lost files.
 * Documents are built in memory, written to disk and checked from there, broken texts are written
 * as they are, and the last test passes no path so that the open project is examined. The code and
 * the lines are separate results: a file can be listed as lost while the code is still 0.
 */
#include <gtest/gtest.h>

#include "player/mainwindow/project/project_text.h"
#include "player/mainwindow/project/tests/project_documents.h"
#include "player/mainwindow/project/tests/project_fixture.h"

namespace kav::mainwindow::testing {
namespace {

class ProjectCheckTest : public ProjectTest {
  protected:
    // Only present.png is written. The other path is built but gets no file, so it is the lost
    // file in the cases below.
    ProjectCheckTest() {
        present = (home / "present.png").string();
        missing = (home / "missing.png").string();
        kav::testing::WriteFileText(present, "png");
    }

    std::string present;
    std::string missing;
};

// The expected codes follow the last screen examined: 0 when none of its area files is lost, 1
// when one is, 2 when it has no areas. Lost music on the first screen is listed, yet the result
// stays 0 because the second screen has nothing missing. Code 7 is the refusal of version "v 2.0",
// which leaves both lists as they were.
TEST_F(ProjectCheckTest, ResultCodesAndLostLines) {
    const std::string p1 = "{P1}";
    const std::string p2 = "{P2}";
    const struct {
        const char* name;
        Json document;
        int32_t code;
        // One list per screen. An empty list means the check cleared it and found nothing, while
        // "stale" means the check did not touch it. A line reads program, area and path, with the
        // area left blank for a file that belongs to the program itself, such as its music.
        std::vector<std::vector<std::string>> lost;
    } cases[] = {
        {"all files present",
         ProjectDocument({ScreenObject({ProgramObject(p1, "Main", {present})},
                                       {AreaObject("picture", "Picture-1", p1, {ElementObject(present)})}),
                          ScreenObject({ProgramObject(p2, "Side")},
                                       {AreaObject("text", "Text-1", p2, {ElementObject("")})})}),
         0,
         {{}, {}}},
        {"missing file on the last screen",
         ProjectDocument({ScreenObject({ProgramObject(p1, "Main")}, {AreaObject("text", "Text-1", p1, {})}),
                          ScreenObject({ProgramObject(p1, "Side"), ProgramObject(p2, "Other")},
                                       {AreaObject("picture", "Picture-1", p2, {ElementObject(missing)})})}),
         1,
         {{}, {"Other | Picture-1 | " + missing}}},
        {"missing music on the first screen only: the last screen decides",
         ProjectDocument({ScreenObject({ProgramObject(p1, "Main", {missing, present})},
                                       {AreaObject("text", "Text-1", p1, {})}),
                          ScreenObject({ProgramObject(p2, "Side")}, {AreaObject("text", "Text-1", p2, {})})}),
         0,
         {{"Main |   | " + missing}, {}}},
        {"last screen without areas",
         ProjectDocument({ScreenObject({ProgramObject(p1, "Main")}, {AreaObject("text", "Text-1", p1, {})}),
                          ScreenObject({ProgramObject(p2, "Side", {missing})}, {})}),
         2,
         {{}, {"Side |   | " + missing}}},
        {"streams, clocks, unknown parents and empty names are not missing files",
         ProjectDocument(
             {ScreenObject(
                 {ProgramObject(p1, "Main")},
                 {AreaObject("picture", "Picture-1", p1, {ElementObject(missing, 6), ElementObject("")}),
                  AreaObject("datetime", "Date Time-1", p1, {ElementObject(missing)}),
                  AreaObject("picture", "Picture-2", "{nobody}", {ElementObject(missing)})})},
             1),
         0,
         {{}, {"stale"}}},
        {"only the screens below both counts are examined",
         ProjectDocument({ScreenObject({ProgramObject(p1, "Main")}, {AreaObject("text", "Text-1", p1, {})}),
                          ScreenObject({ProgramObject(p2, "Side")},
                                       {AreaObject("picture", "Picture-1", p2, {ElementObject(missing)})})},
                         1),
         0,
         // The second screen's list is not touched.
         {{}, {"stale"}}},
        {"a third screen in the file is not examined",
         ProjectDocument({ScreenObject({ProgramObject(p1, "Main")}, {AreaObject("text", "Text-1", p1, {})}),
                          ScreenObject({ProgramObject(p2, "Side")},
                                       {AreaObject("picture", "Picture-1", p2, {ElementObject(missing)})}),
                          ScreenObject({}, {})}),
         1,
         {{}, {"Side | Picture-1 | " + missing}}},
        {"other versions are accepted",
         ProjectDocument({ScreenObject({ProgramObject(p1, "Main")}, {AreaObject("text", "Text-1", p1, {})})},
                         1, "v 2.1"),
         0,
         {{}, {"stale"}}},
        {"version 2.0 is refused before anything is examined",
         ProjectDocument({}, 0, "v 2.0"),
         7,
         {{"stale"}, {"stale"}}},
    };
    for (const auto& c : cases) {
        const auto path = home / "check.qy";
        // Each case overwrites the same file, in the text form that ProjectFileText gives a
        // project.
        kav::testing::WriteFileText(path, ProjectFileText(c.document));
        // The lists are filled anew for each case, so an untouched list can be told from a cleared
        // one and nothing carries over from the case before.
        std::vector<std::vector<std::string>> lost{{"stale"}, {"stale"}};
        EXPECT_EQ(Project().CheckProjectFile(path, lost), c.code) << c.name;
        EXPECT_EQ(lost, c.lost) << c.name;
    }
}

TEST_F(ProjectCheckTest, FilesThatAreNotProjects) {
    std::vector<std::vector<std::string>> lost;
    // A path without a file gives 0, unlike a file that exists but holds no JSON object, which
    // gives 1.
    EXPECT_EQ(Project().CheckProjectFile(home / "absent.qy", lost), 0);
    const struct {
        const char* name;
        const char* text;
        int32_t code;
    } cases[] = {
        {"not JSON", "hello", 1},
        {"truncated", "{\"Screen\": [", 1},
        {"JSON but not an object", "[1, 2]", 1},
        {"wrong member types", "{\"ScreenCount\": \"two\", \"Screen\": {\"a\": 1}}", 0},
        {"screens of the wrong type", "{\"ScreenCount\": 2, \"Screen\": [5, \"x\"]}", 2},
    };
    // Only the codes are compared here. A "Screen" member that is an object gives 0, whereas a
    // list holding a number and a string gives 2, the code of a last screen without areas.
    for (const auto& c : cases) {
        kav::testing::WriteFileText(home / "bad.qy", c.text);
        EXPECT_EQ(Project().CheckProjectFile(home / "bad.qy", lost), c.code) << c.name;
    }
}

TEST_F(ProjectCheckTest, WithoutAPathTheOpenProjectIsChecked) {
    // The list owns the new program and the reference stays valid while it is there, so the music
    // can be set afterwards.
    auto& program = *Screen(1).programs.emplace_back(
        std::make_unique<kav::model::TPlayD3DBillList>("Program Page-1", 1, clock));
    program.FBackMusicList = {missing};
    std::vector<std::vector<std::string>> lost;
    // The second screen has a program but no areas, so the code is 2 although a lost music file is
    // listed as well.
    EXPECT_EQ(Project().CheckProjectFile(std::nullopt, lost), 2);
    // The lists started out empty, so the call itself must have made one per screen. ASSERT stops
    // the test here, since the next line reads lost[1].
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[1], std::vector<std::string>{"Program Page-1 |   | " + missing});
}

}  // namespace
}  // namespace kav::mainwindow::testing
