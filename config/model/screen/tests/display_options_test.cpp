/*
 * Checks the lookups behind the display option lists: gray scale, no-signal behaviour, card brands
 * and channel expansion models. Most cases probe what happens when a stored value has no entry,
 * since each lookup has its own fallback. NoSignalIndex goes further and writes the fallback into
 * the screen's parameters, so its test checks the model as well as the returned index.
 */
#include "config/model/screen/display_options.h"

#include <gtest/gtest.h>

namespace kav::cfg {
namespace {

// The position counts from low: 12 bits is entry 6, so with low 3 it is 3. An entry outside
// low..high gives way to defaultBits, as when 16 bits (entry 10) meets high 9. If the default is
// missing too, the text stays untouched but the position is still set to 0.
TEST(DisplayOptions, FindGrayScaleItem) {
    struct Case {
        std::uint32_t bits;
        int low, high;
        std::uint32_t defaultBits;
        bool found;
        const char* text;
        int position;
    };
    const Case cases[] = {
        {12, 0, 10, 12, true, "4096", 6},      {12, 3, 10, 12, true, "4096", 3},
        {16, 0, 10, 12, true, "65536", 10},    {16, 0, 9, 12, true, "4096", 6},
        {16, 0, 20, 12, true, "65536", 10},    {6, 2, 10, 13, true, "8192", 5},
        {5, 0, 10, 20, false, "untouched", 0},
    };
    for (const auto& c : cases) {
        GrayScaleOption item{"untouched", 0, 0};
        int position = -7;
        EXPECT_EQ(FindGrayScaleItem(c.bits, c.low, c.high, c.defaultBits, item, position), c.found) << c.bits;
        EXPECT_EQ(item.Text, c.text) << c.bits;
        EXPECT_EQ(position, c.position) << c.bits;
    }
}

// Rxc_HighRefresh selects which field is looked up and repaired: NoSignal at 0, NoSignal_HR at 1.
// An unknown value is replaced by the first list value, so 7 against {1, 0} becomes 1 at index 0,
// and the other field stays as it was. A negative entry still occupies its position.
TEST(DisplayOptions, NoSignalIndexRepairsAnUnknownValue) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> values;
        std::uint8_t highRefresh;
        std::uint8_t normal, hr;
        int index;
        std::uint8_t normalAfter, hrAfter;
    };
    const Case cases[] = {
        {"unknown normal value", {0, 1}, 0, 5, 1, 0, 0, 1},
        {"high refresh value found", {0, 1}, 1, 5, 1, 1, 5, 1},
        {"negative values are skipped", {-1, 1}, 1, 0, 1, 1, 0, 1},
        {"value order", {1, 0}, 0, 0, 0, 1, 0, 0},
        {"unknown high-refresh value takes position 0", {1, 0}, 1, 0, 7, 0, 0, 1},
    };
    for (const auto& c : cases) {
        TTx tx;
        tx.Rxc_HighRefresh = c.highRefresh;
        tx.AddScreen(std::make_unique<TScreen>());
        tx.GetScreen(0).DPara().NoSignal = c.normal;
        tx.GetScreen(0).DPara().NoSignal_HR = c.hr;
        EXPECT_EQ(NoSignalIndex(c.values, static_cast<int>(c.values.size()) - 1, tx, 0), c.index) << c.what;
        EXPECT_EQ(tx.GetScreen(0).DPara().NoSignal, c.normalAfter) << c.what;
        EXPECT_EQ(tx.GetScreen(0).DPara().NoSignal_HR, c.hrAfter) << c.what;
    }
}

TEST(DisplayOptions, NoSignalOptionsAndComboTexts) {
    // Value 1 is the black screen; 0, the unlisted 5 and an index past high all read as the last
    // frame.
    const std::vector<std::int32_t> values{1, 0, 5};
    EXPECT_EQ(GetNoSignalOption(values, 2, 0).Text, "Black screen");
    EXPECT_EQ(GetNoSignalOption(values, 2, 1).Text, "Last frame");
    EXPECT_EQ(GetNoSignalOption(values, 2, 2).Text, "Last frame");
    EXPECT_EQ(GetNoSignalOption(values, 0, 1).Text, "Last frame") << "beyond high";
    std::vector<std::string> combo{"stale"};
    FillNoSignalCombo(values, 1, combo);
    EXPECT_EQ(combo, (std::vector<std::string>{"Black screen", "Last frame"}));
}

// FindRxcBrand searches by brand code and GetRxcBrand takes a list position, so 3 is found by the
// first and is out of range for the second.
TEST(DisplayOptions, Brands) {
    int position = -1;
    const RxcBrand* brand = FindRxcBrand(3, &position);
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->Name, "Colorlight");
    EXPECT_EQ(position, 2);
    brand = FindRxcBrand(7, &position);
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->Name, "QY");
    EXPECT_TRUE(brand->OwnBrand);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(FindRxcBrand(2), nullptr);
    EXPECT_EQ(GetRxcBrand(1)->Name, "LXY");
    EXPECT_EQ(GetRxcBrand(3), nullptr);
}

TEST(DisplayOptions, ChannelExpansionModels) {
    // An unmatched output count such as 20 falls back to index 2, while an unmatched code such as
    // 9 falls back to index 0.
    const std::pair<std::uint32_t, int> byChannels[] = {{24, 0}, {16, 1}, {32, 3}, {20, 2}, {0, 2}};
    for (auto [channels, index] : byChannels)
        EXPECT_EQ(ChExControllerIndexByOutputs(channels), index) << channels;
    const std::pair<std::uint32_t, int> byCode[] = {{0, 0}, {2, 2}, {3, 3}, {9, 0}};
    for (auto [code, index] : byCode)
        EXPECT_EQ(ChExControllerIndex(code), index) << code;
    EXPECT_EQ(GetChExController(9).Name, "QY-R20");
    EXPECT_EQ(GetChExController(3).Outputs, 16u);
    std::vector<std::string> names{"stale"};
    ListChExControllers(names);
    EXPECT_EQ(names, (std::vector<std::string>{"QY-R20", "QY-R20S", "QY-R", "QY-R20X"}));
}

}  // namespace
}  // namespace kav::cfg
