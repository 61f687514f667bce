/*
 * Checks how JSON object texts are written and read back. The writer escapes ordinary texts to
 * plain ASCII, keeps raw texts in UTF-8 and writes truth values as -1 and 0. The readers never
 * need a matching type: a missing or unsuitable value gives zero, false or empty. Writer and field
 * reader offer the same method names, so a single key list can serve both directions, as the field
 * tests show.
 */
#include <gtest/gtest.h>

#include "player/model/core/json_fields.h"
#include "player/model/core/json_text.h"

namespace kav::model {
namespace {

// The result has no surrounding quotes, unlike that of RawJsonText. Code points come from the
// UTF-8 bytes: E8 8A 82 gives 8282. For the surrogate pair, 1F600 less 10000 is F600; its upper
// ten bits, 3D, are added to D800 and its lower ten, 200, to DC00. Bytes that are not valid UTF-8
// become FFFD and raise no error.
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
        // The cast matters: where char is signed, a byte above 127 would be negative and slip
        // through the comparison.
        for (char ch : object)
            EXPECT_LT(static_cast<unsigned char>(ch), 127u) << object;
        EXPECT_EQ(ReadText(Json::parse(object), "k"), text);
    }
}

TEST(JsonTextTest, RawTextKeepsUtf8AndEscapesOnlyQuotesBackslashesAndControls) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Tahoma", "\"Tahoma\""},       {"\xE5\xAE\x8B\xE4\xBD\x93", "\"\xE5\xAE\x8B\xE4\xBD\x93\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""}, {std::string("x\x01\x1F\ny", 5), "\"x\\u0001\\u001F\\u000Ay\""},
        {"~\x7F", "\"~\x7F\""},         {"", "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RawJsonText(c.in), c.out) << c.in;
}

TEST(JsonTextTest, WriterBuildsCompactObjects) {
    // Raw inserts its text unchanged, so the caller has to pass valid JSON such as "[]".
    const std::string text = JsonObjectWriter()
                                 .Int("a", -5)
                                 .Truth("t", true)
                                 .Truth("f", false)
                                 .Text("s", "x")
                                 .Raw("l", "[]")
                                 .RawText("r", "\xE5\xAE\x8B \"q\"")
                                 .Finish();
    // The expected text is pieced together because raw string literals do not process \x escapes.
    EXPECT_EQ(text, R"({"a":-5,"t":-1,"f":0,"s":"x","l":[],"r":")"
                    "\xE5\xAE\x8B"
                    R"( \"q\""})");
    EXPECT_EQ(JsonObjectWriter().Finish(), "{}");
}

// ReadInt keeps the low 32 bits up to 4294967295, which reads as -1, but gives 0 for 5000000000.
// ReadTruth still finds that number true, so it cannot be replaced by a test on ReadInt. Fractions
// are cut towards zero, 3.9 to 3. JSON true reads as -1 through ReadInt but as 0 through
// ReadInt64, and the text "5" is not turned into a number.
TEST(JsonTextTest, ReadersGiveZeroFalseOrEmptyForMissingOrOtherTypes) {
    const Json o = Json::parse(
        R"({"i":42,"neg":-7,"t":-1,"one":1,"zero":0,"yes":true,"s":"text","big":4294967295,"f":3.9,"str":"5","arr":[1],"huge":5000000000,"hugef":-5000000000.5})");
    const struct {
        const char* key;
        int32_t asInt;
        bool asTruth;
        std::string asText;
        int64_t asInt64;
    } cases[] = {
        {"i", 42, true, "", 42},
        {"neg", -7, true, "", -7},
        {"t", -1, true, "", -1},
        {"one", 1, true, "", 1},
        {"zero", 0, false, "", 0},
        {"yes", -1, true, "", 0},
        {"s", 0, false, "text", 0},
        {"big", -1, true, "", 4294967295},
        {"f", 3, true, "", 3},
        {"str", 0, false, "5", 0},
        {"arr", 0, false, "", 0},
        {"missing", 0, false, "", 0},
        {"huge", 0, true, "", 5000000000},
        {"hugef", 0, true, "", -5000000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadInt64(o, c.key), c.asInt64) << c.key;
        EXPECT_EQ(ReadInt(o, c.key), c.asInt) << c.key;
        EXPECT_EQ(ReadTruth(o, c.key), c.asTruth) << c.key;
        EXPECT_EQ(ReadText(o, c.key), c.asText) << c.key;
    }
    // The third argument is returned when the key is missing.
    EXPECT_EQ(ReadInt(o, "missing", 1), 1);
    EXPECT_TRUE(HasKey(o, "i"));
    EXPECT_FALSE(HasKey(o, "missing"));
    // A value that is not an object at all reads like one without the key.
    EXPECT_EQ(ReadInt(Json::array(), "i"), 0);
    EXPECT_EQ(ReadInt64(Json::array(), "i"), 0);
}

struct FieldSample {
    int32_t number = 0;
    int64_t duration = 0;
    bool on = false;
    std::string name;
    std::string fontName;
};

// Sample is a template parameter so that it can be const when writing and changeable when reading.
// The order of the calls is the order of the keys in the written text.
template <class Sample, class Io>
void SampleFields(Sample& s, Io& io) {
    io.Int("n", s.number)
        .Int("d", s.duration)
        .Truth("on", s.on)
        .Text("name", s.name)
        .RawText("font", s.fontName);
}

TEST(JsonFieldsTest, OneKeyListWritesInOrderAndReadsBack) {
    // The duration does not fit into 32 bits, so it only survives the round trip if both
    // directions handle it as a 64-bit number.
    const FieldSample in{-3, 5000000000, true, "\xE8\x8A\x82 \"a\"", "\xE5\xAE\x8B\xE4\xBD\x93"};
    // The writer needs a name, since SampleFields takes it by non-const reference and a temporary
    // would not bind.
    JsonObjectWriter writer;
    SampleFields(in, writer);
    const std::string text = writer.Finish();
    EXPECT_EQ(text, R"({"n":-3,"d":5000000000,"on":-1,"name":"\u8282 \"a\"","font":")"
                    "\xE5\xAE\x8B\xE4\xBD\x93"
                    R"("})");

    const Json object = Json::parse(text);
    FieldSample out;
    JsonFieldReader reader(object);
    SampleFields(out, reader);
    EXPECT_EQ(out.number, in.number);
    EXPECT_EQ(out.duration, in.duration);
    EXPECT_EQ(out.on, in.on);
    EXPECT_EQ(out.name, in.name);
    EXPECT_EQ(out.fontName, in.fontName);
}

TEST(JsonFieldsTest, MissingKeysOverwriteWithZeroFalseOrEmpty) {
    // Every field starts with something other than its empty value, which proves that reading into
    // a used object leaves nothing old behind. "n" holds a text and so gives 0, just like a
    // missing number.
    FieldSample s{7, 8, true, "x", "y"};
    const Json object = Json::parse(R"({"n":"text","on":0})");
    JsonFieldReader reader(object);
    SampleFields(s, reader);
    EXPECT_EQ(s.number, 0);
    EXPECT_EQ(s.duration, 0);
    EXPECT_FALSE(s.on);
    EXPECT_EQ(s.name, "");
    EXPECT_EQ(s.fontName, "");
}

}  // namespace
}  // namespace kav::model
