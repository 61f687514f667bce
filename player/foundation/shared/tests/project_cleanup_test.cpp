/*
 * Checks the project cleanup with a predicate from the caller, which gets an area's type string
 * and tells whether that area keeps its elements even if their files are missing. A fixture is
 * copied into a temporary folder with its paths adjusted, cleaned in place and parsed again.
 * Failing input has to raise and leave the file alone.
 */
#include "player/foundation/shared/project_cleanup.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string_view>

#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// The areas the fixture's clock area stands for: they keep all their elements.
bool ClockKeepsElements(std::string_view type) {
    // For other types the cleanup looks at the elements one by one and drops those whose named
    // file is missing.
    return type == "datetime";
}

TEST(CleanProjectFile, DropsReferencesToMissingFilesOnly) {
    kav::testing::TempDir dir;
    const std::string base = dir.path().string();
    kav::testing::WriteFileText(dir / "kept.mp3", "m");
    kav::testing::WriteFileText(dir / "clip.mp4", "v");
    std::string fixture =
        kav::testing::ReadFileText(std::filesystem::path(KAV_SHARED_TEST_DATA) / "lost_files_project.json");
    ASSERT_FALSE(fixture.empty());
    const auto project = dir / "project.json";
    kav::testing::WriteFileText(project, std::regex_replace(fixture, std::regex("%DIR%"), base));

    CleanProjectFile(project, ClockKeepsElements);
    const std::string written = kav::testing::ReadFileText(project);
    // \xC3\x9C is the UTF-8 form of U+00DC. The file has to hold the ASCII escape instead; parsing
    // turns it back into the two bytes, which the Element_Text check below compares.
    EXPECT_EQ(written.find("\xC3\x9C"), std::string::npos) << "non-ASCII text is escaped";
    EXPECT_NE(written.find("\\u00dc"), std::string::npos);

    auto doc = nlohmann::ordered_json::parse(written);
    EXPECT_EQ(doc["ProjectId"], "{5C2F7A61-3B1E-4D0A-9E1C-2A4B6C8D0E1F}");
    auto& screen = doc["Screen"][0];
    auto& music = screen["playlist"][0]["Pro_BackMusicList"];
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["BackMusicFilename"], base + "/kept.mp3");
    auto& areas = screen["elementlist"];
    EXPECT_EQ(areas[0]["ElementC_ElementList"].size(), 1u) << "a clock area keeps its elements";
    // Checked apart from empty(), which is also true for a json null: a list that loses its last
    // element has to stay an array.
    EXPECT_TRUE(areas[1]["ElementC_ElementList"].is_array());
    EXPECT_TRUE(areas[1]["ElementC_ElementList"].empty());
    ASSERT_EQ(areas[2]["ElementC_ElementList"].size(), 1u);
    EXPECT_EQ(areas[2]["ElementC_ElementList"][0]["Element_Text"],
              "\xC3\x9C"
              "berblick");
    EXPECT_EQ(areas[3]["ElementC_ElementList"].size(), 2u) << "elements that name no file stay";
    EXPECT_EQ(doc["Screen"][1]["playlist"][0]["Pro_BackMusicList"].size(), 1u)
        << "only the first ScreenCount screens";
    EXPECT_EQ(screen["playlist"][0]["Pro_Name"], "Morning");
}

TEST(CleanProjectFile, UnreadableOrDamagedFilesRaiseAndStayAsTheyAre) {
    kav::testing::TempDir dir;
    // A file that cannot be read and one that cannot be parsed raise different exception types, so
    // callers can tell them apart.
    EXPECT_THROW(CleanProjectFile(dir / "missing.json", ClockKeepsElements), std::system_error);
    kav::testing::WriteFileText(dir / "bad.json", "{\"Screen\": [");
    EXPECT_THROW(CleanProjectFile(dir / "bad.json", ClockKeepsElements), nlohmann::json::exception);
    EXPECT_EQ(kav::testing::ReadFileText(dir / "bad.json"), "{\"Screen\": [");
}

}  // namespace
}  // namespace kav::foundation
