/*
 * Exercises the chip catalog in both directions: from a chip and the wanted display mode, module
 * type and cascade direction to the firmware codes, and from a firmware code back to a chip. Most
 * tests run on the built-in chip list and so pin its data too; small XML texts cover situations
 * that need a special layout. Error texts are checked in full, in English and in three
 * translations. The look-ups can add default attributes to the nodes, so the fixture loads a
 * catalog of its own for each test.
 */
#include <gtest/gtest.h>

#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/common/testing/every_catalog.h"
#include "platform/win/gettext.h"

namespace kav::cfg {
namespace {

class ChipCatalogTest : public ::testing::Test {
  protected:
    // Finds a chip by its exact name, keeping the first match in document order. It uses
    // EXPECT_TRUE because a googletest ASSERT cannot be used in a function that returns a value;
    // after a failure the caller goes on with a null node.
    pugi::xml_node Chip(const char* name) {
        pugi::xml_node found;
        for (pugi::xml_node series : catalog_.list.children("Series")) {
            for (pugi::xml_node chip : series.children("ChipType")) {
                if (!found && std::string_view(chip.attribute("Chip_Name").value()) == name) found = chip;
            }
        }
        EXPECT_TRUE(found) << name;
        return found;
    }
    TCatalog catalog_ = LoadChipTypeList();
};

TEST_F(ChipCatalogTest, FindChipType) {
    struct Case {
        int64_t id, sub, ord;
        const char* name;
        int index, indexInSeries, seriesIndex;
    };
    // `index` counts through all series, `indexInSeries` starts again in each one. SUM2033 has 12
    // and 6, so its series starts at index 6; MBI5124 has 26 and 13, so the last series starts at
    // 13.
    const Case cases[] = {
        {0, 0, 0, "General chip", 0, 0, 0}, {0, 1, 5, "ICN2038S", 2, 1, 1},  {6, 0, 0, "LS9929", 5, 0, 2},
        {1, 2, 2, "SUM2033", 12, 6, 3},     {0, 0, 9, "MBI5124", 26, 13, 4}, {3, 3, 1, "LYD6168", 24, 11, 4},
    };
    for (const auto& c : cases) {
        auto match = FindChipType(catalog_.list, c.id, c.sub, c.ord);
        ASSERT_TRUE(match.chip) << c.name;
        EXPECT_STREQ(match.chip.attribute("Chip_Name").value(), c.name);
        EXPECT_EQ(match.index, c.index) << c.name;
        EXPECT_EQ(match.indexInSeries, c.indexInSeries) << c.name;
        EXPECT_EQ(match.seriesIndex, c.seriesIndex) << c.name;

        // The position found by key must lead back to the same node, so both functions have to
        // count chips in the same way.
        auto byIndex = GetChipTypeByIndex(catalog_.list, c.index);
        EXPECT_EQ(byIndex.chip, match.chip) << c.name;
        EXPECT_EQ(byIndex.seriesIndex, c.seriesIndex) << c.name;
    }
    EXPECT_FALSE(FindChipType(catalog_.list, 9, 9, 9).chip);
    // With 27 chips the last position is 26, so 27 is the first one past the end.
    EXPECT_FALSE(GetChipTypeByIndex(catalog_.list, 27).chip);
    EXPECT_FALSE(GetChipTypeByIndex(catalog_.list, -1).chip);
}

TEST_F(ChipCatalogTest, ListChipNames) {
    // The old element shows that the list is cleared first; otherwise there would be 28 names.
    std::vector<std::string> names = {"stale"};
    ListChipNames(catalog_.list, names);
    ASSERT_EQ(names.size(), 27u);
    // The names keep the order of the positions: element 5 is the chip that FindChipType reports
    // with index 5.
    EXPECT_EQ(names.front(), kGeneralChipName);
    EXPECT_EQ(names[5], "LS9929");
    EXPECT_EQ(names.back(), "MBI5124");
}

TEST_F(ChipCatalogTest, FirmwareInfoFound) {
    struct Case {
        const char* chip;
        int64_t mode, moduleType, routeSeq;
        uint16_t location, function, location2, function2;
    };
    // The same chip gives different codes as the three inputs change: "General chip" with module
    // type 0 and direction 2 has code 1 at location 1, while direction 1 has code 0 at location 0.
    const Case cases[] = {
        {"General chip", 0, 0, 2, 1, 1, 0, 65535}, {"General chip", 0, 0, 1, 0, 0, 0, 65535},
        {"General chip", 1, 0, 0, 1, 4, 0, 512},   {"General chip", 1, 2, 1, 0, 32, 0, 512},
        {"General chip", 0, 2, 0, 0, 2, 0, 65535}, {"ICN2038S", 0, 0, 1, 0, 27, 0, 65535},
        {"ICN2038S", 1, 0, 3, 1, 6, 0, 512},       {"SUM2030", 1, 0, 3, 1, 10, 1, 513},
        {"SUM2028", 1, 0, 1, 0, 7, 0, 65535},      {"MBI5041", 1, 0, 0, 1, 12, 0, 65535},
        {"ICN2153", 1, 0, 2, 1, 17, 1, 513},       {"SM16259", 1, 0, 1, 0, 28, 1, 513},
        {"LS9929", 1, 0, 2, 0, 65535, 2, 514},     {"SM16237DS", 1, 0, 0, 1, 4, 0, 512},
    };
    for (const auto& c : cases) {
        TChipFirmwareInfo info;
        // Filled beforehand to show that a successful call clears the error text.
        std::string error = "old error";
        ASSERT_TRUE(GetChipFirmwareInfo(Chip(c.chip), c.mode, c.moduleType, c.routeSeq, info, error))
            << c.chip << " " << error;
        EXPECT_EQ(info.Firmware_Location, c.location) << c.chip;
        EXPECT_EQ(info.Function_Code, c.function) << c.chip;
        EXPECT_EQ(info.Firmware_Loc2nd, c.location2) << c.chip;
        EXPECT_EQ(info.Function_Code2nd, c.function2) << c.chip;
        EXPECT_TRUE(error.empty());
        // The text about an unsupported card is filled in on success too, so a caller has it at
        // hand together with the codes.
        EXPECT_TRUE(info.NoCompInfo.starts_with("Receiver card does not support")) << c.chip;
    }
}

TEST_F(ChipCatalogTest, FirmwareInfoErrors) {
    struct Case {
        const char* chip;
        int64_t mode, moduleType, routeSeq;
        std::string expected;
    };
    const std::string modeText =
        "does not support the current software display mode, please upgrade the receiver card firmware or "
        "check "
        "the receiver card firmware. ";
    // The cases cover three reasons: display mode, module type and cascade direction. "General
    // chip" with mode 1 and module type 2 works for direction 1 in FirmwareInfoFound, so with
    // direction 0 the cascade is the one thing left to complain about. Module type 5 has no name,
    // which leaves the angle brackets empty.
    const Case cases[] = {
        {"SUM2030", 0, 0, 1,
         "Driver chip <SUM2030> " + modeText +
             "The current software switch to the < High refresh rate display mode >. "},
        {"ICN2053", 1, 2, 1, "Driver chip <ICN2053> does not support <Single/Double color> type module. "},
        {"ICN2053", 1, 5, 1, "Driver chip <ICN2053> does not support <> type module. "},
        {"General chip", 1, 2, 0,
         "Driver chip <General chip> does not support the <From left to right> cascade direction. "},
        {"ICN2038S", 0, 0, 2,
         "Driver chip <ICN2038S> does not support the <From top to bottom> cascade direction. "},
    };
    for (const auto& c : cases) {
        TChipFirmwareInfo info;
        // A marker value: a failed call has to leave the caller's record alone, so 1234 must still
        // be there afterwards.
        info.Function_Code = 1234;
        std::string error;
        EXPECT_FALSE(GetChipFirmwareInfo(Chip(c.chip), c.mode, c.moduleType, c.routeSeq, info, error))
            << c.chip;
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(info.Function_Code, 1234) << "outputs untouched on failure";
    }
}

// Each reason why the cards' firmware does not fit is in the window's language, the chip's name in front.
TEST_F(ChipCatalogTest, FirmwareInfoErrorsAreInTheWindowLanguage) {
    // Kept as untranslated formats because they serve twice: as keys for the expected texts and as
    // the list checked against the language catalogs at the end.
    constexpr const char* kChip = "Driver chip <%s> ";
    constexpr const char* kModule = "does not support <%s> type module. ";
    constexpr const char* kSwitch = "The current software switch to the < %s >. ";
    constexpr const char* kCascade = "does not support the <%s> cascade direction. ";
    // Translates the format first and puts the word in afterwards, as the catalogs hold the text
    // with its "%s". A translation that lost the "%s" would make `replace` throw, since `find`
    // would return npos.
    const auto with = [](const char* format, const std::string& word) {
        std::string text = win::_(format);
        return text.replace(text.find("%s"), 2, word);
    };
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"fr", "pt", "vi"}) {
        SCOPED_TRACE(std::string(code));
        // Must come before the table below, because the expected texts are translated at the
        // moment the table is built.
        win::SetTranslationLanguage(code);
        // One case for each reason. The inserted words are translated as well, but the chip's name
        // stays as it is.
        const struct {
            const char* chip;
            int64_t mode, moduleType, routeSeq;
            std::string expected;
        } cases[] = {
            {"ICN2053", 1, 2, 1, with(kChip, "ICN2053") + with(kModule, win::_("Single/Double color"))},
            {"SUM2030", 0, 0, 1,
             with(kChip, "SUM2030") +
                 win::_(
                     "does not support the current software display mode, please upgrade the receiver card "
                     "firmware or check the receiver card firmware. ") +
                 with(kSwitch, win::_("High refresh rate display mode"))},
            {"ICN2038S", 0, 0, 2, with(kChip, "ICN2038S") + with(kCascade, win::_("From top to bottom"))},
        };
        for (const auto& c : cases) {
            TChipFirmwareInfo info;
            std::string error;
            EXPECT_FALSE(GetChipFirmwareInfo(Chip(c.chip), c.mode, c.moduleType, c.routeSeq, info, error));
            EXPECT_EQ(error, c.expected) << c.chip;
        }
    }
    // The loop covers three languages; this call checks the four formats against the other ones
    // too.
    cfg::testing::ExpectEveryLanguageTranslates({kChip, kModule, kSwitch, kCascade});
}

// Uses one chip with one row, so that a mismatch in display mode can be told from the other
// reasons and the values read for absent attributes can be seen.
TEST(ChipCatalogFixtureTest, NormalModeHintAndRowDefaults) {
    // A row-scan chip whose only row is a normal-mode row; the row lacks ModuleType (default 2).
    TCatalog catalog = LoadCatalogText(R"(
        <Root_ChipType><Series_List><Series>
          <ChipType Chip_Name="X1"><Firmware><Firmware_Info HighRefresh=" 0" RouteSeq="1"/></Firmware></ChipType>
        </Series></Series_List></Root_ChipType>)",
                                       "Root_ChipType", "Series_List");
    pugi::xml_node chip = catalog.list.first_child().first_child();
    TChipFirmwareInfo info;
    std::string error;
    // Module type 2 and direction 1 fit the row, so mode 1 is the sole mismatch and the hint names
    // the mode that the row does have.
    EXPECT_FALSE(GetChipFirmwareInfo(chip, 1, 2, 1, info, error));
    EXPECT_TRUE(error.ends_with("The current software switch to the < Normal display mode >. ")) << error;
    // The row says " 0", so this also shows that a blank before the number does not prevent the
    // match.
    ASSERT_TRUE(GetChipFirmwareInfo(chip, 0, 2, 1, info, error));
    EXPECT_EQ(info.Function_Code, 511);  // default of a missing Function_Code
    EXPECT_EQ(info.Function_Code2nd, 65535);
    pugi::xml_node row = chip.child("Firmware").first_child();
    EXPECT_STREQ(row.attribute("ModuleType").value(), "2");  // added with its default
    // The defaults are written to the chip element as well as to its row, so a look-up changes the
    // document in memory.
    EXPECT_STREQ(chip.attribute("RSTable_Enabled").value(), "1");
}

TEST_F(ChipCatalogTest, FindChipByFunctionCode) {
    struct Case {
        uint16_t code;
        const char* chip;
        int routeSeq, highRefresh, location, location2;
    };
    // A code can match a row's first or second function code. Several chips share 513, among them
    // SUM2030 and ICN2153, yet the answer is ICN2053. A second code brings no preference for
    // direction 2: 514 gives the LS9929 row with direction 1, although FirmwareInfoFound shows
    // that chip having 514 with direction 2 as well.
    const Case cases[] = {
        {1, "General chip", 2, 0, 1, 0},  {0, "General chip", 1, 0, 0, 0}, {4, "General chip", 0, 1, 1, 0},
        {32, "General chip", 1, 1, 0, 0}, {27, "ICN2038S", 1, 0, 0, 0},    {513, "ICN2053", 1, 1, 0, 1},
        {9, "SUM2028", 2, 1, 1, 0},       {8, "SUM2028", 0, 1, 1, 0},      {12, "MBI5041", 0, 1, 1, 0},
        {514, "LS9929", 1, 1, 0, 2},      {30, "SM16159/S", 2, 1, 1, 1},
    };
    for (const auto& c : cases) {
        auto result = FindChipByFunctionCode(catalog_.list, c.code);
        // Checked before the fields, because a result without a chip still carries default values.
        ASSERT_TRUE(result.chip) << c.code;
        EXPECT_STREQ(result.chip.attribute("Chip_Name").value(), c.chip) << c.code;
        EXPECT_EQ(result.RouteSeq, c.routeSeq) << c.code;
        EXPECT_EQ(result.HighRefresh, c.highRefresh) << c.code;
        EXPECT_EQ(result.Firmware_Location, c.location) << c.code;
        EXPECT_EQ(result.Firmware_Loc2nd, c.location2) << c.code;
    }
    auto ls = FindChipByFunctionCode(catalog_.list, 514);
    EXPECT_EQ(ls.Chip_ID, 6);
    auto none = FindChipByFunctionCode(catalog_.list, 999);
    EXPECT_FALSE(none.chip);
    // Direction 1 is reported even without a match, so the null chip, not the direction, tells a
    // caller that the code is unknown.
    EXPECT_EQ(none.RouteSeq, 1);
}

// Code 50 occurs in five rows of three chips, laid out so that a plain search for the first match
// would stop at chip A.
TEST(ChipCatalogFixtureTest, VerticalRowIsPreferredToAnEarlierMatch) {
    TCatalog catalog = LoadCatalogText(R"(
        <Root_ChipType><Series_List><Series>
          <ChipType Chip_Name="A" Chip_ID="1"><Firmware><Firmware_Info RouteSeq="0" Function_Code="50"/></Firmware></ChipType>
          <ChipType Chip_Name="B" Chip_ID="2"><Firmware><Firmware_Info RouteSeq="3" Function_Code="7" Function_Code2nd="50"/>
                                                      <Firmware_Info RouteSeq="2" Function_Code="50"/></Firmware></ChipType>
          <ChipType Chip_Name="C" Chip_ID="3"><Firmware><Firmware_Info RouteSeq="2" Function_Code="50"/>
                                                      <Firmware_Info RouteSeq="1" Function_Code="50"/></Firmware></ChipType>
        </Series></Series_List></Root_ChipType>)",
                                       "Root_ChipType", "Series_List");
    auto result = FindChipByFunctionCode(catalog.list, 50);
    // The answer is the second row of chip B, the first whose own function code is 50 with
    // direction 2. Chip A matches earlier but has direction 0, B's first row has 50 as its second
    // code with direction 3, and C's row with direction 2 comes later.
    EXPECT_EQ(result.Chip_ID, 2);
    EXPECT_EQ(result.RouteSeq, 2);
}

}  // namespace
}  // namespace kav::cfg
