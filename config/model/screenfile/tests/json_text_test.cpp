/*
 * Fixes the exact text layout of the configuration JSON and the lenient conversions used when
 * members are read. The text tests drive WriteConfigJsonText and ParseConfigJsonText, separately
 * and as a round trip. The value tests pass small parsed objects to the typed readers, whose
 * default applies when a member is absent, not when it is present but null, empty or of another
 * kind.
 */
#include <gtest/gtest.h>

#include "config/model/screenfile/json_text.h"
#include "config/model/screenfile/json_values.h"

namespace kav::cfg {
namespace {

struct LayoutCase {
    const char* name;
    ConfigJson value;
    const char* text;
};

TEST(ConfigJsonTextTest, WritesTheFileLayout) {
    const LayoutCase cases[] = {
        {"empty object", ConfigJson::object(), "{}"},
        {"empty array", ConfigJson::array(), "[]"},
        {"flat object", ConfigJson{{"a", 1}, {"b", -1}}, "{\r\n \"a\": 1,\r\n \"b\": -1\r\n}"},
        {"inline array", ConfigJson{{"a", {1, 2, 3}}}, "{\r\n \"a\": [\r\n  1,2,3]\r\n}"},
        {"nested objects in array",
         ConfigJson{{"L", {ConfigJson{{"x", 1}}, ConfigJson{{"y", ConfigJson::array()}}}}},
         "{\r\n \"L\": [\r\n  {\r\n   \"x\": 1\r\n  },{\r\n   \"y\": []\r\n  }]\r\n}"},
        {"escapes", ConfigJson{{"s", "a\"b\\c/d\b\t\n\f\r\x01\x7f"}},
         "{\r\n \"s\": \"a\\\"b\\\\c\\/d\\b\\t\\n\\f\\r\\u0001\x7f\"\r\n}"},
        {"non-ASCII", ConfigJson{{"s", "\xc3\xa9\xe6\x97\xa0\xf0\x9f\x98\x80"}},
         "{\r\n \"s\": \"\\u00e9\\u65e0\\ud83d\\ude00\"\r\n}"},
        {"unsigned and signed", ConfigJson{{"u", 4294967295u}, {"n", -32768}},
         "{\r\n \"u\": 4294967295,\r\n \"n\": -32768\r\n}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteConfigJsonText(c.value), c.text) << c.name;
    }
}

TEST(ConfigJsonTextTest, EscapedTextReadsBackUnchanged) {
    const std::string texts[] = {"plain", "q\"b\\s/", "\xc3\xa9t\xc3\xa9", "\xf0\x9f\x98\x80", "tab\there"};
    for (const auto& t : texts) {
        const auto parsed = ParseConfigJsonText(WriteConfigJsonText(ConfigJson{{"s", t}}));
        ASSERT_TRUE(parsed.has_value()) << t;
        EXPECT_EQ((*parsed)["s"].get<std::string>(), t);
    }
}

TEST(ConfigJsonTextTest, BytesAboveAsciiReadAsTheirOwnCharacter) {
    // The byte E9 is not valid UTF-8 here, so it is taken as U+00E9 and comes back as the two
    // bytes C3 A9.
    const auto parsed = ParseConfigJsonText(std::string("{\"s\": \"caf\xe9\"}"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["s"].get<std::string>(), "caf\xc3\xa9");
    // Truncated and empty text give an empty result, which callers must test before dereferencing.
    EXPECT_FALSE(ParseConfigJsonText("{\"s\": ").has_value());
    EXPECT_FALSE(ParseConfigJsonText("").has_value());
}

TEST(ConfigJsonTextTest, UnpairedSurrogateEscapesReadAsReplacementCharacter) {
    // A surrogate without its partner becomes U+FFFD, bytes EF BF BD, while a proper pair is
    // combined. The first expected string is split in two because a hex escape takes every hex
    // digit that follows, and the letter b would otherwise join \xBD.
    const struct {
        const char* json;
        const char* text;
    } cases[] = {
        {R"({"s": "a\ud800b"})",
         "a\xEF\xBF\xBD"
         "b"},
        {R"({"s": "\udc00"})", "\xEF\xBF\xBD"},
        {R"({"s": "\ud800\ud800\ude00"})", "\xEF\xBF\xBD\xF0\x90\x88\x80"},  // lone, then a pair
        {R"({"s": "\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
        {R"({"s": "x\\ud800"})", "x\\ud800"},  // an escaped backslash, not an escape
        {R"({"s": "\ud800\n"})", "\xEF\xBF\xBD\n"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseConfigJsonText(c.json);
        ASSERT_TRUE(parsed.has_value()) << c.json;
        EXPECT_EQ((*parsed)["s"].get<std::string>(), c.text) << c.json;
    }
}

struct IntCase {
    const char* json;
    std::int64_t expected;
};

TEST(JsonValuesTest, IntegerConversions) {
    // Fractions round to the nearest integer, so 2.6 gives 3 and -2.6 gives -3. Text must be a
    // number as a whole: "4x" gives 0, not 4. Null, arrays and objects also give 0, and 99 appears
    // just for the absent member.
    const IntCase cases[] = {
        {R"({"v": 7})", 7},    {R"({"v": -3})", -3},    {R"({"v": 2.6})", 3},   {R"({"v": -2.6})", -3},
        {R"({"v": true})", 1}, {R"({"v": false})", 0},  {R"({"v": "42"})", 42}, {R"({"v": "-5"})", -5},
        {R"({"v": "4x"})", 0}, {R"({"v": ""})", 0},     {R"({"v": null})", 0},  {R"({"v": [1]})", 0},
        {R"({"v": {}})", 0},   {R"({"other": 1})", 99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonInt(ConfigJson::parse(c.json), "v", 99), c.expected) << c.json;
    }
    // Narrowing wraps instead of clamping: 300 - 256 = 44, and -1 becomes 65535 in 16 bits.
    EXPECT_EQ(JsonIntAs<std::uint8_t>(ConfigJson::parse(R"({"v": 300})"), "v", 0), 44);
    EXPECT_EQ(JsonIntAs<std::uint16_t>(ConfigJson::parse(R"({"v": -1})"), "v", 0), 65535);
}

struct BoolCase {
    const char* json;
    bool def;
    bool expected;
};

TEST(JsonValuesTest, BooleanConversions) {
    // A number is true when it is not zero, so 0.5 must not be truncated first. Non-empty text is
    // true whatever it says, and arrays and objects are true even when empty. Null and empty text
    // are false even against a default of true.
    const BoolCase cases[] = {
        {R"({"v": -1})", false, true},   {R"({"v": 0})", true, false},   {R"({"v": 0.5})", false, true},
        {R"({"v": true})", false, true}, {R"({"v": "x"})", false, true}, {R"({"v": ""})", true, false},
        {R"({"v": null})", true, false}, {R"({"v": []})", false, true},  {R"({"v": {}})", false, true},
        {R"({})", true, true},           {R"({})", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonBool(ConfigJson::parse(c.json), "v", c.def), c.expected) << c.json;
    }
}

TEST(JsonValuesTest, TextConversions) {
    EXPECT_EQ(JsonText(ConfigJson::parse(R"({"v": "t"})"), "v", "d"), "t");
    EXPECT_EQ(JsonText(ConfigJson::parse(R"({"v": 12})"), "v", "d"), "12");
    // A value that is not text is returned as its compact JSON, without the line breaks of the
    // file layout.
    EXPECT_EQ(JsonText(ConfigJson::parse(R"({"v": [1,2]})"), "v", "d"), "[1,2]");
    EXPECT_EQ(JsonText(ConfigJson::parse(R"({})"), "v", "d"), "d");
    EXPECT_EQ(JsonText(ConfigJson::parse(R"({"v": ""})"), "v", "d"), "");
}

}  // namespace
}  // namespace kav::cfg
