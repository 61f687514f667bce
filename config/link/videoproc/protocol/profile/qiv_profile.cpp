/*
 * Turns a model's XML catalog entry into a filled tag_QIVRange and the few values returned beside
 * it. ApplyQIVCatalogProfile looks the model up by type, then ReadQIVProfile fills the profile and
 * ReadQIVSplicingMaxima collects the splicing maxima. Plain attributes come from tables that pair
 * a name with a member and a default, so copying them is one loop per value type. Values that
 * depend on others are derived afterwards: the firmware-function switches, the narrow-width
 * limits, and the source list with its masks. There is no shared mutable state; every result is
 * returned or written to the profile passed in.
 */
#include "config/link/videoproc/protocol/profile/qiv_profile.h"

#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/link/videoproc/protocol/profile/qiv_feature.h"
#include "config/link/videoproc/protocol/profile/qiv_source_table.h"
#include "config/link/videoproc/protocol/profile/qiv_splice_type.h"
#include "config/link/videoproc/protocol/profile/qiv_unconnected.h"

namespace kav::vp {

namespace {

// One row of an attribute table. The member pointer lets a single loop fill unrelated members, and
// Field fixes the row's type, so members of different types need separate tables.
template <class Field>
struct AttrField {
    // Spelling as in the catalog, which can differ from the member's: "Enable_TXC1" fills
    // Enable_Txc1, "Funcode_LEDW" fills FunCode_LEDW and "Range_Testpattern" fills
    // Range_TestPattern.
    const char* name;
    Field tag_QIVRange::*field;
    // Value used when the entry lacks the attribute, passed on to the reading function.
    Field def;
};

// The attributes of a model entry copied into the profile, with the profile reader's defaults.
constexpr AttrField<bool> kBoolAttrs[] = {
    {"Cascade_Enable", &tag_QIVRange::Cascade_Enable, false},
    {"Enable_LCD", &tag_QIVRange::Enable_LCD, false},
    {"Enable_DSP2", &tag_QIVRange::Enable_DSP2, false},
    {"Enable_FPGA1", &tag_QIVRange::Enable_FPGA1, false},
    {"Enable_FPGA2", &tag_QIVRange::Enable_FPGA2, false},
    {"Enable_FPGA3", &tag_QIVRange::Enable_FPGA3, false},
    {"Enable_TXC1", &tag_QIVRange::Enable_Txc1, false},
    {"Enable_TXC2", &tag_QIVRange::Enable_Txc2, false},
    {"Enable_BarCode", &tag_QIVRange::Enable_BarCode, false},
    {"Enable_USB", &tag_QIVRange::Enable_USB, false},
    {"Enable_Fixmode", &tag_QIVRange::Enable_Fixmode, false},
    {"Enable_VGADDC", &tag_QIVRange::Enable_VGADDC, false},
    {"Enable_CVBSADC", &tag_QIVRange::Enable_CVBSADC, false},
    {"Enable_Language", &tag_QIVRange::Enable_Language, false},
    {"Enable_PreMonitor", &tag_QIVRange::Enable_PreMonitor, false},
    {"Enable_SwitchEffect", &tag_QIVRange::Enable_SwitchEffect, false},
    {"Enable_Schedule", &tag_QIVRange::Enable_Schedule, false},
    {"Enable_QuickCut", &tag_QIVRange::Enable_QuickCut, false},
    {"Enable_LOGO", &tag_QIVRange::Enable_LOGO, false},
    {"Enable_WiFiScreen", &tag_QIVRange::Enable_WiFiScreen, false},
    {"Enable_IPConfig", &tag_QIVRange::Enable_IPConfig, true},
    {"Enable_DVIOutput", &tag_QIVRange::Enable_DVIOutput, false},
    {"Enable_OutFreq", &tag_QIVRange::Enable_OutFreq, false},
    {"Enable_LEDW", &tag_QIVRange::Enable_LEDW, false},
};

// The position defaults follow from the size defaults, so a window of minimum size still fits the
// canvas: X max 3720 = 3840 - 120 and Y max 1852 = 1920 - 68. Change them together. QIV_Protocol,
// Source_List and FunCode_LEDW also steer later steps of ReadQIVProfile, so this table has to be
// read before those steps run.
constexpr AttrField<uint16_t> kU16Attrs[] = {
    {"QIV_Type", &tag_QIVRange::QIV_Type, 21586},
    {"QIV_Protocol", &tag_QIVRange::QIV_Protocol, 1},
    {"Source_List", &tag_QIVRange::Source_List, 1},
    {"FunCode_Setup", &tag_QIVRange::FunCode_Setup, 0},
    {"FunCode_IPConfig", &tag_QIVRange::FunCode_IPConfig, 0},
    {"FunCode_WiFiScreen", &tag_QIVRange::FunCode_WiFiScreen, 0},
    {"FunCode_DVIOutput", &tag_QIVRange::FunCode_DVIOutput, 0},
    {"Funcode_LEDW", &tag_QIVRange::FunCode_LEDW, 0},
    {"Reso_StandNum", &tag_QIVRange::Reso_StandNum, 7},
    {"Range_WinCount", &tag_QIVRange::Range_WinCount, 4},
    {"Range_Win1_W_Max", &tag_QIVRange::Range_Win1_W_Max, 3840},
    {"Range_Win1_W_Min", &tag_QIVRange::Range_Win1_W_Min, 120},
    {"Range_Win1_H_Max", &tag_QIVRange::Range_Win1_H_Max, 1920},
    {"Range_Win1_H_Min", &tag_QIVRange::Range_Win1_H_Min, 68},
    {"Range_Win1_X_Max", &tag_QIVRange::Range_Win1_X_Max, 3720},
    {"Range_Win1_X_Min", &tag_QIVRange::Range_Win1_X_Min, 0},
    {"Range_Win1_Y_Max", &tag_QIVRange::Range_Win1_Y_Max, 1852},
    {"Range_Win1_Y_Min", &tag_QIVRange::Range_Win1_Y_Min, 0},
    {"Range_Win2_W_Max", &tag_QIVRange::Range_Win2_W_Max, 3840},
    {"Range_Win2_W_Min", &tag_QIVRange::Range_Win2_W_Min, 120},
    {"Range_Win2_H_Max", &tag_QIVRange::Range_Win2_H_Max, 1920},
    {"Range_Win2_H_Min", &tag_QIVRange::Range_Win2_H_Min, 68},
    {"Range_Win2_X_Max", &tag_QIVRange::Range_Win2_X_Max, 3720},
    {"Range_Win2_X_Min", &tag_QIVRange::Range_Win2_X_Min, 0},
    {"Range_Win2_Y_Max", &tag_QIVRange::Range_Win2_Y_Max, 1852},
    {"Range_Win2_Y_Min", &tag_QIVRange::Range_Win2_Y_Min, 0},
    {"Range_Win3_W_Max", &tag_QIVRange::Range_Win3_W_Max, 3840},
    {"Range_Win3_W_Min", &tag_QIVRange::Range_Win3_W_Min, 120},
    {"Range_Win3_H_Max", &tag_QIVRange::Range_Win3_H_Max, 1920},
    {"Range_Win3_H_Min", &tag_QIVRange::Range_Win3_H_Min, 68},
    {"Range_Win3_X_Max", &tag_QIVRange::Range_Win3_X_Max, 3720},
    {"Range_Win3_X_Min", &tag_QIVRange::Range_Win3_X_Min, 0},
    {"Range_Win3_Y_Max", &tag_QIVRange::Range_Win3_Y_Max, 1852},
    {"Range_Win3_Y_Min", &tag_QIVRange::Range_Win3_Y_Min, 0},
    {"Range_Win4_W_Max", &tag_QIVRange::Range_Win4_W_Max, 3840},
    {"Range_Win4_W_Min", &tag_QIVRange::Range_Win4_W_Min, 120},
    {"Range_Win4_H_Max", &tag_QIVRange::Range_Win4_H_Max, 1920},
    {"Range_Win4_H_Min", &tag_QIVRange::Range_Win4_H_Min, 68},
    {"Range_Win4_X_Max", &tag_QIVRange::Range_Win4_X_Max, 3720},
    {"Range_Win4_X_Min", &tag_QIVRange::Range_Win4_X_Min, 0},
    {"Range_Win4_Y_Max", &tag_QIVRange::Range_Win4_Y_Max, 1852},
    {"Range_Win4_Y_Min", &tag_QIVRange::Range_Win4_Y_Min, 0},
    {"Range_Cut_W_Max", &tag_QIVRange::Range_Cut_W_Max, 3840},
    {"Range_Cut_W_Min", &tag_QIVRange::Range_Cut_W_Min, 120},
    {"Range_Cut_H_Max", &tag_QIVRange::Range_Cut_H_Max, 1920},
    {"Range_Cut_H_Min", &tag_QIVRange::Range_Cut_H_Min, 68},
    {"Range_Cut_X_Max", &tag_QIVRange::Range_Cut_X_Max, 3720},
    {"Range_Cut_X_Min", &tag_QIVRange::Range_Cut_X_Min, 0},
    {"Range_Cut_Y_Max", &tag_QIVRange::Range_Cut_Y_Max, 1852},
    {"Range_Cut_Y_Min", &tag_QIVRange::Range_Cut_Y_Min, 0},
    {"Range_LED_W_Max", &tag_QIVRange::Range_LED_W_Max, 3840},
    {"Range_LED_W_Min", &tag_QIVRange::Range_LED_W_Min, 120},
    {"Range_LED_H_Max", &tag_QIVRange::Range_LED_H_Max, 1920},
    {"Range_LED_H_Min", &tag_QIVRange::Range_LED_H_Min, 68},
    {"Range_ResolutionFull", &tag_QIVRange::Range_ResolutionFull, 165},
    {"Range_LED_W_Increment", &tag_QIVRange::Range_LED_W_Increment, 2},
    {"Range_LED_H_Increment", &tag_QIVRange::Range_LED_H_Increment, 2},
    {"Range_LED_HTotal", &tag_QIVRange::Range_LED_HTotal, 56},
    {"Range_LED_VTotal", &tag_QIVRange::Range_LED_VTotal, 16},
    {"Range_LED_Freq", &tag_QIVRange::Range_LED_Freq, 60},
    {"Range_LED_Freq_Max", &tag_QIVRange::Range_LED_Freq_Max, 60},
    {"Range_LED_Freq_Min", &tag_QIVRange::Range_LED_Freq_Min, 24},
    {"Range_LED_OutCount", &tag_QIVRange::Range_LED_OutCount, 1},
    {"Range_Splic_Mode", &tag_QIVRange::Range_Splic_Mode, 0},
    {"Default_DeviceMode", &tag_QIVRange::Default_DeviceMode, 0},
    {"Range_Win1_Rotation", &tag_QIVRange::Range_Win1_Rotation, 15},
    {"Range_Win2_Rotation", &tag_QIVRange::Range_Win2_Rotation, 15},
    {"Range_Win3_Rotation", &tag_QIVRange::Range_Win3_Rotation, 15},
    {"Range_Win4_Rotation", &tag_QIVRange::Range_Win4_Rotation, 15},
    {"Range_Bright_Max", &tag_QIVRange::Range_Bright_Max, 100},
    {"Range_Sharpness_Max", &tag_QIVRange::Range_Sharpness_Max, 10},
    {"Range_Contrast_Max", &tag_QIVRange::Range_Contrast_Max, 100},
    {"Range_Saturation_Max", &tag_QIVRange::Range_Saturation_Max, 100},
    {"Range_DyContrast_Max", &tag_QIVRange::Range_DyContrast_Max, 4},
    {"Range_ColorTemp_R_Max", &tag_QIVRange::Range_ColorTemp_R_Max, 100},
    {"Range_ColorTemp_G_Max", &tag_QIVRange::Range_ColorTemp_G_Max, 100},
    {"Range_ColorTemp_B_Max", &tag_QIVRange::Range_ColorTemp_B_Max, 100},
    {"Range_Audio_Volume_Max", &tag_QIVRange::Range_Audio_Volume_Max, 100},
    {"Range_Audio_Volume_H_Max", &tag_QIVRange::Range_Audio_Volume_H_Max, 20},
    {"Range_Audio_Volume_L_Max", &tag_QIVRange::Range_Audio_Volume_L_Max, 20},
    {"Range_Testpattern", &tag_QIVRange::Range_TestPattern, 6},
    {"Schedule_Cycle", &tag_QIVRange::Schedule_Cycle, 0},
    {"Schedule_Mode", &tag_QIVRange::Schedule_Mode, 0},
    {"Range_Win1_Source", &tag_QIVRange::Range_Win1_Source, 127},
    {"Range_Win2_Source", &tag_QIVRange::Range_Win2_Source, 127},
    {"Range_Win3_Source", &tag_QIVRange::Range_Win3_Source, 127},
    {"Range_Win4_Source", &tag_QIVRange::Range_Win4_Source, 127},
    {"Range_Hotspare1_Source", &tag_QIVRange::Range_Hotspare1_Source, 127},
    {"Range_Hotspare2_Source", &tag_QIVRange::Range_Hotspare2_Source, 127},
    {"Range_Hotspare3_Source", &tag_QIVRange::Range_Hotspare3_Source, 127},
    {"Range_Hotspare4_Source", &tag_QIVRange::Range_Hotspare4_Source, 127},
    {"Range_QuickCut_Source", &tag_QIVRange::Range_QuickCut_Source, 0},
};

// Signed, unlike the table above, so the VGA position limits can be negative.
constexpr AttrField<int16_t> kI16Attrs[] = {
    {"Range_VGA_X_Max", &tag_QIVRange::Range_VGA_X_Max, 300},
    {"Range_VGA_X_Min", &tag_QIVRange::Range_VGA_X_Min, 0},
    {"Range_VGA_Y_Max", &tag_QIVRange::Range_VGA_Y_Max, 300},
    {"Range_VGA_Y_Min", &tag_QIVRange::Range_VGA_Y_Min, 0},
};

// Boot logo, read only for models with a logo.
constexpr AttrField<uint32_t> kLogoAttrs[] = {
    {"LOGO_GrayType", &tag_QIVRange::LOGO_GrayType, 1},
    {"LOGO_Image_W", &tag_QIVRange::LOGO_Image_W, 128},
    {"LOGO_Image_H", &tag_QIVRange::LOGO_Image_H, 64},
    {"LOGO_Firmware_Signal", &tag_QIVRange::LOGO_Firmware_Signal, 0xA7000},
    {"LOGO_Firmware_Addr", &tag_QIVRange::LOGO_Firmware_Addr, 0xA7004},
};
// These two defaults stand outside kLogoAttrs because their members are a uint16_t and a double,
// while that table holds uint32_t members only.
constexpr uint16_t kLogoSectorDefault = 1;
constexpr double kLogoMultipleDefault = 1.0;

// User-mode storage, read only for generation 0.
constexpr AttrField<uint32_t> kModeAttrs[] = {
    {"Mode_Firmware_Signal", &tag_QIVRange::Mode_Firmware_Signal, 0x98000},
    {"Mode_Firmware_Addr", &tag_QIVRange::Mode_Firmware_Addr, 0x98001},
    {"Mode_Firmware_Length", &tag_QIVRange::Mode_Firmware_Length, 244},
};

// The profile reader's LED maxima of a splicing type whose "QIV_Splic" lacks them.
struct SpliceMaxima {
    // Compared with the "Splic_Type" number of a catalog element to choose the row.
    QIVSpliceType type;
    // Members of the result that this type fills; each row names three of its own, so the types
    // never overwrite each other.
    uint32_t TQIVSplicingMaxima::*width;
    uint32_t TQIVSplicingMaxima::*height;
    uint32_t TQIVSplicingMaxima::*area;
    // The defaults apply when an element of this type exists but lacks the attribute. With no such
    // element, the initial values of TQIVSplicingMaxima remain.
    uint32_t defaultWidth;
    uint32_t defaultHeight;
    uint32_t defaultArea;  // pixels
};

// The defaults agree with the initial values of TQIVSplicingMaxima once the area is divided by
// kAreaUnit: 8850000 / 10000 = 885 and 2600000 / 10000 = 260. Keep both places in step, or a
// missing attribute and a missing element would give different limits.
constexpr SpliceMaxima kSpliceMaxima[] = {
    {QIVSpliceType::Cross, &TQIVSplicingMaxima::Splic_Field_W_Max, &TQIVSplicingMaxima::Splic_Field_H_Max,
     &TQIVSplicingMaxima::Splic_Field_Area_Max, 8000, 3840, 8850000},
    {QIVSpliceType::Vertical, &TQIVSplicingMaxima::Splic_Vertical_W_Max,
     &TQIVSplicingMaxima::Splic_Vertical_H_Max, &TQIVSplicingMaxima::Splic_Vertical_Area_Max, 4000, 3840,
     8850000},
    {QIVSpliceType::Horizontal, &TQIVSplicingMaxima::Splic_Horizontal_W_Max,
     &TQIVSplicingMaxima::Splic_Horizontal_H_Max, &TQIVSplicingMaxima::Splic_Horizontal_Area_Max, 16000, 2000,
     8850000},
    {QIVSpliceType::Copy, &TQIVSplicingMaxima::Splic_Copy_W_Max, &TQIVSplicingMaxima::Splic_Copy_H_Max,
     &TQIVSplicingMaxima::Splic_Copy_Area_Max, 4000, 2000, 2600000},
};
// The console keeps areas in units of this many pixels.
constexpr uint32_t kAreaUnit = 10000;

// The cast keeps the low 16 bits and does no range check: 65537 in the catalog would arrive as 1
// and -1 as 65535.
uint16_t U16(pugi::xml_node node, const char* name, int64_t def) {
    return static_cast<uint16_t>(QIVAttrInt(node, name, def));
}

// Reads one group element and its bands. The size, rate and clock defaults equal those of
// DefaultQIVEdidGroup, but a missing type differs: see EDID_Type below.
tag_QIVRangeEDID ReadEdidGroup(pugi::xml_node node) {
    tag_QIVRangeEDID group;
    // 0 sets no connector-kind bit, so a group that leaves out its type applies to no input,
    // whereas the fallback group uses 255.
    group.EDID_Type = U16(node, "EDID_Type", 0);
    group.EDID_W_Max = U16(node, "EDID_W_Max", 1920);
    group.EDID_W_Min = U16(node, "EDID_W_Min", 640);
    group.EDID_H_Max = U16(node, "EDID_H_Max", 1080);
    group.EDID_H_Min = U16(node, "EDID_H_Min", 480);
    group.EDID_Freq_Max = U16(node, "EDID_Freq_Max", 60);
    group.EDID_Freq_Min = U16(node, "EDID_Freq_Min", 24);
    group.EDID_ResoFull = U16(node, "EDID_ResoFull", 165);
    group.EDID_HTotal = U16(node, "EDID_HTotal", 0);
    group.EDID_VTotal = U16(node, "EDID_VTotal", 0);
    // Each child element counts as a band whatever its name, and the bands keep document order. A
    // group without children has an empty band list.
    for (pugi::xml_node levelNode : node.children()) {
        // pugixml's children() also yields text and comment nodes when they were parsed; without
        // this test each would add a band made of defaults only.
        if (levelNode.type() != pugi::node_element) continue;
        tag_RangeEDIDLevel level;
        level.EDID_Level_W_Max = U16(levelNode, "EDID_Level_W_Max", 1920);
        level.EDID_Level_W_Min = U16(levelNode, "EDID_Level_W_Min", 640);
        level.EDID_Level_H_Max = U16(levelNode, "EDID_Level_H_Max", 1080);
        level.EDID_Level_H_Min = U16(levelNode, "EDID_Level_H_Min", 480);
        level.EDID_Level_Freq = U16(levelNode, "EDID_Level_Freq", 60);
        group.EDID_RangeLevel.push_back(level);
    }
    return group;
}

// Returns at least one group, so a reader of Range_EDID finds a first element after a profile has
// been read.
std::vector<tag_QIVRangeEDID> ReadEdidGroups(pugi::xml_node model) {
    std::vector<tag_QIVRangeEDID> groups;
    // A missing "QIV_EDID_List" gives pugixml's null node, whose child range is empty, so the loop
    // is skipped and the fallback below applies.
    for (pugi::xml_node node : model.child("QIV_EDID_List").children()) {
        if (node.type() == pugi::node_element) groups.push_back(ReadEdidGroup(node));
    }
    if (groups.empty()) groups.push_back(DefaultQIVEdidGroup());
    return groups;
}

// Without the LED-width function the two one-window models drive at most 1920 pixels across.
void ClampNarrowModel(tag_QIVRange& p) {
    // Reads Range_LEDWEnable, so the caller must have derived it already; it starts as false, and
    // an earlier call would narrow these two models in every case. Other models leave here
    // unchanged.
    if ((p.QIV_Type != kQIVTypeS2K && p.QIV_Type != kQIVTypeP2K) || p.Range_LEDWEnable) return;
    p.Range_LED_W_Max = kQIVNarrowLedWidth;
    struct Window {
        uint16_t tag_QIVRange::*wMax;
        uint16_t tag_QIVRange::*wMin;
        uint16_t tag_QIVRange::*xMax;
    };
    // Heights, vertical positions and the crop rectangle are not listed, since only the width
    // across the LED canvas is narrowed.
    constexpr Window kWindows[] = {
        {&tag_QIVRange::Range_Win1_W_Max, &tag_QIVRange::Range_Win1_W_Min, &tag_QIVRange::Range_Win1_X_Max},
        {&tag_QIVRange::Range_Win2_W_Max, &tag_QIVRange::Range_Win2_W_Min, &tag_QIVRange::Range_Win2_X_Max},
        {&tag_QIVRange::Range_Win3_W_Max, &tag_QIVRange::Range_Win3_W_Min, &tag_QIVRange::Range_Win3_X_Max},
        {&tag_QIVRange::Range_Win4_W_Max, &tag_QIVRange::Range_Win4_W_Min, &tag_QIVRange::Range_Win4_X_Max},
    };
    for (const Window& w : kWindows) {
        p.*w.wMax = kQIVNarrowLedWidth;
        // Uses the width maximum written just above, so the order matters. With the default
        // minimum of 120 the rightmost position becomes 1920 - 120 = 1800 instead of 3720.
        p.*w.xMax = static_cast<uint16_t>(p.*w.wMax - p.*w.wMin);
    }
}

}  // namespace

tag_QIVRangeEDID DefaultQIVEdidGroup() {
    tag_QIVRangeEDID group;
    // Bits 0 to 7 set: connector kinds 0 to 7 are all covered.
    group.EDID_Type = 255;
    group.EDID_W_Max = 1920;
    group.EDID_W_Min = 640;
    group.EDID_H_Max = 1080;
    group.EDID_H_Min = 480;
    group.EDID_Freq_Max = 60;
    group.EDID_Freq_Min = 24;
    group.EDID_ResoFull = 165;
    // The blanking totals and the band list keep their initial zero and empty state.
    return group;
}

// Works in a fixed order: first the plain attributes, then the values derived from them, then the
// parts read only for some models. Members that no step touches keep the initial values of
// tag_QIVRange, such as the lower limits of the picture controls, which stay 0.
tag_QIVRange ReadQIVProfile(pugi::xml_node model, uint8_t firmwareFunction) {
    tag_QIVRange p;
    p.QIV_Connected = true;
    p.QIV_Name = QIVAttrText(model, "QIV_Name", "Unknown");
    // Read on its own because its member is a uint8_t; the cast keeps the low 8 bits.
    p.Cascade_MaxNum = static_cast<uint8_t>(QIVAttrInt(model, "Cascade_MaxNum", 1));
    for (const auto& a : kBoolAttrs)
        p.*a.field = QIVAttrBool(model, a.name, a.def);
    for (const auto& a : kU16Attrs)
        p.*a.field = U16(model, a.name, a.def);
    for (const auto& a : kI16Attrs)
        p.*a.field = static_cast<int16_t>(QIVAttrInt(model, a.name, a.def));
    // A signed 32-bit member in plain pixels, unlike the areas of TQIVSplicingMaxima, which are in
    // units of 10,000.
    p.Range_LED_Area_Max = static_cast<int32_t>(QIVAttrInt(model, "Range_LED_Area_Max", 2420000));

    // A model without the Enable_LEDW switch has wide LED screens unconditionally; with it, the
    // firmware must report the function. For code 0x82 the named bit is 2, so function byte 0x04
    // enables and 0x03 does not. Code 0 with the switch on gives false here, while the same code
    // would leave the wireless screen below available.
    p.Range_LEDWEnable = !p.Enable_LEDW || QIVStrictConditionMet(p.FunCode_LEDW, firmwareFunction);
    // The wireless screen switch of the source page needs its firmware function where the model says so.
    p.Range_WifiScreenEnable =
        QIVFeatureAvailable(p.Enable_WiFiScreen, p.FunCode_WiFiScreen, firmwareFunction);
    // Must follow both the attribute loop, which would otherwise overwrite the narrowed widths,
    // and the Range_LEDWEnable line it depends on.
    ClampNarrowModel(p);

    p.Range_EDID = ReadEdidGroups(model);

    // Without a logo these members stay 0; the table defaults are not applied either.
    if (p.Enable_LOGO) {
        for (const auto& a : kLogoAttrs)
            p.*a.field = static_cast<uint32_t>(QIVAttrInt(model, a.name, a.def));
        p.LOGO_Multiple = QIVAttrFloat(model, "LOGO_Multiple", kLogoMultipleDefault);
        p.LOGO_Firmware_Sector = U16(model, "LOGO_Firmware_Sector", kLogoSectorDefault);
    }
    // The protocol defaults to 1 when the attribute is missing, so an entry must state generation
    // 0 for this storage to be read.
    if (p.QIV_Protocol == 0) {
        for (const auto& a : kModeAttrs)
            p.*a.field = static_cast<uint32_t>(QIVAttrInt(model, a.name, a.def));
    }

    // Needs Source_List from the 16-bit table. A list that is not numeric ends the whole read with
    // cfg::TCatalogError.
    p.Source_Array = ReadQIVIndexList(model, "Source_Array", p.Source_List);
    // Derives names, connector kinds, count and masks from the two members set above, so it cannot
    // run earlier. Its result is not used here: a profile is returned even when the list is empty
    // or incomplete.
    BuildQIVSourceList(p);

    // TXC_Type_Array stays empty for a model with neither controller.
    if (p.Enable_Txc1 || p.Enable_Txc2) ReadQIVTxControllerTypes(model, p.TXC_Type_Array);
    return p;
}

// Starts from the defaults and replaces only the types the entry lists, so a partial list leaves
// the other types at their defaults.
TQIVSplicingMaxima ReadQIVSplicingMaxima(pugi::xml_node model) {
    TQIVSplicingMaxima maxima;
    // A mask of 0, also assumed when the attribute is missing, means no splicing; any list in the
    // entry is then ignored.
    if (QIVAttrInt(model, "Range_Splic_Mode", 0) == 0) return maxima;
    for (pugi::xml_node splice : model.child("QIV_Splic_List").children()) {
        if (splice.type() != pugi::node_element) continue;
        // Kept at 64 bits for the comparison, so a large number cannot be cut down to a valid
        // type.
        const int64_t type = QIVAttrInt(splice, "Splic_Type", 0);
        for (const SpliceMaxima& m : kSpliceMaxima) {
            // A type without a row matches nothing and its element is ignored. If a type appears
            // twice, the later element wins.
            if (static_cast<int64_t>(m.type) != type) continue;
            maxima.*m.width = static_cast<uint32_t>(QIVAttrInt(splice, "Range_LED_W_Max", m.defaultWidth));
            maxima.*m.height = static_cast<uint32_t>(QIVAttrInt(splice, "Range_LED_H_Max", m.defaultHeight));
            // The catalog gives pixels, and the integer division drops the rest: 2605000 becomes
            // 260. Multiplying back can therefore give less than the catalog's figure.
            maxima.*m.area =
                static_cast<uint32_t>(QIVAttrInt(splice, "Range_LED_Area_Max", m.defaultArea) / kAreaUnit);
        }
    }
    return maxima;
}

// Replaces the profile as a whole in both outcomes, so nothing of a previously connected model
// remains. Callers tell the outcomes apart by `found`.
TQIVProfileApplication ApplyQIVCatalogProfile(pugi::xml_node classList, uint16_t qivType,
                                              uint8_t firmwareFunction, tag_QIVRange& profile) {
    TQIVProfileApplication result;
    TQIVModelMatch match = FindQIVModelNode(classList, qivType);
    if (!match) {
        // The result goes back as constructed: not found, class 0, default maxima and transfer
        // sizes.
        profile = UnconnectedQIVProfile();
        return result;
    }
    // If reading throws, the assignment does not take place and the caller's profile keeps its
    // former content.
    profile = ReadQIVProfile(match.model, firmwareFunction);
    result.found = true;
    result.qivClass = match.qivClass;
    result.splicingMaxima = ReadQIVSplicingMaxima(match.model);
    // An entry without the two transfer sizes gets the same 512 defaults as an unknown model.
    result.packageDataLen = U16(match.model, "Package_Data_Len", kQIVDefaultPackageDataLen);
    result.sendUnitLen = U16(match.model, "SendUnit_Len", kQIVDefaultSendUnitLen);
    return result;
}

// Hands the profile's own members to the table-based overload and stores what it returns.
// Source_List and Source_Array must be set beforehand and are not changed here.
bool BuildQIVSourceList(tag_QIVRange& profile) {
    // A fresh list on each call, so calling again after changing the codes replaces the old names
    // and masks instead of adding to them.
    TQIVSourceList list;
    const bool complete = BuildQIVSourceList(profile.Source_List, profile.Source_Array, list);
    // Stored even when `complete` is false, so a caller that needs a full list has to check the
    // result.
    profile.Source_ImageArray = std::move(list.imageArray);
    profile.Source_NameArray = std::move(list.nameArray);
    profile.Source_ArrayCount = list.count;
    profile.Range_EDID_Source = list.edidMask;
    profile.Range_Cut_Source = list.cropMask;
    return complete;
}

}  // namespace kav::vp
