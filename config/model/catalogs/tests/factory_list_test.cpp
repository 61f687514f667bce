/*
 * Checks the texts shown for a small factory tree and the way back from a shown text to the next
 * level. A list is made for one container at a time; the text a user picks then leads to the
 * container below, where the next list starts. The tests follow these steps with one sample tree
 * and cover the different text kinds, positions without a text and texts that match nothing.
 */
#include <gtest/gtest.h>

#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/factory_list.h"

namespace kav::cfg {
namespace {

// Factory -> chip type -> module type -> high-refresh code -> display type, each entry holding one
// container of the next level's entries.
constexpr const char* kFactoryList = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root_Fcg><Factory_List>
  <Factory Factory_ChName="甲厂" Factory_EnName="Acme">
    <Chips>
      <Chip ChipType_Name="ICN2053">
        <Modules>
          <Module ModuleType="0">
            <Codes>
              <Code HighRefresh_Code="0"><Displays><Display DisplayType="3"><Files/></Display></Displays></Code>
              <Code HighRefresh_Code="1"><Displays><Display DisplayType="5"><Files/></Display></Displays></Code>
            </Codes>
          </Module>
          <Module ModuleType="2"><Codes/></Module>
          <Module ModuleType="7"><Codes/></Module>
        </Modules>
      </Chip>
      <Chip ChipType_Name="SUM2033"><Modules/></Chip>
    </Chips>
  </Factory>
  <Factory Factory_ChName="乙厂" Factory_EnName="Bolt">
    <Chips><Chip ChipType_Name="MBI5153"><Modules/></Chip></Chips>
  </Factory>
</Factory_List></Root_Fcg>)";

class FactoryListTest : public ::testing::Test {
  protected:
    TCatalog list_ = LoadCatalogText(kFactoryList, "Root_Fcg", "Factory_List");
    // Goes from the list to the first factory, its chip container, the first chip and that chip's
    // module container. It counts on the blanks between the tags not becoming nodes.
    pugi::xml_node Modules() { return list_.list.first_child().first_child().first_child().first_child(); }
    // The code container of the first module, the one with type 0; the other two modules have
    // empty containers.
    pugi::xml_node Codes() { return Modules().first_child().first_child(); }
};

TEST_F(FactoryListTest, ListTextsByKind) {
    struct Case {
        pugi::xml_node container;
        const char* attr;
        TCatalogTextKind kind;
        std::vector<std::string> expected;
    };
    // GrandChildren gathers the chips of both factories into one list. Of the three module types,
    // 7 has no name and is left out, so a list can be shorter than its container.
    const Case cases[] = {
        {list_.list, "Factory_EnName", TCatalogTextKind::PerChild, {"Acme", "Bolt"}},
        {list_.list, "Factory_ChName", TCatalogTextKind::Text, {"甲厂", "乙厂"}},
        {list_.list, "ChipType_Name", TCatalogTextKind::GrandChildren, {"ICN2053", "SUM2033", "MBI5153"}},
        {Modules(),
         "ModuleType",
         TCatalogTextKind::ModuleType,
         {"Full color real pixel", "Single/Double color"}},
        {Codes(), "HighRefresh_Code", TCatalogTextKind::DisplayMode, {"Normal mode", "High refresh"}},
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that the old texts are cleared.
        std::vector<std::string> texts = {"stale"};
        ListCatalogTexts(c.container, c.attr, texts, true, c.kind);
        EXPECT_EQ(texts, c.expected) << c.attr;
    }
}

// The two display types are bit masks. 3 is bits 0 and 1, 5 is bits 0 and 2, so bit 0 is left to
// right, bit 1 right to left and bit 2 top to bottom. Right to left is named before left to right
// although its bit is higher, and just the first direction starts with a capital.
TEST_F(FactoryListTest, DirectionTexts) {
    pugi::xml_node displays0 = Codes().first_child().first_child();
    pugi::xml_node displays1 = Codes().last_child().first_child();
    EXPECT_EQ(GetCatalogText(displays0, "DisplayType", 0, true, TCatalogTextKind::Directions),
              "From right to left,from left to right");
    EXPECT_EQ(GetCatalogText(displays1, "DisplayType", 0, true, TCatalogTextKind::Directions),
              "From left to right,from top to bottom");
}

TEST_F(FactoryListTest, TextAtPosition) {
    EXPECT_EQ(GetCatalogText(list_.list, "Factory_EnName", 1, false, TCatalogTextKind::Text), "Bolt");
    EXPECT_EQ(GetCatalogText(list_.list, "Factory_EnName", 0, false, TCatalogTextKind::PerChild), "Acme");
    // There are two factories, so position 2 is the first past the end.
    EXPECT_EQ(GetCatalogText(list_.list, "Factory_EnName", 2, false, TCatalogTextKind::Text), "");
    // The kind for entries two levels down works for lists alone; asked for one position it gives
    // an empty text.
    EXPECT_EQ(GetCatalogText(list_.list, "ChipType_Name", 0, false, TCatalogTextKind::GrandChildren), "");
    // Position 2 exists, but its module type 7 has no name, so an empty text does not prove that
    // the position is out of range.
    EXPECT_EQ(GetCatalogText(Modules(), "ModuleType", 2, true, TCatalogTextKind::ModuleType), "");
}

// The search compares with the shown text, not the stored attribute: "Single/Double color" finds
// the module stored as 2, and "High refresh" the code stored as 1.
TEST_F(FactoryListTest, FindNextLevelByShownText) {
    pugi::xml_node chips =
        FindCatalogNodeByText(list_.list, "Factory_EnName", "Bolt", false, TCatalogTextKind::Text);
    ASSERT_TRUE(chips);
    EXPECT_STREQ(chips.first_child().attribute("ChipType_Name").value(), "MBI5153");
    pugi::xml_node codes = FindCatalogNodeByText(Modules(), "ModuleType", "Single/Double color", true,
                                                 TCatalogTextKind::ModuleType);
    // This container has no entries, yet the result is not null; null means that no text matched.
    ASSERT_TRUE(codes);
    EXPECT_STREQ(codes.name(), "Codes");
    pugi::xml_node highRefresh = FindCatalogNodeByText(Codes(), "HighRefresh_Code", "High refresh", true,
                                                       TCatalogTextKind::DisplayMode);
    ASSERT_TRUE(highRefresh);
    EXPECT_STREQ(highRefresh.first_child().attribute("DisplayType").value(), "5");
    // Letter case counts in the comparison, so "acme" does not find "Acme".
    EXPECT_FALSE(FindCatalogNodeByText(list_.list, "Factory_EnName", "acme", false, TCatalogTextKind::Text));
}

}  // namespace
}  // namespace kav::cfg
