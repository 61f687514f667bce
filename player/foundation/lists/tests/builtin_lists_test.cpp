/*
 * Checks the lists built into the program as resources, namely speed steps, clock templates and
 * colour swatches, and the resource lookup beneath them. Apart from the refusal test, which builds
 * its own JSON, the tests read the real resources and pin exact values, so an edit to a resource
 * must be matched here. Speed list, catalog and swatches are shared by the whole process; each
 * test that reads one through its accessor calls the loader first and so does not depend on test
 * order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "player/foundation/lists/builtin_resource.h"
#include "player/foundation/lists/colorful_name_bitmaps.h"
#include "player/foundation/lists/speed_list.h"
#include "player/foundation/lists/timer_defaults.h"

namespace kav::foundation {
namespace {

TEST(SpeedList, ValuesOfTheBuiltInList) {
    LoadSpeedList();
    struct Case {
        bool scrolling, vertical;
        int index;
        int value;
    };
    // The left-right lists hold 8 values and the up-down lists 6, so index 8 and index 6 are the
    // first ones past the end. Index 8 must give the last value, 16, and index -1 the same 9 as
    // index 0.
    const Case cases[] = {
        {false, false, 0, 9},
        {false, true, 5, 16},
        {true, true, 1, 14},
        {true, false, 7, 16},
        {false, false, 3, 12},
        {true, true, 3, 14},
        {false, true, 0, 13},
        {true, false, 0, 9},
        // Outside the list: its nearest end.
        {false, false, 8, 16},
        {false, false, -1, 9},
        {true, true, 6, 16},
        {false, true, 100, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetScrollSpeedValue(c.scrolling, c.vertical, c.index), c.value)
            << c.scrolling << c.vertical << " " << c.index;
}

TEST(SpeedList, ResourceCarriesVersionAndCounts) {
    // Reads the raw JSON, because SpeedList hands out only the values and not the version or the
    // stored counts.
    const auto document = nlohmann::json::parse(RequireResourceText("speedlist", "file"));
    EXPECT_EQ(document["SpeedListVersion"], "v 1.0");
    for (const char* section : {"TextArea", "ScrollTextArea"}) {
        // ASSERT leaves the test here when the section is not a one-element array, before element
        // 0 is read below.
        ASSERT_EQ(document[section].size(), 1u) << section;
        const auto& area = document[section][0];
        // The counts are stored beside the lists, so both are checked: a value added to a list
        // also needs its count raised.
        EXPECT_EQ(area["LRSpeed_Count"], 8) << section;
        EXPECT_EQ(area["UDSpeed_Count"], 6) << section;
        EXPECT_EQ(area["LRSpeed_List"].size(), 8u) << section;
        EXPECT_EQ(area["UDSpeed_List"].size(), 6u) << section;
    }
}

TEST(SpeedList, ParseRefusesIncompleteLists) {
    const std::string list = R"([{"Value": 1}])";
    const std::string area = R"({"LRSpeed_List": )" + list + R"(, "UDSpeed_List": )" + list + "}";
    const std::string good = R"({"TextArea": [)" + area + R"(], "ScrollTextArea": [)" + area + "]}";
    // The control case: the bad texts below reuse the same area, so each is refused for its own
    // defect and not for a mistake in the shared part.
    EXPECT_EQ(SpeedList::Parse(good).Value(true, false, 0), 1);
    // In order: no JSON at all, a missing section, a section without an area, a list without
    // values, and an entry without "Value".
    const std::string bad[] = {
        "not json",
        R"({"TextArea": [)" + area + "]}",
        R"({"TextArea": [], "ScrollTextArea": [)" + area + "]}",
        R"({"TextArea": [{"LRSpeed_List": [], "UDSpeed_List": [{"Value": 1}]}], "ScrollTextArea": [)" + area +
            "]}",
        R"({"TextArea": [{"LRSpeed_List": [{"V": 1}], "UDSpeed_List": [{"Value": 1}]}], "ScrollTextArea": [)" +
            area + "]}",
    };
    // The JSON library's own exceptions do not derive from std::runtime_error, so one that escaped
    // Parse would fail this check.
    for (const std::string& text : bad)
        EXPECT_THROW(SpeedList::Parse(text), std::runtime_error) << text;
}

TEST(TimerDefaults, CatalogHoldsTheShippedLists) {
    LoadTimerDefaults();
    const auto& catalog = TimerDefaults();
    EXPECT_EQ(catalog["ProgramVersion"], "1.0.0.1");
    struct ListCase {
        const char* list;
        int style;
        size_t entries;
        size_t items;  // per contentlist; 0 for templates
    };
    // The week row, for example, asks for 11 entries, each with style 7 and a contentlist of 7
    // names.
    const ListCase lists[] = {{"year_list", 0, 5, 0},  {"month_list", 1, 9, 12}, {"day_list", 2, 3, 31},
                              {"hour_list", 3, 2, 0},  {"minute_list", 4, 1, 0}, {"second_list", 5, 1, 0},
                              {"ampm_list", 6, 2, 2},  {"week_list", 7, 11, 7},  {"jr_list", 10, 1, 0},
                              {"ymd_list", 11, 22, 0}, {"hns_list", 12, 19, 0}};
    for (const ListCase& c : lists) {
        const auto& list = catalog[c.list];
        ASSERT_EQ(list.size(), c.entries) << c.list;
        for (const auto& entry : list) {
            EXPECT_EQ(entry["style"], c.style) << c.list;
            EXPECT_TRUE(entry["name"].is_string()) << c.list;
            // Entries without a fixed item count carry one template string in "content" instead of
            // a "contentlist".
            if (c.items == 0) {
                EXPECT_TRUE(entry["content"].is_string()) << c.list;
            } else {
                EXPECT_EQ(entry["contentlist"].size(), c.items) << c.list << " " << entry["name"];
            }
        }
    }
    EXPECT_EQ(catalog["ymd_list"][0]["content"], "[Y1]年[M1]月[D1]日");
    EXPECT_EQ(catalog["ymd_list"][20]["content"], "[M9][D3]");
    EXPECT_EQ(catalog["ymd_list"][21]["name"], "庚辰龙年");
    EXPECT_EQ(catalog["hns_list"][15]["content"], "[H2]:[N1] [P2]");
    EXPECT_EQ(catalog["hns_list"][18]["name"], "8:59 上午");
    // The trailing space belongs to the stored text, here and in "April " below; the comparison is
    // exact.
    EXPECT_EQ(catalog["week_list"][3]["name"], "Lunedì ");
    EXPECT_EQ(catalog["week_list"][2]["contentlist"][1]["info"], "Tues");
    EXPECT_EQ(catalog["month_list"][5]["contentlist"][3]["info"], "April ");
    EXPECT_EQ(catalog["month_list"][8]["contentlist"][11]["info"], "腊月");
    // Items count from 0, so index 20 is the 21st day.
    EXPECT_EQ(catalog["day_list"][1]["contentlist"][20]["info"], "廿一");
    EXPECT_EQ(catalog["day_list"][1]["contentlist"][30]["info"], "三一");
    EXPECT_EQ(catalog["day_list"][2]["contentlist"][30]["info"], "");
    EXPECT_EQ(catalog["ampm_list"][1]["contentlist"][1]["info"], "PM");
}

TEST(ColorfulNameBitmaps, LoadThreeSwatchesAndFreeThem) {
    LoadColorfulNameBitmaps();
    // Takes a copy, so freeing the shared swatches below does not empty this one.
    const auto loaded = ColorfulNameBitmaps();
    std::set<qint64> distinct;
    for (const QImage& swatch : loaded) {
        // Must hold before the pixel reads below, which need a valid image.
        ASSERT_FALSE(swatch.isNull());
        EXPECT_GT(swatch.width(), swatch.height());
        distinct.insert(swatch.cacheKey());
        EXPECT_NE(swatch.pixel(0, 0), swatch.pixel(swatch.width() - 1, 0));
    }
    EXPECT_NE(loaded[0], loaded[1]);
    EXPECT_NE(loaded[1], loaded[2]);
    FreeColorfulNameBitmaps();
    // Asks for the shared swatches again, since the copy in `loaded` cannot show that they were
    // freed.
    for (const QImage& swatch : ColorfulNameBitmaps())
        EXPECT_TRUE(swatch.isNull());
}

TEST(BuiltinResource, MissingResourceIsAnError) {
    EXPECT_THROW(RequireResource("no-such-list", "file"), ResourceNotFound);
    // The name exists but under the type "file", so name and type must both match; the last check
    // shows that neither depends on case.
    EXPECT_THROW(RequireResourceText("speedlist", "BITMAP"), ResourceNotFound);
    EXPECT_FALSE(RequireResourceText("SPEEDLIST", "FILE").empty());
}

}  // namespace
}  // namespace kav::foundation
