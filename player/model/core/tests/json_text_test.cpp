#include <gtest/gtest.h>

#include "player/model/core/json_text.h"

namespace kav::model {
namespace {

TEST(JsonTextTest, EscapesToPlainAscii) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\media\\a.jpg", "C:\\\\media\\\\a.jpg"},
        {"\xE8\x8A\x82\xE7\x9B\xAE", "\\u8282\\u76EE"},  // two Chinese characters
        {"\xE6\x97\xA0", "\\u65E0"},
        {"caf\xC3\xA9", "caf\\u00E9"},
        {"~\x7F", "~\\u007F"},  // 126 stays, 127 is escaped
        {"a\nb\tc\rd\be\ff", "a\\nb\\tc\\rd\\be\\ff"},
        {std::string("x\x01y", 3), "x\\u0001y"},
        {"\xF0\x9F\x98\x80", "\\uD83D\\uDE00"},  // beyond the basic plane: surrogate pair
        {"\xFF", "\\uFFFD"},                     // not UTF-8
        {"\xC3", "\\uFFFD"},                     // cut sequence
        {"a/b", "a/b"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeJsonText(c.in), c.out) << c.in;
}

TEST(JsonTextTest, EscapedTextsReadBackUnchanged) {
    const std::string texts[] = {
        "quote \" here",          "back\\slash",    "\xE8\x8A\x82\xE7\x9B\xAE \"\\ mixed",
        "\xF0\x9F\x98\x80 smile", "tab\tand\nline", "\xE6\x97\xA0"};
    for (const auto& text : texts) {
        const std::string object = JsonObjectWriter().Text("k", text).Finish();
        for (char ch : object)
            EXPECT_LT(static_cast<unsigned char>(ch), 127u) << object;
        EXPECT_EQ(ReadText(Json::parse(object), "k"), text);
    }
}

TEST(JsonTextTest, WriterBuildsCompactObjects) {
    const std::string text = JsonObjectWriter()
                                 .Int("a", -5)
                                 .Truth("t", true)
                                 .Truth("f", false)
                                 .Text("s", "x")
                                 .Raw("l", "[]")
                                 .Finish();
    EXPECT_EQ(text, R"({"a":-5,"t":-1,"f":0,"s":"x","l":[]})");
    EXPECT_EQ(JsonObjectWriter().Finish(), "{}");
}

TEST(JsonTextTest, ReadersGiveZeroFalseOrEmptyForMissingOrOtherTypes) {
    const Json o = Json::parse(
        R"({"i":42,"neg":-7,"t":-1,"one":1,"zero":0,"yes":true,"s":"text","big":4294967295,"f":3.9,"str":"5","arr":[1]})");
    const struct {
        const char* key;
        int32_t asInt;
        bool asTruth;
        std::string asText;
    } cases[] = {
        {"i", 42, true, ""},    {"neg", -7, true, ""},  {"t", -1, true, ""},     {"one", 1, true, ""},
        {"zero", 0, false, ""}, {"yes", -1, true, ""},  {"s", 0, false, "text"}, {"big", -1, true, ""},
        {"f", 3, true, ""},     {"str", 0, false, "5"}, {"arr", 0, false, ""},   {"missing", 0, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadInt(o, c.key), c.asInt) << c.key;
        EXPECT_EQ(ReadTruth(o, c.key), c.asTruth) << c.key;
        EXPECT_EQ(ReadText(o, c.key), c.asText) << c.key;
    }
    EXPECT_EQ(ReadInt(o, "missing", 1), 1);
    EXPECT_TRUE(HasKey(o, "i"));
    EXPECT_FALSE(HasKey(o, "missing"));
    EXPECT_EQ(ReadInt(Json::array(), "i"), 0);
}

}  // namespace
}  // namespace kav::model
