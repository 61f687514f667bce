/*
 * Checks the two numberings of element types and the in-place cleanup of a project file. Number
 * and code agree for known types except that picture and video change places; unknown types give
 * number 0 but code 255. The cleanup tests fill a temporary folder, run CleanProjectFile on a
 * project there and look at what the file holds afterwards.
 */
#include "player/foundation/shared/element_types.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "player/foundation/shared/project_cleanup.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// A type string with its expected ElementTypeNumber and ElementTypeCode, in that order. Mixing up
// the two shows only for picture, video and unknown types.
struct TypeCase {
    const char* type;
    int number;
    int code;
};

TEST(ElementTypes, TwoNumberingsAndTheInverseOfTheSecond) {
    const TypeCase cases[] = {
        {"picandtext", 1, 1},  {"text", 2, 2},     {"singletext", 3, 3},
        {"arttext", 4, 4},     {"datetime", 5, 5}, {"timer", 6, 6},
        {"videocard", 7, 7},   {"cell", 8, 8},     {"database", 9, 9},
        {"vcd", 10, 10},       {"sensor", 11, 11}, {"weather", 12, 12},
        {"picture", 13, 14},   {"video", 14, 13},  {"singletextvti", 15, 15},
        {"flashtext", 16, 16}, {"copy", 17, 17},   {"Video", 0, 255},
        {"", 0, 255},          {"text ", 0, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ElementTypeNumber(c.type), c.number) << c.type;
        EXPECT_EQ(ElementTypeCode(c.type), c.code) << c.type;
        // Unknown types share the code 255, so it cannot be turned back: "Video" gives 255, but
        // 255 gives an empty string.
        if (c.code != 255) {
            EXPECT_EQ(ElementCodeToType(c.code), c.type);
        }
    }
    for (int code : {0, 18, 255, -1})
        EXPECT_EQ(ElementCodeToType(code), "") << code;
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
    // The fixture names its files under %DIR%. Pointing that at the temporary folder makes
    // kept.mp3 and clip.mp4 the media files that exist.
    kav::testing::WriteFileText(project, std::regex_replace(fixture, std::regex("%DIR%"), base));

    CleanProjectFile(project);
    const std::string written = kav::testing::ReadFileText(project);
    EXPECT_EQ(written.find("\xC3\x9C"), std::string::npos) << "non-ASCII text is escaped";
    EXPECT_NE(written.find("\\u00dc"), std::string::npos);

    auto doc = nlohmann::ordered_json::parse(written);
    EXPECT_EQ(doc["ProjectId"], "{5C2F7A61-3B1E-4D0A-9E1C-2A4B6C8D0E1F}");
    auto& screen = doc["Screen"][0];
    auto& music = screen["playlist"][0]["Pro_BackMusicList"];
    // Stops the test on a wrong size, because music[0] on a non-const json array would append a
    // null element to an empty list instead of failing.
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["BackMusicFilename"], base + "/kept.mp3");
    auto& areas = screen["elementlist"];
    EXPECT_EQ(areas[0]["ElementC_ElementList"].size(), 1u) << "a clock area keeps its elements";
    EXPECT_TRUE(areas[1]["ElementC_ElementList"].is_array());
    EXPECT_TRUE(areas[1]["ElementC_ElementList"].empty());
    ASSERT_EQ(areas[2]["ElementC_ElementList"].size(), 1u);
    // The literal is in two pieces because a hex escape takes in all hex digits that follow it,
    // and the "be" of the next piece would be read as part of \x9C.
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
    EXPECT_THROW(CleanProjectFile(dir / "missing.json"), std::system_error);
    kav::testing::WriteFileText(dir / "bad.json", "{\"Screen\": [");
    EXPECT_THROW(CleanProjectFile(dir / "bad.json"), nlohmann::json::exception);
    // The same bytes as before show that nothing is written when parsing fails.
    EXPECT_EQ(kav::testing::ReadFileText(dir / "bad.json"), "{\"Screen\": [");
}

}  // namespace
}  // namespace kav::foundation
