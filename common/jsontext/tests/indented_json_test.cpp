/*
 * Compares the writer's whole output, so a changed blank, line end or comma fails the test.
 */
#include "common/jsontext/indented_json.h"

#include <gtest/gtest.h>

namespace kav::common {
namespace {

// Adds quotes without escaping, which is enough because the texts used with it hold no quote or
// backslash.
void Plain(std::string& out, std::string_view text) {
    out += '"';
    out += text;
    out += '"';
}

TEST(IndentedJson, NestsWithCrLfAndOneBlankPerLevel) {
    const auto doc = nlohmann::ordered_json::parse(R"({"b":1,"a":[true,{"x":null}],"e":{},"f":[]})");
    EXPECT_EQ(WriteIndentedJson(doc, Plain),
              "{\r\n \"b\": 1,\r\n \"a\": [\r\n  true,{\r\n   \"x\": null\r\n  }],\r\n \"e\": {},\r\n"
              " \"f\": []\r\n}");
}

TEST(IndentedJson, StringsAndNamesGoThroughTheCallersWriter) {
    const auto doc = nlohmann::ordered_json::parse(R"({"k":"v"})");
    // Angle brackets and capitals cannot come from the layout code, so they prove that both name
    // and value passed through here.
    const auto upper = [](std::string& out, std::string_view text) {
        out += '<';
        for (char c : text)
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out += '>';
    };
    EXPECT_EQ(WriteIndentedJson(doc, upper), "{\r\n <K>: <V>\r\n}");
}

}  // namespace
}  // namespace kav::common
