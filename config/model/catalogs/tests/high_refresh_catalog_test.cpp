/*
 * Checks the queries over the high-refresh catalog: finding one entry, listing distinct modes,
 * grays and rates, and splitting a rate text. The fixture tests run against the catalog from
 * LoadHighRefreshList, so their expected numbers depend on its content. Small catalogs built with
 * LoadCatalogText reach the defaults, malformed rates and an empty list. The entries handed back
 * are pugixml handles, which do not keep their document alive, so the catalog has to outlive them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/high_refresh_catalog.h"

namespace kav::cfg {
namespace {

class HighRefreshCatalogTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so LoadHighRefreshList runs again
    // before each one.
    TCatalog catalog_ = LoadHighRefreshList();
};

TEST_F(HighRefreshCatalogTest, FindEntry) {
    struct Case {
        int64_t displayMode, brightMode, gray, rate;
        bool found;
        int64_t calculMode;
        const char* entryGray;
        const char* entryRate;
    };
    // In the row 1, 2, 16, 16 the rate has to be found inside the list "1,2,4,8,16". The misses
    // report calculMode 0 because the first entry has that mode, not because 0 signals a miss.
    const Case cases[] = {
        {0, 1, 9, 8, true, 1, "9", "8"},
        {0, 1, 9, 3, false, 0, "10", "1,2,4,8,16"},  // not found: the first entry
        {0, 1, 6, 16, true, 1, "6", "16"},
        {0, 0, 6, 16, false, 0, "10", "1,2,4,8,16"},
        {0, 2, 6, 1, true, 1, "6", "1"},
        {1, 2, 16, 16, true, 0, "16", "1,2,4,8,16"},
        {0, 0, 12, 4, true, 0, "12", "1,2,4,8,16"},
        {1, 0, 9, 8, false, 0, "10", "1,2,4,8,16"},
    };
    for (const auto& c : cases) {
        auto entry = FindHighRefreshEntry(catalog_.list, c.displayMode, c.brightMode, c.gray, c.rate);
        // Holds for misses too, since a non-empty list falls back to its first entry.
        ASSERT_TRUE(entry.entry);
        EXPECT_EQ(entry.found, c.found) << c.gray << "/" << c.rate;
        EXPECT_EQ(entry.calculMode, c.calculMode) << c.gray << "/" << c.rate;
        EXPECT_STREQ(entry.entry.attribute("Gray").value(), c.entryGray);
        EXPECT_EQ(ReadRateText(entry.entry), c.entryRate);
        // On a miss the entry is the fallback, whose modes need not be the requested ones.
        if (c.found) {
            EXPECT_EQ(entry.entry.attribute("DisplayMode").as_llong(), c.displayMode);
            EXPECT_EQ(entry.entry.attribute("BrightMode").as_llong(), c.brightMode);
        }
    }
}

TEST_F(HighRefreshCatalogTest, FortyTwoComputedAndFortyNineLiteralEntries) {
    int computed = 0;
    int literal = 0;
    for (pugi::xml_node entry : catalog_.list.children("HighRefresh")) {
        // as_int gives 0 for an absent attribute, so an entry without CalculMode counts as
        // computed.
        const bool isLiteral = entry.attribute("CalculMode").as_int() == 1;
        (isLiteral ? literal : computed) += 1;
        if (!isLiteral) continue;
        const int gray = entry.attribute("Gray").as_int();
        EXPECT_TRUE(gray >= 6 && gray <= 9) << gray;
        // One rate each, and one group of all the gray bits per multiple of the rate.
        const std::string rate = ReadRateText(entry);
        // std::stoi below stops at a comma, so "1,2" would be taken as 1 without this check.
        EXPECT_EQ(rate.find(','), std::string::npos) << rate;
        const std::string table = entry.child("ScanTable").text().get();
        // Semicolons separate the groups, with none after the last, hence the + 1: gray 9 at rate
        // 4 needs 3 semicolons and 4 * 9 = 36 opening brackets.
        EXPECT_EQ(std::count(table.begin(), table.end(), ';') + 1, std::stoi(rate)) << gray << "/" << rate;
        EXPECT_EQ(std::count(table.begin(), table.end(), '['), std::stoi(rate) * gray) << gray << "/" << rate;
    }
    EXPECT_EQ(computed, 42);
    EXPECT_EQ(literal, 49);
}

TEST_F(HighRefreshCatalogTest, DistinctSortedLists) {
    EXPECT_EQ(GetHRGrayScales(catalog_.list, 0, 2), (TCardinalArray{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(GetHRGrayScales(catalog_.list, 1, 0), (TCardinalArray{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(GetHRDisplayModes(catalog_.list, Display_RefreshRate_HR), (TCardinalArray{0, 1}));
    EXPECT_EQ(GetHRDisplayModes(catalog_.list, Display_PWM_HR), (TCardinalArray{4}));
    EXPECT_EQ(GetHRBrightModes(catalog_.list, 1), (TCardinalArray{0, 1, 2}));
    // A display mode without entries gives an empty list, with no fallback to the first entry.
    EXPECT_EQ(GetHRBrightModes(catalog_.list, 3), TCardinalArray{});
    EXPECT_EQ(GetHRRates(catalog_.list, 0, 1, 12), (TCardinalArray{1, 2, 4, 8, 16}));
    // Rate 8 at gray 9 has an entry of its own, as FindEntry shows, so this list is merged from
    // several entries.
    EXPECT_EQ(GetHRRates(catalog_.list, 0, 1, 9), (TCardinalArray{1, 2, 4, 8}));
    EXPECT_EQ(GetHRRates(catalog_.list, 0, 1, 6), (TCardinalArray{1, 2, 4, 8, 16}));
}

TEST(HighRefreshFixtureTest, RateTextsDefaultsAndMerging) {
    // The first entry gives 8 and 2, the second 16, 4 and 2, and the third 1. Sorted, with the
    // repeated 2 dropped, that is 1, 2, 4, 8, 16.
    TCatalog catalog = LoadCatalogText(R"(
        <Root_HighRefresh><HighRefreshList>
          <HighRefresh Gray="12" DisplayMode="0" BrightMode="1" CalculMode="1"><Rate>{ 8 , 2 }</Rate></HighRefresh>
          <!-- a comment is not an entry -->
          <HighRefresh><Rate>16,4,2</Rate></HighRefresh>
          <HighRefresh/>
          <HighRefresh Gray="10"><Rate>x,-1,32</Rate></HighRefresh>
        </HighRefreshList></Root_HighRefresh>)",
                                       "Root_HighRefresh", "HighRefreshList");
    // The second and third entries take every default: display mode 0, bright mode 1, gray 12.
    EXPECT_EQ(GetHRRates(catalog.list, 0, 1, 12), (TCardinalArray{1, 2, 4, 8, 16}));
    // The pieces x and -1 are dropped without spoiling the valid 32 beside them.
    EXPECT_EQ(GetHRRates(catalog.list, 0, 1, 10), (TCardinalArray{32}));
    auto third = FindHighRefreshEntry(catalog.list, 0, 1, 12, 1);  // a missing Rate counts as "1"
    ASSERT_TRUE(third.found);
    // Nodes compare equal when they refer to the same element, so this pins down which entry
    // matched; next_sibling with a name steps over the XML comment.
    EXPECT_EQ(third.entry,
              catalog.list.child("HighRefresh").next_sibling("HighRefresh").next_sibling("HighRefresh"));
    auto missing = FindHighRefreshEntry(catalog.list, 0, 1, 12, 64);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.calculMode, 1);  // the first entry's own mode
    // The text of the gray 10 entry contains -1, yet a lookup does not match it, in line with the
    // rate list above.
    EXPECT_FALSE(FindHighRefreshEntry(catalog.list, 0, 1, 10, -1).found);

    // Without a first entry to fall back on, the result holds a null node, so callers have to test
    // the entry before relying on it.
    TCatalog empty = LoadCatalogText("<Root_HighRefresh><HighRefreshList/></Root_HighRefresh>",
                                     "Root_HighRefresh", "HighRefreshList");
    auto none = FindHighRefreshEntry(empty.list, 0, 1, 12, 1);
    EXPECT_FALSE(none.entry);
    EXPECT_FALSE(none.found);
}

TEST(HighRefreshFixtureTest, SplitRateList) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // An empty text still gives one piece, itself empty, rather than an empty vector.
    const Case cases[] = {{"1,2,4", {"1", "2", "4"}}, {"{ 1, 2 }", {"1", "2"}}, {"8", {"8"}}, {"", {""}}};
    for (const auto& c : cases)
        EXPECT_EQ(SplitRateList(c.text), c.pieces) << c.text;
}

// The second and third calls each break one of the two conditions, the mode and the flag, and get
// catalog rates instead. The gray is the second to last argument here, but the last one of
// GetHRRates.
TEST_F(HighRefreshCatalogTest, RateOptionsTakeThePwmTableOnlyInPwmDisplayMode) {
    const uint32_t pwmRates[] = {3, 6, 12};
    EXPECT_EQ(GetRateOptionsHR(true, Display_PWM_HR, pwmRates, catalog_.list, 0, 12, 1),
              (TCardinalArray{3, 6, 12}));
    EXPECT_EQ(GetRateOptionsHR(true, Display_Gray_HR, pwmRates, catalog_.list, 0, 12, 1),
              (TCardinalArray{1, 2, 4, 8, 16}));
    EXPECT_EQ(GetRateOptionsHR(false, Display_PWM_HR, pwmRates, catalog_.list, 0, 9, 1),
              (TCardinalArray{1, 2, 4, 8}));
}

}  // namespace
}  // namespace kav::cfg
