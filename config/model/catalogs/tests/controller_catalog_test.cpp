/*
 * Checks how a controller is found by its type number or its name, and how its attributes are
 * read. A search returns the controller node together with the code of the class it belongs to;
 * without a match the node is null and the class is 254. The attribute reader adds a default where
 * an attribute is missing, which changes the document in memory. For this reason the fixture loads
 * a catalog for each test, and the tests check whether an attribute is present before they read
 * it.
 */
#include <gtest/gtest.h>

#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/controller_catalog.h"

namespace kav::cfg {
namespace {

class ControllerCatalogTest : public ::testing::Test {
  protected:
    // Googletest builds a new fixture object per test, so defaults added in one test cannot be
    // seen in another.
    TCatalog catalog_ = LoadControllerList();
};

TEST_F(ControllerCatalogTest, FindByType) {
    struct Case {
        uint16_t type;
        int64_t cls;
        const char* name;
    };
    // The last two types are not in the catalog; 0 is treated like other unknown numbers and gives
    // class 254.
    const Case cases[] = {
        {2560, 0, "QY-TR"},         {2823, 0, "QIV-TK-3D"}, {2720, 1, "QY-R20S/QY-R Rev A"},
        {2581, 1, "QY-R20X Rev C"}, {2800, 3, "QY-MC"},     {2567, 8, "QIV-P4E"},
        {4660, 254, nullptr},       {0, 254, nullptr},
    };
    for (const auto& c : cases) {
        auto match = FindControllerByType(catalog_.list, c.type);
        EXPECT_EQ(match.controllerClass, c.cls) << c.type;
        if (c.name == nullptr) {
            EXPECT_FALSE(match.controller) << c.type;
        } else {
            // The node must be checked first: pugixml returns an empty text for an attribute of a
            // null node, which would hide that nothing was found.
            ASSERT_TRUE(match.controller) << c.type;
            EXPECT_STREQ(match.controller.attribute("Controller_Name").value(), c.name);
        }
    }
}

TEST_F(ControllerCatalogTest, FindByNameIsExactAndCaseSensitive) {
    auto match = FindControllerByName(catalog_.list, "QIV-P7");
    ASSERT_TRUE(match.controller);
    EXPECT_EQ(match.controllerClass, 8);
    EXPECT_EQ(ReadControllerAttr(match.controller, "Controller_Type"), 2822);
    // Neither other letter case nor a mere beginning of a name is enough: "QIV-P" does not find
    // "QIV-P7".
    EXPECT_FALSE(FindControllerByName(catalog_.list, "qiv-p7").controller);
    EXPECT_FALSE(FindControllerByName(catalog_.list, "QIV-P").controller);
}

TEST_F(ControllerCatalogTest, TranscribedRows) {
    struct Case {
        uint16_t type;
        const char* attr;
        int64_t expected;
    };
    // Pins single values of the built-in data over several controller types. The expected value is
    // 64 bits wide because an address such as 4026531840 is larger than a signed 32-bit number can
    // hold.
    const Case cases[] = {
        {2560, "Port_Count", 2},
        {2560, "OldVersionPortLimit", 1},
        {2560, "Max_Height", 3840},
        {2560, "EDID_Addr", 1576960},
        {2560, "APP3_Addr", 786432},
        {2560, "Factory_Sector", 63},
        {2565, "VSM", 1},
        {2565, "MCU_Addr", 1724416},
        {2565, "MCU_Sector", 16},
        {2818, "Port_Count", 4},
        {2818, "Max_Area", 3932160},
        {2818, "APP1_Addr", 2719744},
        {2818, "APP1_Sector", 220},
        {2818, "EDID_Addr", 3633152},
        {2818, "Max_APP_Count", 2},
        {2823, "Support_3D", 1},
        {2720, "BackupPC_Sector", 20},
        {2720, "RAMParas_Addr", 1572864},
        {2576, "PARA1_Addr", 1441792},
        {2576, "MCU_Sector", 7},
        {2576, "APP0_Sector", 88},
        {2579, "Protocol_Series", 2},
        {2579, "SupportROM", 1},
        {2579, "EraseFirmwareWaitTime", 8000},
        {2579, "APP3_Addr", 2097152},
        {2579, "MCUFlag_Addr", 389120},
        {2579, "BackupPC_Addr", 2883584},
        {2800, "BackupPC_Sector", 1},
        {2563, "QIV_Type", 20562},
        {2564, "QIV_Type", 21074},
        {2822, "QIV_Type", 21330},
        {2566, "Txc_Port_MinWidth", 128},
        {2566, "Max_Height", 2500},
        {2567, "QIV_Type", 23890},
        {2567, "ROMParas_Addr", 4026531840},
    };
    for (const auto& c : cases) {
        auto match = FindControllerByType(catalog_.list, c.type);
        ASSERT_TRUE(match.controller) << c.type;
        // Without this check a missing attribute could pass unnoticed through its default. For
        // "QIV_Type", 20562 is both the value stored for type 2563 and the default that type 2560
        // gets.
        ASSERT_TRUE(match.controller.attribute(c.attr)) << c.type << " " << c.attr;
        EXPECT_EQ(ReadControllerAttr(match.controller, c.attr), c.expected) << c.type << " " << c.attr;
    }
}

TEST_F(ControllerCatalogTest, AbsentAttributesReadAsTheirDefaultAndAreAdded) {
    struct Case {
        uint16_t type;
        const char* attr;
        int64_t expected;
    };
    // Type 2720 comes up several times with different attributes. Repeating a pair of type and
    // attribute would fail, because the first read has already added the attribute.
    const Case cases[] = {
        {2720, "Port_Count", 4},  // receiving cards carry no port count
        {2720, "Max_Width", 2048},      {2720, "Txc_Port_MinWidth", 256},
        {2720, "EDID_Addr", 1576960},    // layout A receiving cards have no EDID area
        {2579, "Factory_Addr", 524288},  // layout D has no factory area
        {2800, "SupportROM", 0},        {2560, "QIV_Type", 20562},
    };
    for (const auto& c : cases) {
        auto controller = FindControllerByType(catalog_.list, c.type).controller;
        // Has to stand before the read, which creates the attribute.
        ASSERT_FALSE(controller.attribute(c.attr)) << c.type << " " << c.attr;
        EXPECT_EQ(ReadControllerAttr(controller, c.attr), c.expected) << c.type << " " << c.attr;
        // Reads the node directly, past the catalog's reader, to show that the default was really
        // stored in the document.
        EXPECT_EQ(controller.attribute(c.attr).as_llong(), c.expected) << c.type << " " << c.attr;
    }
}

// The first class list has a controller with type 100 but no class code. The second has a code and
// two controllers whose types are equal once cut to 16 bits.
TEST(ControllerCatalogFixtureTest, ClassListWithoutClassCodeIsSkippedAndTypesCompareAs16Bits) {
    TCatalog catalog = LoadCatalogText(R"(
        <Root_Controller><Class_List>
          <!-- not an entry -->
          <Controller_Class_List Controller_Series="No code">
            <Controller_List><Controller Controller_Type="100" Controller_Name="first"/></Controller_List>
          </Controller_Class_List>
          <Controller_Class_List Controller_Class="1">
            <Controller_List>
              <Controller Controller_Type="65636" Controller_Name="wide"/>
              <Controller Controller_Type="100" Controller_Name="second"/>
            </Controller_List>
          </Controller_Class_List>
        </Class_List></Root_Controller>)",
                                       "Root_Controller", "Class_List");
    // The search passes over "first" and stops at "wide", the earlier of the two matches in the
    // second list: 65636 - 65536 = 100.
    auto match = FindControllerByType(catalog.list, 100);
    ASSERT_TRUE(match.controller);
    EXPECT_STREQ(match.controller.attribute("Controller_Name").value(), "wide");  // 65636 is 100 in 16 bits
    EXPECT_EQ(match.controllerClass, 1);
    auto byName = FindControllerByName(catalog.list, "first");
    // The search by name leaves out the same class list, so a controller in it cannot be reached
    // by type or by name.
    EXPECT_FALSE(byName.controller);
    EXPECT_EQ(byName.controllerClass, 254);
}

}  // namespace
}  // namespace kav::cfg
