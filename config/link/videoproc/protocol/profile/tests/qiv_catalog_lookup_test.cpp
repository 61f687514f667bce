/*
 * Checks the catalog search functions and attribute readers against a small XML text whose entries
 * are deliberately irregular: a repeated type, a missing type, a type wider than 16 bits, a zero
 * controller type and a malformed number list. The fixture parses the text anew for each test, and
 * the tests reach their entries through its Model helper. Many expected values are defaults of the
 * functions under test, so a changed default shows up here.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/model/catalogs/catalog_document.h"

namespace kav::vp {
namespace {

// Two groups; the second group's first entry lacks its type, the last entry repeats a type.
constexpr std::string_view kCatalog = R"(<?xml version="1.0" encoding="utf-8"?>
<Root_QIV><Class_List>
  <QIV_Class_List QIV_Class="8" QIV_Series="QIV card"><QIV_List>
    <QIV QIV_Type="21586" QIV_Name="first" Range_Splic_Mode="3">
      <QIV_Splic_List>
        <QIV_Splic Splic_Type="1" Range_LED_W_Max="8000"/>
        <QIV_Splic Splic_Type="2" Range_LED_W_Max="4000"/>
      </QIV_Splic_List>
      <QIV_TX_List Controller_Class="0">
        <QIV_TXC Controller_Type="0"/>
        <QIV_TXC Controller_Type="2567"/>
        <QIV_TXC Controller_Type="2566"/>
      </QIV_TX_List>
      <Source_Array>
        {2, 3,4,
         6,7,9}
      </Source_Array>
      <Reso_Out>{1,x}</Reso_Out>
      <Reso_In_DVI>{}</Reso_In_DVI>
    </QIV>
    <QIV QIV_Type="23890" QIV_Name="no splicing" Range_Splic_Mode="0">
      <QIV_Splic_List><QIV_Splic Splic_Type="1"/></QIV_Splic_List>
      <QIV_TX_List><QIV_TXC Controller_Type="2563"/></QIV_TX_List>
    </QIV>
  </QIV_List></QIV_Class_List>
  <QIV_Class_List><QIV_List>
    <QIV QIV_Name="untyped"/>
    <QIV QIV_Type="21586" QIV_Name="repeated"/>
    <QIV QIV_Type="86122" QIV_Name="wide"/>
  </QIV_List></QIV_Class_List>
</Class_List></Root_QIV>)";

// Declaration order matters: `list_` is a plain handle into the document that `catalog_` owns, so
// the catalog has to be initialized first and outlive each node taken from it.
class QIVCatalogLookupTest : public ::testing::Test {
  protected:
    cfg::TCatalog catalog_ = cfg::LoadCatalogText(kCatalog, "Root_QIV", "Class_List");
    pugi::xml_node list_ = catalog_.list;

    pugi::xml_node Model(uint16_t type) { return FindQIVModelNode(list_, type).model; }
};

TEST_F(QIVCatalogLookupTest, ModelLookupTakesTheFirstEntryOfAType) {
    struct Case {
        uint16_t type;
        const char* name;  // nullptr: not found
        uint8_t qivClass;
    };
    // Type 21586 stands in both groups and the first one wins. For the wide entry, 86122 - 65536 =
    // 20586, so it is found under the truncated number.
    const Case cases[] = {
        {21586, "first", 8},   {23890, "no splicing", 8},
        {20562, "untyped", 0},  // an entry without a type counts as 20562; its group has no class
        {20586, "wide", 0},     // 86122 compared as 16 bits
        {22354, nullptr, 0},
    };
    for (const Case& c : cases) {
        TQIVModelMatch match = FindQIVModelNode(list_, c.type);
        if (!c.name) {
            EXPECT_FALSE(match) << c.type;
            continue;
        }
        ASSERT_TRUE(match) << c.type;
        EXPECT_STREQ(match.model.attribute("QIV_Name").value(), c.name);
        EXPECT_EQ(match.qivClass, c.qivClass) << c.type;
    }
}

TEST_F(QIVCatalogLookupTest, SpliceLookupNeedsASplicingModel) {
    // Goes by type number through the whole list and respects the model's splicing mode, while
    // FindQIVSpliceNode below starts at a model node and ignores that mode.
    pugi::xml_node cross = FindQIVSpliceRange(list_, 21586, 1);
    ASSERT_TRUE(cross);
    EXPECT_STREQ(cross.attribute("Range_LED_W_Max").value(), "8000");
    EXPECT_EQ(FindQIVSpliceNode(Model(21586), 2).attribute("Range_LED_W_Max").as_int(), 4000);
    EXPECT_FALSE(FindQIVSpliceRange(list_, 21586, 4));  // type not offered
    EXPECT_FALSE(FindQIVSpliceRange(list_, 23890, 1));  // splicing mode 0 hides the list
    EXPECT_TRUE(FindQIVSpliceNode(Model(23890), 1));    // the list itself is there
    EXPECT_FALSE(FindQIVSpliceRange(list_, 12345, 1));  // no model
}

TEST_F(QIVCatalogLookupTest, SendingCardTypesSkipZeros) {
    // The 99 is a leftover that must vanish: the reader replaces the vector's content instead of
    // appending to it.
    std::vector<uint16_t> types{99};
    pugi::xml_node txList = ReadQIVTxControllerTypes(Model(21586), types);
    EXPECT_STREQ(txList.name(), "QIV_TX_List");
    EXPECT_EQ(types, (std::vector<uint16_t>{2567, 2566}));

    // The entry found under 20562 has no sending-card list; the result is a null node, and the old
    // content must be cleared all the same.
    types = {99};
    EXPECT_FALSE(ReadQIVTxControllerTypes(Model(20562), types));
    EXPECT_TRUE(types.empty());
}

TEST_F(QIVCatalogLookupTest, SendingCardLookupNeedsAControllerClass) {
    TQIVTxControllerMatch match = FindQIVTxController(Model(21586), 2566);
    ASSERT_TRUE(match);
    // Class 0 is a valid class, so whether something was found has to be asked of the match itself
    // and not of this number.
    EXPECT_EQ(match.controllerClass, 0);
    EXPECT_EQ(match.controller.attribute("Controller_Type").as_int(), 2566);
    EXPECT_FALSE(FindQIVTxController(Model(21586), 2822));
    // A list without "Controller_Class" is no list.
    EXPECT_FALSE(FindQIVTxController(Model(23890), 2563));
}

TEST_F(QIVCatalogLookupTest, IndexListsReadTheElementOrTheGenerationDefault) {
    struct Case {
        uint16_t type;
        const char* element;
        uint16_t generation;
        std::vector<uint16_t> values;
    };
    // The first row also covers parsing, since its text has uneven spaces and a line break inside
    // the braces. In the second, an element that is present but empty yields an empty list rather
    // than the default of generation 3. The rows with 20562 read an entry without child elements
    // and so show the defaults.
    const Case cases[] = {
        {21586, "Source_Array", 0, {2, 3, 4, 6, 7, 9}},  // the element wins over the generation
        {21586, "Reso_In_DVI", 3, {}},                   // an empty list
        {20562, "Source_Array", 0, {0, 1, 2, 3, 4, 5}},
        {20562, "Source_Array", 1, {0, 1, 2, 3, 4, 5, 6}},
        {20562, "Source_Array", 2, {0, 1, 2, 3, 4, 5, 6}},
        {20562, "Source_Array", 3, {2, 3, 4, 5, 6, 7, 9}},
        {20562, "Reso_Out", 4, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadQIVIndexList(Model(c.type), c.element, c.generation), c.values)
            << c.type << " " << c.element << " " << c.generation;
    }
    // The text is {1,x}: a bad item raises an error for the whole list, and the 1 before it is not
    // returned.
    EXPECT_THROW(ReadQIVIndexList(Model(21586), "Reso_Out", 0), cfg::TCatalogError);
}

TEST_F(QIVCatalogLookupTest, AttributeReadersAreExactAndLeaveTheCatalogAlone) {
    pugi::xml_node model = Model(21586);
    const auto attributeCount = [&] {
        return std::distance(model.attributes_begin(), model.attributes_end());
    };
    // Taken before the reads so that a reader which stored its default as a new attribute would be
    // noticed.
    const auto before = attributeCount();

    EXPECT_EQ(QIVAttrText(model, "QIV_Name", "Unknown"), "first");
    EXPECT_EQ(QIVAttrText(model, "qiv_name", "Unknown"), "Unknown");  // letter case matters
    EXPECT_EQ(QIVAttrInt(model, "Missing", 7), 7);
    EXPECT_EQ(QIVAttrInt(model, "Missing", 8), 8);  // each reader keeps its own default
    EXPECT_TRUE(QIVAttrBool(model, "Missing", true));
    EXPECT_DOUBLE_EQ(QIVAttrFloat(model, "Missing", 1.5), 1.5);
    EXPECT_EQ(attributeCount(), before);

    // Added to the document beside the root, not to the model. The change ends with this test
    // because the next one parses its own catalog.
    pugi::xml_node probe = catalog_.document->append_child("Probe");
    probe.append_attribute("Negative").set_value("-255");
    probe.append_attribute("Flag").set_value("1");
    // Attribute values of flags ignore letter case, unlike attribute names.
    probe.append_attribute("Word").set_value("TRUE");
    probe.append_attribute("Scale").set_value("1.28");
    // Begins like a number but is not one as a whole, so the numeric readers return their
    // defaults, 5 and 2.0, instead of 12.
    probe.append_attribute("Bad").set_value("12a");
    EXPECT_EQ(QIVAttrInt(probe, "Negative", 0), -255);
    EXPECT_TRUE(QIVAttrBool(probe, "Flag", false));
    EXPECT_TRUE(QIVAttrBool(probe, "Word", false));
    EXPECT_DOUBLE_EQ(QIVAttrFloat(probe, "Scale", 1.0), 1.28);
    EXPECT_EQ(QIVAttrInt(probe, "Bad", 5), 5);
    EXPECT_FALSE(QIVAttrBool(probe, "Bad", false));
    EXPECT_DOUBLE_EQ(QIVAttrFloat(probe, "Bad", 2.0), 2.0);
}

}  // namespace
}  // namespace kav::vp
