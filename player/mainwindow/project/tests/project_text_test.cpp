/*
 * Pins down the exact bytes ProjectFileText writes, then checks that ParseProjectText and
 * ReadProjectFile give the same value back and return nothing for damaged, too deeply nested or
 * absent input.
 */
#include "player/mainwindow/project/project_text.h"

#include <gtest/gtest.h>

#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

using kav::model::Json;

TEST(ProjectTextTest, LayoutAndEscapes) {
    const struct {
        const char* name;
        Json value;
        const char* text;
    } cases[] = {
        {"empty object", Json::object(), "{}"},
        {"members on their own lines", Json{{"a", 1}, {"b", -1}}, "{\r\n \"a\": 1,\r\n \"b\": -1\r\n}"},
        {"array items on one line", Json{{"a", {1, 2}}, {"e", Json::array()}},
         "{\r\n \"a\": [\r\n  1,2],\r\n \"e\": []\r\n}"},
        {"nested objects", Json{{"L", {Json{{"x", 1}}, Json::object()}}},
         "{\r\n \"L\": [\r\n  {\r\n   \"x\": 1\r\n  },{}]\r\n}"},
        {"quote, backslash and slash", Json{{"s", "a\"b\\c/d"}}, "{\r\n \"s\": \"a\\\"b\\\\c\\/d\"\r\n}"},
        {"outside printable ASCII", Json{{"s", "\xE6\x97\xA0\x7F\t"}},
         "{\r\n \"s\": \"\\u65E0\\u007F\\t\"\r\n}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectFileText(c.value), c.text) << c.name;
}

TEST(ProjectTextTest, ParsesItsOwnTextBackAndRefusesOtherBytes) {
    // Chosen for what is easily lost on the way: a letter outside ASCII, a slash and 4294967295,
    // which is too large for a signed 32-bit number.
    const Json value{{"name", "Programm \xC3\xA4/1"}, {"list", {1, 2, 3}}, {"big", 4294967295u}};
    const auto parsed = ParseProjectText(ProjectFileText(value));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, value);
    // A byte order mark in front of the text is skipped.
    EXPECT_TRUE(ParseProjectText("\xEF\xBB\xBF{\"a\":1}").has_value());
    EXPECT_FALSE(ParseProjectText("not json").has_value());
    EXPECT_FALSE(ParseProjectText("{\"a\":").has_value());
    // One member nested 100,000 deep: refused, not walked until the stack runs out.
    EXPECT_FALSE(ParseProjectText("{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"));

    kav::testing::TempDir dir;
    EXPECT_FALSE(ReadProjectFile(dir / "missing.qy").has_value());
    kav::testing::WriteFileText(dir / "p.qy", ProjectFileText(value));
    EXPECT_EQ(ReadProjectFile(dir / "p.qy"), value);
}

}  // namespace
}  // namespace kav::mainwindow
