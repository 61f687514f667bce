/*
 * Checks the shared tables against the rules their users depend on: language ids, layout
 * direction, the order of the route choices and the colour captions. It also checks the paths
 * derived from the program folder and the clearing of the shared data.
 */
#include <gtest/gtest.h>

#include <utility>

#include "config/model/common/shared_data.h"
#include "config/model/common/shared_tables.h"

namespace kav::cfg {
namespace {

TEST(SharedTablesTest, LanguageCodes) {
    struct Case {
        int id;
        std::optional<std::string_view> code;
    };
    // Id 0 is inside the table and gives an empty code, while 18 and -1 are outside and give no
    // value. Callers have to tell these two results apart; 17 is the last of the 18 entries.
    const Case cases[] = {{0, ""},    {1, "en"},          {2, "zh_cn"},
                          {17, "he"}, {18, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageCode(c.id), c.code) << c.id;
}

TEST(SharedTablesTest, OnlyArabicAndHebrewLayOutRightToLeft) {
    // ar, he; de, en, zh_cn, the user's language and ids outside the table.
    const std::pair<int, bool> cases[] = {{9, true},  {17, true}, {10, false}, {1, false},
                                          {2, false}, {0, false}, {18, false}, {-1, false}};
    for (const auto& [id, rightToLeft] : cases)
        EXPECT_EQ(IsRightToLeft(id), rightToLeft) << id;
}

TEST(SharedTablesTest, RouteSeqOptionsListRightToLeftFirst) {
    // A position in the list is not the mode number: the first entry holds mode 1 and the second
    // mode 0. Code that turns a selection into a mode must read Mode_Num.
    const int expectedModes[] = {1, 0, 2, 3};
    for (size_t i = 0; i < RouteSeqOptions.size(); ++i) {
        EXPECT_EQ(RouteSeqOptions[i].Mode_Num, expectedModes[i]) << i;
    }
    EXPECT_EQ(RouteSeqOptions[0].Mode_Name, "From right to left");
}

TEST(SharedTablesTest, RgbMuxCaptionsNameTheSources) {
    const char letters[] = {'R', 'G', 'B'};
    for (const auto& option : RgbMuxOptions) {
        // The table's captions list the colours in source order: (0,1,2) is R-G-B, (1,0,2) is G-R-B.
        std::string bySource;
        // Each value is an index into letters, so it must be 0, 1 or 2. With red 1, green 0 and
        // blue 2 the loop builds "G - R - B", which the caption must match exactly, spaces
        // included.
        const uint32_t sources[] = {option.Red_Mux, option.Green_Mux, option.Blue_Mux};
        for (uint32_t s : sources) {
            if (!bySource.empty()) bySource += " - ";
            bySource += letters[s];
        }
        EXPECT_EQ(option.Caption, bySource);
    }
}

// The paths are put together from the folder's name alone; nothing has to exist on disk.
TEST(SharedDataTest, PathsBesideTheProgram) {
    auto paths = MakeSharedPaths("/opt/app");
    EXPECT_EQ(paths.ScreenListPath, std::filesystem::path("/opt/app/Config/ScreenList.sc"));
    EXPECT_EQ(paths.SysSetupPath, std::filesystem::path("/opt/app/Config/SysSetup.ini"));
    EXPECT_EQ(paths.GammaListPath, std::filesystem::path("/opt/app/Gamma_List.xml"));
    EXPECT_EQ(paths.ScanFolder, std::filesystem::path("/opt/app/SmartScan"));
    EXPECT_EQ(paths.SilanFolder, std::filesystem::path("/opt/app/Silan"));
}

TEST(SharedDataTest, ClearEmptiesEveryVariable) {
    TSharedData data;
    // Each member checked below is first given a value that differs from its empty state, since
    // otherwise the test would pass even if Clear did nothing.
    data.SysParameter.nLanguageID = 2;
    data.ScreenListJson["Tx"] = 1;
    data.SearchedTxcInfos.push_back({});
    data.WiredAdapters.push_back({"eth0", "Ethernet"});
    data.Clear();
    EXPECT_EQ(data.SysParameter.nLanguageID, 0);
    EXPECT_TRUE(data.ScreenListJson.empty());
    EXPECT_TRUE(data.SearchedTxcInfos.empty());
    EXPECT_TRUE(data.WiredAdapters.empty());
}

}  // namespace
}  // namespace kav::cfg
