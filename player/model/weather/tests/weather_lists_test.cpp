/*
 * Checks the place lists behind the weather element and the small text helpers around them. The
 * list queries run against short fixture texts through a table of lambdas, while the last test
 * loads the built-in lists and walks from a province to a district to a city id. The other tests
 * cover the icon lookup, the reduction of a temperature text to its digits, and which fields
 * survive copying or emptying a weather record.
 */
#include <gtest/gtest.h>

#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/tests/weather_fixture.h"

namespace kav::model {
namespace {

using Names = std::vector<std::string>;

// The callback returns false and writes no text, so the answers come from the two fixture lists
// passed in.
TPlayWeatherList MakeList(int32_t language) {
    return TPlayWeatherList(language, testdata::kChinaList, testdata::kInternationalList, {},
                            kav::win::SystemClock(),
                            [](const std::string&, std::string&, bool) { return false; });
}

struct ListCase {
    const char* name;
    int32_t language;
    int32_t country;
    // Holds the whole call with its arguments, which lets getters with different parameters share
    // one test body.
    std::function<Names(const TPlayWeatherList&)> query;
    Names expected;
};

class WeatherListQueries : public ::testing::TestWithParam<ListCase> {};

TEST_P(WeatherListQueries, GiveTheNamesInDocumentOrder) {
    const ListCase& c = GetParam();
    const TPlayWeatherList list = MakeList(c.language);
    // Compares whole vectors, so a wrong order or an extra duplicate fails as well as a missing
    // name.
    EXPECT_EQ(c.query(list), c.expected);
}

// List 0 is the Chinese one, and number 5 reads the international one. Language 2 gives Chinese
// names, while 1 and 7 give English ones. Province names that differ in case are listed once, yet
// the district query matches case exactly: "BEIJING" finds Yanqing rather than the districts of
// Beijing. A city query collects from every province that has the district, so "Centre" yields
// Dongcheng as well as Huangpu and Jingan. With the last argument true a city reads "name=id".
INSTANTIATE_TEST_SUITE_P(
    Lists, WeatherListQueries,
    ::testing::Values(
        ListCase{"ProvincesOnceIgnoringCase",
                 1,
                 0,
                 [](const TPlayWeatherList& l) { return l.getProvinceListCount(0, "ignored"); },
                 {"Beijing", "Shanghai"}},
        ListCase{"ProvincesChinese",
                 2,
                 0,
                 [](const TPlayWeatherList& l) { return l.getProvinceListCount(0); },
                 {"北京", "上海"}},
        ListCase{"OtherLanguageReadsEnglish",
                 7,
                 0,
                 [](const TPlayWeatherList& l) { return l.getProvinceListCount(0); },
                 {"Beijing", "Shanghai"}},
        ListCase{"InternationalList",
                 1,
                 1,
                 [](const TPlayWeatherList& l) { return l.getProvinceListCount(5); },
                 {"Japan"}},
        ListCase{"DistrictsOfFirstMatchingProvince",
                 2,
                 0,
                 [](const TPlayWeatherList& l) { return l.getDistrictListCount(0, "北京"); },
                 {"北京", "中心"}},
        ListCase{"DistrictsCaseSensitive",
                 1,
                 0,
                 [](const TPlayWeatherList& l) { return l.getDistrictListCount(0, "BEIJING"); },
                 {"Yanqing"}},
        ListCase{"DistrictsOfUnknownProvince",
                 1,
                 0,
                 [](const TPlayWeatherList& l) { return l.getDistrictListCount(0, "Nowhere"); },
                 {}},
        ListCase{"CitiesWithIds",
                 1,
                 0,
                 [](const TPlayWeatherList& l) { return l.getCityListCount(0, "Beijing", true); },
                 {"Beijing=101010100", "Haidian=101010200"}},
        ListCase{"CitiesNamesOnly",
                 2,
                 0,
                 [](const TPlayWeatherList& l) { return l.getCityListCount(0, "北京", false); },
                 {"北京", "海淀"}},
        ListCase{"DistrictInTwoProvinces",
                 1,
                 0,
                 [](const TPlayWeatherList& l) { return l.getCityListCount(0, "Centre", true); },
                 {"Dongcheng=101011100", "Huangpu=101020900", "Jingan=101021000"}},
        ListCase{"CountryNames",
                 1,
                 0,
                 [](const TPlayWeatherList& l) { return l.getCountryListCount(); },
                 {"China Weather", "International Weather"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The match is exact in case, so "sunny" finds nothing and gives an empty string, as an unlisted
// or empty name does. The table holds 100 names and "Unknown" gives 99, its last index.
TEST(WeatherIcons, LastEqualEntryDecides) {
    const TPlayWeatherList list = MakeList(1);
    const std::pair<const char*, const char*> cases[] = {
        {"Sunny", "0"},         {"Dense fog", "57"}, {"Severe haze", "56"}, {"Strong fog", "49"},
        {"Unknown", "99"},      {"Sandstorm", "31"}, {"sunny", ""},         {"", ""},
        {"Nothing like it", ""}};
    for (const auto& [name, icon] : cases)
        EXPECT_EQ(list.getweathericon(name), icon) << name;
    EXPECT_EQ(WeatherIconNames().size(), 100u);
}

// Full-width minus and digits come out as their ASCII forms, so the result can be joined with
// other ASCII text. Input without digits gives an empty string.
TEST(WeatherDigits, KeepOnlyMinusAndDigits) {
    const std::pair<const char*, const char*> cases[] = {{"低温 -3℃", "-3"},
                                                         {"28℃", "28"},
                                                         {"no digits", ""},
                                                         {"高温 12℃", "12"},
                                                         {"", ""},
                                                         // Full-width minus and digits.
                                                         {"低温 －３℃", "-3"},
                                                         {"高温 １２℃", "12"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(getdigitstr(in), out) << in;
}

TEST(WeatherRecords, CopyLeavesOutWindspeedAndRegion) {
    TWeatherInfo source;
    source.Forein = 3;
    source.Country = "China Weather";
    source.Province = "Beijing";
    source.District = "Beijing";
    source.City = "Haidian";
    source.Cityid = "101010200";
    source.LastUpdatetime = "2024-03-05 10:00:00";
    // Every listed field gets a different value, v0, v1 and so on, so a copy that mixes up two
    // fields is noticed.
    int n = 0;
    for (auto field : WeatherFields())
        source.*field = "v" + std::to_string(n++);
    const PWeatherInfo copy = LoadFormWeatherInfo(&source);
    ASSERT_NE(copy, nullptr);
    // The expected record starts as the full source and then loses what the copy drops: the list
    // number, the country, province and district, and two of the weather fields. City, Cityid and
    // LastUpdatetime stay and must match.
    TWeatherInfo expected = source;
    expected.Forein = 0;
    expected.Country.clear();
    expected.Province.clear();
    expected.District.clear();
    expected.windspeed.clear();
    expected.wuranIndex.clear();
    EXPECT_EQ(*copy, expected);
    // A null source gives a null result, so a caller has to check what it gets back.
    EXPECT_EQ(LoadFormWeatherInfo(nullptr), nullptr);

    TWeatherInfo emptied = source;
    nullinfo(emptied);
    for (auto field : WeatherFields()) {
        // The two fields that the copy drops are the ones that emptying keeps, so neither function
        // can stand in for the other.
        const bool kept = field == &TWeatherInfo::windspeed || field == &TWeatherInfo::wuranIndex;
        EXPECT_EQ(emptied.*field, kept ? source.*field : std::string());
    }
    // The place and the update time are not among WeatherFields, so emptying the weather values
    // leaves them alone.
    EXPECT_EQ(emptied.City, "Haidian");
    EXPECT_EQ(emptied.LastUpdatetime, source.LastUpdatetime);
}

// Each query takes its argument from the answer before it. The ASSERT lines stop the test at an
// empty answer, because calling front on an empty vector is undefined.
TEST(WeatherLists, BuiltInListsLoad) {
    const TPlayWeatherList list(1);
    const Names provinces = list.getProvinceListCount(0);
    ASSERT_FALSE(provinces.empty());
    const Names districts = list.getDistrictListCount(0, provinces.front());
    ASSERT_FALSE(districts.empty());
    const Names cities = list.getCityListCount(0, districts.front(), true);
    ASSERT_FALSE(cities.empty());
    const auto eq = cities.front().find('=');
    ASSERT_NE(eq, std::string::npos);
    // Takes the part after the equals sign, as in "101010100" from "Beijing=101010100".
    EXPECT_TRUE(IsSafeCityId(cities.front().substr(eq + 1)));
    EXPECT_FALSE(list.getProvinceListCount(1).empty());
}

}  // namespace
}  // namespace kav::model
