#include "platform/win/detailed_text.h"

#include <gtest/gtest.h>

namespace kav::win {
namespace {

TEST(DetailedTextTest, FillsTheMarksInAnyOrderOnce) {
    const struct {
        const char* text;
        std::vector<std::string> details;
        const char* filled;
    } cases[] = {
        {"Byte %1 of %2.", {"7", "10"}, "Byte 7 of 10."},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"Named %1", {"%2"}, "Named %2"},  // a detail is not filled again
        {"%1 and %3", {"x"}, "x and %3"},  // a mark without a detail stays
        {"100% sure: %1", {"yes"}, "100% sure: yes"},
        {"trailing %", {"x"}, "trailing %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillDetails(c.text, c.details), c.filled) << c.text;
}

TEST(DetailedTextTest, EnglishIsTheKeyFilledIn) {
    const DetailedText text{"The file is %1 bytes long.", {"12"}};
    EXPECT_EQ(text.English(), "The file is 12 bytes long.");
    // Without a catalog the shown text is the English one.
    EXPECT_EQ(text.Shown(), "The file is 12 bytes long.");
}

}  // namespace
}  // namespace kav::win
