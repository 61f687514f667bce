/*
 * Checks how a catalog entry becomes a device profile. The tests on the built-in catalog pin the
 * values of real models, and those on a sparse catalog show what the reader supplies when
 * attributes or lists are left out. ApplyQIVCatalogProfile fills the profile passed to it and
 * returns separately what lies outside it: whether the model was found, its class, the transfer
 * lengths and the splicing maxima. The last test covers the function-byte conditions that make
 * features available.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/protocol/profile/qiv_feature.h"
#include "config/link/videoproc/protocol/profile/qiv_profile.h"
#include "config/model/catalogs/catalog_document.h"

namespace kav::vp {
namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failed lookup
// the test goes on with whatever the profile holds.
tag_QIVRange Apply(uint16_t type, uint8_t firmwareFunction = 0) {
    tag_QIVRange profile;
    EXPECT_TRUE(ApplyQIVCatalogProfile(QIVListCatalog().list, type, firmwareFunction, profile).found) << type;
    return profile;
}

// Adds up the attributes of the node and its whole subtree. Text nodes have none and contribute 0.
size_t CountAttributes(pugi::xml_node node) {
    size_t count = std::distance(node.attributes_begin(), node.attributes_end());
    for (pugi::xml_node child : node.children())
        count += CountAttributes(child);
    return count;
}

TEST(QIVProfileTest, CrossSplicingModelFromTheCatalog) {
    tag_QIVRange p;
    // The profile starts out default-constructed, so the zero and false expectations below cover
    // fields that the reader leaves alone as well as those it writes.
    TQIVProfileApplication result = ApplyQIVCatalogProfile(QIVListCatalog().list, 21586, 0, p);
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.qivClass, 8);
    EXPECT_EQ(result.packageDataLen, 1536);
    EXPECT_EQ(result.sendUnitLen, 1024);

    EXPECT_TRUE(p.QIV_Connected);
    EXPECT_EQ(p.QIV_Name, "QIV-T5");
    EXPECT_EQ(p.QIV_Protocol, 1);
    EXPECT_EQ(p.Range_WinCount, 4);
    EXPECT_EQ(p.Range_Win4_W_Max, 16000);
    EXPECT_EQ(p.Range_Win3_X_Max, 15880);
    EXPECT_EQ(p.Range_LED_Area_Max, 8850000);
    EXPECT_EQ(p.Range_LED_W_Increment, 32);
    EXPECT_EQ(p.Range_LED_Freq_Max, 60);  // absent: reader defaults
    EXPECT_EQ(p.Range_LED_Freq_Min, 24);
    EXPECT_EQ(p.Range_ColorTemp_G_Max, 128);
    // 7 sets bits 0, 1 and 2, that is cross, vertical and horizontal by QIVSpliceTypeBit. Copy
    // would be bit 3, which is why the copy maxima further down stay at their defaults.
    EXPECT_EQ(p.Range_Splic_Mode, 7);
    EXPECT_EQ(p.Default_DeviceMode, 1);
    EXPECT_EQ(p.FunCode_IPConfig, 129);
    EXPECT_TRUE(p.Enable_FPGA2 && p.Enable_QuickCut && p.Enable_LOGO);
    EXPECT_FALSE(p.Enable_Wifi);      // never taken from the catalog
    EXPECT_TRUE(p.Range_LEDWEnable);  // the model has no LED-width condition
    EXPECT_EQ(p.Range_Bright_Min, 0);

    EXPECT_EQ(p.LOGO_GrayType, 0u);
    EXPECT_EQ(p.LOGO_Image_W, 320u);
    EXPECT_DOUBLE_EQ(p.LOGO_Multiple, 1.28);
    EXPECT_EQ(p.LOGO_Firmware_Sector, 38);
    EXPECT_EQ(p.Mode_Firmware_Length, 0u);  // generation 1 keeps no user modes in flash

    EXPECT_EQ(p.Source_NameArray,
              (std::vector<std::string>{"DP1", "DP2", "HDMI1", "HDMI2", "DVI1", "DVI2", "VGA"}));
    EXPECT_TRUE(p.TXC_Type_Array.empty());

    ASSERT_EQ(p.Range_EDID.size(), 2u);
    // The type is a mask of connector kinds: 1 is bit 0, DisplayPort, and the 6 of the second
    // group is bits 1 and 2, HDMI and DVI.
    EXPECT_EQ(p.Range_EDID[0].EDID_Type, 1);
    EXPECT_EQ(p.Range_EDID[0].EDID_ResoFull, 600);
    EXPECT_TRUE(p.Range_EDID[0].EDID_RangeLevel.empty());
    EXPECT_EQ(p.Range_EDID[1].EDID_Type, 6);
    // The two levels meet without overlapping: widths 2561 to 3840 with heights 1601 to 2160 go
    // with 30, widths 640 to 2560 with heights 480 to 1600 go with 60.
    EXPECT_EQ(p.Range_EDID[1].EDID_RangeLevel,
              (std::vector<tag_RangeEDIDLevel>{{3840, 2561, 2160, 1601, 30}, {2560, 640, 1600, 480, 60}}));

    // Begins with the default maxima and overrides three of the four types, so the comparison also
    // proves that the copy fields were not touched.
    TQIVSplicingMaxima maxima;
    maxima.Splic_Field_W_Max = 8000;
    maxima.Splic_Field_H_Max = 3840;
    // Areas are kept smaller here than in the profile: 885 against a Range_LED_Area_Max of
    // 8850000, a factor of 10000.
    maxima.Splic_Field_Area_Max = 885;
    maxima.Splic_Vertical_W_Max = 4000;
    maxima.Splic_Vertical_H_Max = 3840;
    maxima.Splic_Vertical_Area_Max = 885;
    maxima.Splic_Horizontal_W_Max = 16000;
    maxima.Splic_Horizontal_H_Max = 2000;
    maxima.Splic_Horizontal_Area_Max = 885;
    EXPECT_EQ(result.splicingMaxima, maxima);  // copy keeps its default
    // The splicing limits of a type are loaded separately.
    EXPECT_EQ(p.Splic_WinCount, 0);
    EXPECT_FALSE(p.Splic_Node);
}

TEST(QIVProfileTest, CopyOutputMaximaOfAThreeTypeModel) {
    tag_QIVRange p;
    TQIVProfileApplication result = ApplyQIVCatalogProfile(QIVListCatalog().list, 22354, 0, p);
    EXPECT_EQ(result.splicingMaxima.Splic_Copy_W_Max, 4000u);
    EXPECT_EQ(result.splicingMaxima.Splic_Copy_Area_Max, 260u);
    EXPECT_EQ(result.splicingMaxima.Splic_Vertical_Area_Max, 520u);
    EXPECT_EQ(result.splicingMaxima.Splic_Field_Area_Max, 885u);  // no cross type: default
    EXPECT_EQ(p.Source_NameArray,
              (std::vector<std::string>{"HDMI1", "HDMI2", "DVI", "EXT", "VGA", "CV", "USB"}));
    // Bit 0 is the first name above. HDMI1, HDMI2, DVI and EXT have EDID settings, which gives
    // bits 0 to 3.
    EXPECT_EQ(p.Range_EDID_Source, 0b0001111);
    // Differs from the EDID mask in two bits: EXT, bit 3, cannot be cropped, while VGA, bit 4,
    // can.
    EXPECT_EQ(p.Range_Cut_Source, 0b0010111);
    EXPECT_EQ(p.Range_Win1_Rotation, 3);
    EXPECT_EQ(p.Range_Win2_Rotation, 0);
}

TEST(QIVProfileTest, FirstGenerationModelsFromTheCatalog) {
    tag_QIVRange p6 = Apply(21330);
    EXPECT_EQ(p6.QIV_Protocol, 0);
    EXPECT_EQ(p6.Reso_StandNum, 9);
    // The lower VGA limits go below zero, so these fields have to stay signed.
    EXPECT_EQ(p6.Range_VGA_X_Min, -255);
    EXPECT_EQ(p6.Range_VGA_Y_Min, -100);
    EXPECT_EQ(p6.Range_Sharpness_Max, 10);      // absent: reader default
    EXPECT_EQ(p6.Range_LED_Area_Max, 2420000);  // absent: reader default
    EXPECT_EQ(p6.Range_Win3_W_Max, 3840);       // no window-3 ranges in the entry
    EXPECT_EQ(p6.Range_Win3_Source, 0);
    EXPECT_EQ(p6.Range_Splic_Mode, 0);
    EXPECT_FALSE(p6.Enable_IPConfig);
    // 622592 is 0x98000, the same number the sparse entry of generation 0 gets by default further
    // down.
    EXPECT_EQ(p6.Mode_Firmware_Signal, 622592u);
    EXPECT_EQ(p6.Mode_Firmware_Addr, 622593u);
    EXPECT_EQ(p6.Mode_Firmware_Length, 244u);
    EXPECT_EQ(p6.LOGO_Firmware_Signal, 684032u);
    EXPECT_EQ(p6.TXC_Type_Array, std::vector<uint16_t>{2822});
    EXPECT_EQ(p6.Range_EDID_Source, 0);  // generation 0 keeps no source masks
    EXPECT_EQ(p6.Range_Cut_Source, 0);
    ASSERT_EQ(p6.Range_EDID.size(), 1u);
    EXPECT_EQ(p6.Range_EDID[0].EDID_HTotal, 160);
    EXPECT_EQ(p6.Range_EDID[0].EDID_VTotal, 45);

    tag_QIVRange m3 = Apply(20562);
    EXPECT_EQ(m3.QIV_Name, "QIV-M3");
    EXPECT_EQ(m3.Source_NameArray, (std::vector<std::string>{"DVI", "HDMI", "CV1", "CV2"}));
    // 15 sets bits 0 to 3, one for each of the four sources.
    EXPECT_EQ(m3.Range_Win1_Source, 15);
    EXPECT_FALSE(m3.Enable_LOGO);
    EXPECT_EQ(m3.LOGO_Image_W, 0u);  // no logo: the logo fields stay 0
    EXPECT_EQ(m3.TXC_Type_Array, std::vector<uint16_t>{2563});

    tag_QIVRange p2 = Apply(20818);
    EXPECT_TRUE(p2.TXC_Type_Array.empty());
}

TEST(QIVProfileTest, LedWidthOfTheOneWindowModelsDependsOnTheFirmwareFunction) {
    struct Case {
        uint16_t type;
        uint8_t firmwareFunction;
        bool wide;
    };
    // Bit 0 of the function byte decides. 0xFE has every other bit set and still gives the narrow
    // width, while 0x81 gives the wide one because its lowest bit is set.
    const Case cases[] = {
        {23890, 0x00, false}, {23634, 0x00, false}, {23634, 0xFE, false},
        {23890, 0x01, true},  {23634, 0x81, true},
    };
    for (const Case& c : cases) {
        tag_QIVRange p = Apply(c.type, c.firmwareFunction);
        EXPECT_EQ(p.Range_LEDWEnable, c.wide) << c.type;
        const uint16_t width = c.wide ? 3840 : 1920;
        // Both limits lie 128 below the width: 3840 - 3712 and 1920 - 1792.
        const uint16_t x = c.wide ? 3712 : 1792;
        EXPECT_EQ(p.Range_LED_W_Max, width) << c.type;
        // Every window must follow the LED width, not just the first. The braced list compiles
        // because all these limits have one type; changing the type of a single field would break
        // the deduction.
        for (auto [w, xMax] : {std::pair{p.Range_Win1_W_Max, p.Range_Win1_X_Max},
                               std::pair{p.Range_Win2_W_Max, p.Range_Win2_X_Max},
                               std::pair{p.Range_Win3_W_Max, p.Range_Win3_X_Max},
                               std::pair{p.Range_Win4_W_Max, p.Range_Win4_X_Max}}) {
            EXPECT_EQ(w, width) << c.type;
            EXPECT_EQ(xMax, x) << c.type;
        }
    }
    // Other models keep their widths whatever the function byte.
    EXPECT_EQ(Apply(21586, 0).Range_LED_W_Max, 16000);
}

// Looks for entries added while reading, such as defaults written back into the XML. It compares
// the number of attributes, so a changed value would not be noticed.
TEST(QIVProfileTest, ApplyingProfilesLeavesTheCatalogUnchanged) {
    const cfg::TCatalog& catalog = QIVListCatalog();
    const size_t before = CountAttributes(catalog.list);
    // Type 1 matches no model, which takes the path of a failed lookup through the same check.
    for (uint16_t type : {21586, 21842, 22354, 23890, 23634, 21330, 21074, 20818, 20562, 1}) {
        tag_QIVRange p;
        ApplyQIVCatalogProfile(catalog.list, type, 0, p);
    }
    EXPECT_EQ(CountAttributes(catalog.list), before);
}

// Entries that leave things out, to see the profile reader's defaults.
constexpr std::string_view kSparseCatalog = R"(<?xml version="1.0" encoding="utf-8"?>
<Root_QIV><Class_List><QIV_Class_List QIV_Class="8"><QIV_List>
  <QIV QIV_Type="100" QIV_Protocol="3" Source_List="3" qiv_name="lower case" Enable_LOGO="1"/>
  <QIV QIV_Type="101" QIV_Protocol="0" Source_List="0" Enable_LEDW="1" Funcode_LEDW="0">
    <QIV_EDID_List/>
  </QIV>
  <QIV QIV_Name="untyped" Range_Splic_Mode="1" Enable_TXC2="1">
    <QIV_Splic_List><QIV_Splic Splic_Type="1"/><QIV_Splic Splic_Type="9" Range_LED_W_Max="1"/></QIV_Splic_List>
    <QIV_TX_List Controller_Class="0"><QIV_TXC Controller_Type="2567"/></QIV_TX_List>
    <QIV_EDID_List><QIV_EDID EDID_Type="2"><QIV_EDID_Range/></QIV_EDID></QIV_EDID_List>
  </QIV>
  <QIV QIV_Type="102" Source_List="1"><Source_Array>{0,7}</Source_Array></QIV>
  <QIV QIV_Type="103"><Source_Array>{0,one}</Source_Array></QIV>
</QIV_List></QIV_Class_List></Class_List></Root_QIV>)";

// Parses the sparse catalog afresh for each test.
class QIVSparseProfileTest : public ::testing::Test {
  protected:
    cfg::TCatalog catalog_ = cfg::LoadCatalogText(kSparseCatalog, "Root_QIV", "Class_List");

    // Hides the free Apply above, so tests of this fixture read the sparse catalog and not the
    // built-in one. The function byte is fixed at 0, and `result` may be left out when only the
    // profile matters.
    tag_QIVRange Apply(uint16_t type, TQIVProfileApplication* result = nullptr) {
        tag_QIVRange profile;
        TQIVProfileApplication r = ApplyQIVCatalogProfile(catalog_.list, type, 0, profile);
        EXPECT_TRUE(r.found) << type;
        if (result) *result = r;
        return profile;
    }
};

TEST_F(QIVSparseProfileTest, MissingAttributesTakeTheProfileReadersDefaults) {
    TQIVProfileApplication result;
    // Entry 100 is of generation 3 and has its logo enabled; without that switch the logo values
    // below would stay 0, as for the QIV-M3 above.
    tag_QIVRange p = Apply(100, &result);
    EXPECT_EQ(p.QIV_Name, "Unknown");  // the entry spells the name in another case
    EXPECT_TRUE(p.Enable_IPConfig);
    EXPECT_EQ(p.Cascade_MaxNum, 1);
    EXPECT_EQ(p.Range_WinCount, 4);
    EXPECT_EQ(p.Range_Win2_H_Min, 68);
    EXPECT_EQ(p.Range_Cut_X_Max, 3720);
    EXPECT_EQ(p.Range_Win1_Rotation, 15);
    EXPECT_EQ(p.Range_QuickCut_Source, 0);
    EXPECT_EQ(p.Range_Hotspare3_Source, 127);
    EXPECT_EQ(p.Range_TestPattern, 6);
    EXPECT_EQ(p.Range_Audio_Volume_H_Max, 20);
    EXPECT_EQ(p.Range_VGA_Y_Max, 300);
    EXPECT_EQ(p.Reso_StandNum, 7);
    EXPECT_EQ(p.LOGO_GrayType, 1u);
    EXPECT_EQ(p.LOGO_Image_W, 128u);
    EXPECT_EQ(p.LOGO_Image_H, 64u);
    EXPECT_DOUBLE_EQ(p.LOGO_Multiple, 1.0);
    // 0xA7000 is 684032, the value the QIV-P6 has as well; the address default lies 4 beyond it.
    EXPECT_EQ(p.LOGO_Firmware_Signal, 0xA7000u);
    EXPECT_EQ(p.LOGO_Firmware_Addr, 0xA7004u);
    EXPECT_EQ(p.LOGO_Firmware_Sector, 1);
    EXPECT_EQ(result.packageDataLen, 512);
    EXPECT_EQ(result.sendUnitLen, 512);
    EXPECT_EQ(result.splicingMaxima, TQIVSplicingMaxima{});
    // No source list: the generation's default; no EDID list: one group for every input.
    EXPECT_EQ(p.Source_Array, (std::vector<uint16_t>{2, 3, 4, 5, 6, 7, 9}));
    ASSERT_EQ(p.Range_EDID.size(), 1u);
    EXPECT_EQ(p.Range_EDID[0], DefaultQIVEdidGroup());
}

TEST_F(QIVSparseProfileTest, GenerationZeroDefaultsAndAnEmptyEdidList) {
    tag_QIVRange p = Apply(101);
    EXPECT_EQ(p.Source_Array, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(p.Mode_Firmware_Signal, 0x98000u);
    EXPECT_EQ(p.Mode_Firmware_Addr, 0x98001u);
    EXPECT_EQ(p.Mode_Firmware_Length, 244u);
    // Entry 101 does have an EDID list, but one without groups; it is treated like a missing list
    // and still yields the default group.
    ASSERT_EQ(p.Range_EDID.size(), 1u);
    EXPECT_EQ(p.Range_EDID[0], DefaultQIVEdidGroup());
    // The LED-width switch with a code that sets no condition grants nothing.
    EXPECT_FALSE(p.Range_LEDWEnable);
}

TEST_F(QIVSparseProfileTest, EntryWithoutATypeIsFoundUnderTheLookupDefault) {
    TQIVProfileApplication result;
    // The lookup takes a missing type for 20562 while the profile reader fills in 21586, so the
    // type asked for and the type stored differ.
    tag_QIVRange p = Apply(20562, &result);
    EXPECT_EQ(p.QIV_Name, "untyped");
    EXPECT_EQ(p.QIV_Type, 21586);  // the profile reader's own default
    // The type-1 splicing entry carries no limits, so 8000 and 885 are defaults. The entry beside
    // it has type 9, which is none of the known types, and its width of 1 must not end up here.
    EXPECT_EQ(result.splicingMaxima.Splic_Field_W_Max, 8000u);
    EXPECT_EQ(result.splicingMaxima.Splic_Field_Area_Max, 885u);
    EXPECT_EQ(p.TXC_Type_Array, std::vector<uint16_t>{2567});
    ASSERT_EQ(p.Range_EDID.size(), 1u);
    EXPECT_EQ(p.Range_EDID[0].EDID_Type, 2);
    EXPECT_EQ(p.Range_EDID[0].EDID_ResoFull, 165);
    // A range element without attributes still produces one level, made up entirely of defaults.
    EXPECT_EQ(p.Range_EDID[0].EDID_RangeLevel, (std::vector<tag_RangeEDIDLevel>{{1920, 640, 1080, 480, 60}}));
}

TEST_F(QIVSparseProfileTest, SourceListsThatDoNotFitTheTable) {
    // The codes are {0, 7}, but the kind-1 table ends at code 6. Building the list stops at the 7:
    // the count stays 2, the second name stays empty, and the model still counts as found.
    tag_QIVRange p = Apply(102);
    EXPECT_EQ(p.Source_ArrayCount, 2);
    EXPECT_EQ(p.Source_NameArray, (std::vector<std::string>{"DP1", ""}));
    // Carries a marker name so that a partial write before the exception would show.
    tag_QIVRange unchanged;
    unchanged.QIV_Name = "kept";
    EXPECT_THROW(ApplyQIVCatalogProfile(catalog_.list, 103, 0, unchanged), cfg::TCatalogError);
    EXPECT_EQ(unchanged.QIV_Name, "kept");  // a broken entry leaves the profile as it was
}

TEST(QIVFeatureTest, FunctionConditions) {
    struct Case {
        uint16_t code;
        uint8_t function;
        bool met;
        bool strict;
    };
    // Codes from 128 up test bit code - 128 of the function byte: 132 tests bit 4, which 0x10 has
    // and 0xEF lacks. Codes 0 and 7 set no condition; the plain check then passes and the strict
    // one fails, and that is the only difference between the two in these rows.
    const Case cases[] = {
        {0, 0x00, true, false},    {128, 0x80, false, false}, {128, 0x81, true, true},
        {132, 0x10, true, true},   {132, 0xEF, false, false}, {129, 0x02, true, true},
        {135, 0x7F, false, false}, {7, 0x00, true, false},
    };
    for (const Case& c : cases) {
        // The cast to int makes a failure message print the byte as a number; a uint8_t would be
        // streamed as a character.
        EXPECT_EQ(QIVFunctionConditionMet(c.code, c.function), c.met) << c.code << " " << int(c.function);
        EXPECT_EQ(QIVStrictConditionMet(c.code, c.function), c.strict) << c.code << " " << int(c.function);
        // Availability is the enable flag and the plain condition together, so a disabled feature
        // stays off even where its condition is met.
        EXPECT_EQ(QIVFeatureAvailable(true, c.code, c.function), c.met);
        EXPECT_FALSE(QIVFeatureAvailable(false, c.code, c.function));
    }
}

}  // namespace
}  // namespace kav::vp
