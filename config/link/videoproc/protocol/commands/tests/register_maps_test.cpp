/*
 * Checks the tables and functions that tie a device's parameter indexes to the fields of
 * TQIV_para, for each protocol generation. Most tests store a value by index and look at the
 * field, or append a field to a write list and look at the bytes. Generations 1 and 2 share one
 * map, 3 has its own, and 0 is tested through its store function alone. EDID and crop data have
 * separate store functions.
 */
#include "config/link/videoproc/protocol/commands/register_maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "config/link/videoproc/protocol/commands/para_fields.h"

namespace kav::vp {
namespace {

using cfg::TQIV_para;

// The pointer to member names the field an index must reach, so one loop can check fields of
// different names.
struct WordCase {
    QIVRegisterMap map;
    int index;
    std::uint16_t TQIV_para::*field;
};

// Spot checks of each group's first and last index against the documented maps.
TEST(RegisterMaps, IndexesReachTheirFields) {
    const WordCase cases[] = {
        {QIVRegisterMap::kGeneration12, 1, &TQIV_para::LED_W},
        {QIVRegisterMap::kGeneration12, 3, &TQIV_para::LED_Freq},
        {QIVRegisterMap::kGeneration12, 13, &TQIV_para::ColorTemp_B},
        {QIVRegisterMap::kGeneration12, 19, &TQIV_para::Win1_Type},
        {QIVRegisterMap::kGeneration12, 42, &TQIV_para::Win4_Y},
        {QIVRegisterMap::kGeneration12, 52, &TQIV_para::Cut_H},
        {QIVRegisterMap::kGeneration12, 62, &TQIV_para::Select_Window},
        {QIVRegisterMap::kGeneration12, 88, &TQIV_para::Win4_Source_Freq},
        {QIVRegisterMap::kGeneration12, 96, &TQIV_para::Out1_X},
        {QIVRegisterMap::kGeneration12, 117, &TQIV_para::Out4_H},
        {QIVRegisterMap::kGeneration12, 120, &TQIV_para::DP1_Cut_X},
        {QIVRegisterMap::kGeneration12, 147, &TQIV_para::VGA_Cut_H},
        {QIVRegisterMap::kGeneration12, 148, &TQIV_para::DP1_EDID_W},
        {QIVRegisterMap::kGeneration12, 156, &TQIV_para::HDMI1_EDID_Freq},
        {QIVRegisterMap::kGeneration12, 165, &TQIV_para::DVI2_EDID_Freq},
        {QIVRegisterMap::kGeneration12, 169, &TQIV_para::MCURAM_ReadWrite},
        {QIVRegisterMap::kGeneration3, 1, &TQIV_para::Switch_Effect},
        {QIVRegisterMap::kGeneration3, 14, &TQIV_para::Sharpness},
        {QIVRegisterMap::kGeneration3, 22, &TQIV_para::Win1_W},
        {QIVRegisterMap::kGeneration3, 49, &TQIV_para::Win4_Y},
        {QIVRegisterMap::kGeneration3, 100, &TQIV_para::DeviceMode},
        {QIVRegisterMap::kGeneration3, 106, &TQIV_para::Out1_H},
        {QIVRegisterMap::kGeneration3, 107, &TQIV_para::LED_Freq},
        {QIVRegisterMap::kGeneration3, 121, &TQIV_para::Out4_X},
        {QIVRegisterMap::kGeneration3, 127, &TQIV_para::Cut_Switch},
        {QIVRegisterMap::kGeneration3, 134, &TQIV_para::DP2_Cut_X},
        {QIVRegisterMap::kGeneration3, 167, &TQIV_para::VGA_Cut_H},
        {QIVRegisterMap::kGeneration3, 170, &TQIV_para::DP1_EDID_W},
        {QIVRegisterMap::kGeneration3, 187, &TQIV_para::DVI2_EDID_Freq},
    };
    // A fresh para for each case keeps one case's value from hiding a failed store in the next.
    for (const auto& c : cases) {
        TQIV_para para;
        EXPECT_TRUE(StoreQIVRegister(c.map, static_cast<std::uint8_t>(c.index), 4321, para)) << c.index;
        EXPECT_EQ(para.*(c.field), 4321) << c.index;
        // Read-only registers (the detected source resolutions) are never written.
        const bool readOnly = c.field == &TQIV_para::Win4_Source_Freq;
        // The write value is taken back through the same index, so store and write must agree on
        // the field. A read-only register gives nullopt instead of 4321.
        EXPECT_EQ(QIVRegisterWriteValue(c.map, static_cast<std::uint8_t>(c.index), para),
                  readOnly ? std::nullopt : std::optional<std::uint16_t>(4321))
            << c.index;
    }
}

// Every field is carried by at most one index, and only the documented gaps are empty.
TEST(RegisterMaps, EachFieldHasOneIndex) {
    for (auto map : {QIVRegisterMap::kGeneration12, QIVRegisterMap::kGeneration3}) {
        // Pointers to members can be compared for equality but have no order, so the fields seen
        // so far sit in vectors and are searched, not kept in a sorted set.
        std::vector<std::uint16_t TQIV_para::*> words;
        std::vector<bool TQIV_para::*> flags;
        int count = 0;
        // Walks the whole range of a one-byte index; a null result is a gap in the map.
        for (int i = 0; i < 256; ++i) {
            const QIVRegister* r = FindQIVRegister(map, static_cast<std::uint8_t>(i));
            if (r == nullptr) continue;
            ++count;
            // The entry must carry the index it was found under, which guards against a table row
            // in the wrong place.
            EXPECT_EQ(r->index, i);
            if (r->word != nullptr) {
                EXPECT_EQ(std::find(words.begin(), words.end(), r->word), words.end()) << i;
                words.push_back(r->word);
            }
            if (r->flag != nullptr) {
                EXPECT_EQ(std::find(flags.begin(), flags.end(), r->flag), flags.end()) << i;
                flags.push_back(r->flag);
            }
        }
        // A register added to or removed from either map has to be matched here.
        EXPECT_EQ(count, map == QIVRegisterMap::kGeneration12 ? 139 : 137);
    }
}

TEST(RegisterMaps, UnknownIndexChangesNothingAndAppendsNothing) {
    // Gaps inside the generation 1 and 2 map, and indexes beyond its last tested one, 169.
    for (int index : {0, 4, 16, 48, 53, 170, 255}) {
        TQIV_para para;
        StoreQIVParaItemProto12(static_cast<std::uint8_t>(index), 999, para);
        // Equality with a default object covers all compared fields, so a value stored in the
        // wrong place would show too.
        EXPECT_EQ(para, TQIV_para()) << index;
        QIVBytes list;
        AppendQIVParaItemProto12(static_cast<std::uint8_t>(index), para, list);
        EXPECT_TRUE(list.empty()) << index;
    }
    TQIV_para para;
    StoreQIVParaItemProto3(5, 999, para);
    // 188 is one past the last generation 3 index checked above, 187.
    StoreQIVParaItemProto3(188, 999, para);
    EXPECT_EQ(para, TQIV_para());
}

TEST(RegisterMaps, FlagsStoreOnlyZeroOrOneAndWriteZeroOrOne) {
    TQIV_para para;
    // Storing 0 first gives a known state, so the ignored 2 can be seen to leave it alone.
    StoreQIVParaItemProto12(14, 0, para);
    EXPECT_FALSE(para.Out_Switch);
    StoreQIVParaItemProto12(14, 2, para);  // neither 0 nor 1: kept
    EXPECT_FALSE(para.Out_Switch);
    StoreQIVParaItemProto3(62, 1, para);
    EXPECT_TRUE(para.FastCut_Switch);
    QIVBytes list;
    AppendQIVParaItemProto3(62, para, list);
    AppendQIVParaItemProto12(89, para, list);
    // Each append adds index, low byte and high byte to the end of the same list, so two calls
    // leave six bytes.
    EXPECT_EQ(list, (QIVBytes{62, 1, 0, 89, 1, 0}));
}

TEST(RegisterMaps, GenerationThreeHotSpareIsShiftedByOne) {
    TQIV_para para;
    // The wire value is one less than the field, within a byte: 255 + 1 wraps to 0, and 2 becomes
    // 3.
    StoreQIVParaItemProto3(55, 255, para);
    EXPECT_EQ(para.Win1_HotSpare, 0);
    StoreQIVParaItemProto3(58, 2, para);
    EXPECT_EQ(para.Win4_HotSpare, 3);
    // In the other direction 0 - 1 wraps to 255, and 3 becomes 2. The high byte stays 0, so the
    // wrap does not reach the full 16 bits.
    para.Win2_HotSpare = 0;
    para.Win3_HotSpare = 3;
    QIVBytes list;
    AppendQIVParaItemProto3(56, para, list);
    AppendQIVParaItemProto3(57, para, list);
    EXPECT_EQ(list, (QIVBytes{56, 255, 0, 57, 2, 0}));
    // Generations 1 and 2 carry the hot spare as it is.
    StoreQIVParaItemProto12(57, 255, para);
    EXPECT_EQ(para.Win1_HotSpare, 255);
}

TEST(RegisterMaps, WriteOnlyReadOnlyLowByteAndSignedRegisters) {
    TQIV_para para;
    // Both values have a non-zero high byte, so a write of the low byte alone can be told from a
    // full one.
    para.Usermode = 0x0302;
    para.USBDisk = 0xABCD;
    para.VGA_X = -2;
    QIVBytes list;
    // The same index means different things in the two maps: 67 is VGA_X here and USBDisk in
    // generation 3.
    for (int index : {65, 72, 77, 67})
        AppendQIVParaItemProto12(static_cast<std::uint8_t>(index), para, list);
    for (int index : {54, 67, 64, 78})
        AppendQIVParaItemProto3(static_cast<std::uint8_t>(index), para, list);
    // Eight indexes give six triples, as 77 in the first map and 78 in the second append nothing.
    // -2 goes out as FE FF, while 0x0302 and 0xABCD are cut to 02 and CD.
    EXPECT_EQ(list, (QIVBytes{65, 1, 0, 72, 1, 0, 67, 0xFE, 0xFF, 54, 0x02, 0, 67, 0xCD, 0, 64, 1, 0}));

    StoreQIVParaItemProto12(72, 0, para);  // a one-shot command is not stored anywhere
    StoreQIVParaItemProto3(80, 50, para);  // read only: window 1's source rate
    EXPECT_EQ(para.Win1_Source_Freq, 50);
    // 0xFFF6 is read as a signed 16-bit number: 65526 - 65536 = -10.
    StoreQIVParaItemProto3(72, 0xFFF6, para);
    EXPECT_EQ(para.VGA_Y, -10);
    StoreQIVParaItemProto3(54, 0x0405, para);  // read whole, written as the low byte
    EXPECT_EQ(para.Usermode, 0x0405);
}

// A value as it arrives for a generation 0 index, and the field and content it must lead to.
struct Gen0Case {
    int index;
    std::uint16_t value;
    std::uint16_t TQIV_para::*field;
    std::uint16_t expected;
};

TEST(RegisterMaps, GenerationZeroReadBack) {
    // Generation 0 numbers its fields differently from the other maps: window 1's width is at 0,
    // and the colour temperatures run red, blue, green from 35 to 37.
    const Gen0Case cases[] = {
        {0, 800, &TQIV_para::Win1_W, 800},         {4, 7, &TQIV_para::ResoOut_Ord, 7},
        {8, 3, &TQIV_para::Dycontrast, 3},         {16, 75, &TQIV_para::ResoOut_Freq, 75},
        {18, 1, &TQIV_para::Win2_Type, 1},         {27, 480, &TQIV_para::Cut_H, 480},
        {35, 90, &TQIV_para::ColorTemp_R, 90},     {36, 91, &TQIV_para::ColorTemp_B, 91},
        {37, 92, &TQIV_para::ColorTemp_G, 92},     {38, 2, &TQIV_para::ColorTemp_Type, 2},
        {41, 50, &TQIV_para::LED_Freq, 50},        {44, 1, &TQIV_para::Switch_Effect, 1},
        {52, 1, &TQIV_para::Language, 1},          {60, 30, &TQIV_para::Win2_Source_Freq, 30},
        {61, 4, &TQIV_para::ResoIn_DVI_Ord, 4},    {64, 59, &TQIV_para::DVI1_EDID_Freq, 59},
        {68, 61, &TQIV_para::HDMI1_EDID_Freq, 61},
    };
    for (const auto& c : cases) {
        TQIV_para para;
        StoreQIVParaItemProto0(static_cast<std::uint8_t>(c.index), c.value, para);
        EXPECT_EQ(para.*(c.field), c.expected) << c.index;
    }
    TQIV_para para;
    // One register carries both sources: the high byte 2 is window 1's and the low byte 5 is
    // window 2's.
    StoreQIVParaItemProto0(53, 0x0205, para);
    EXPECT_EQ(para.Win1_Source, 2);
    EXPECT_EQ(para.Win2_Source, 5);
    // The selection is inverted: 0 selects 1, and 1 selects 0. With 7 it is 0 as well.
    StoreQIVParaItemProto0(54, 0, para);
    EXPECT_EQ(para.Select_Window, 1);
    StoreQIVParaItemProto0(54, 1, para);
    EXPECT_EQ(para.Select_Window, 0);
    StoreQIVParaItemProto0(54, 7, para);
    EXPECT_EQ(para.Select_Window, 0);
    StoreQIVParaItemProto0(13, 5, para);  // any non-zero is on
    EXPECT_TRUE(para.Out_Switch);
    StoreQIVParaItemProto0(29, 5, para);  // only 1 is on
    EXPECT_FALSE(para.Audio_Status);
    // 2 turns this flag on, unlike the one at 29, which needs exactly 1.
    StoreQIVParaItemProto0(17, 2, para);
    EXPECT_TRUE(para.ResoOut_Mode);
    StoreQIVParaItemProto0(46, 0xFFFF, para);
    EXPECT_EQ(para.VGA_X, -1);
    // para already holds values from the steps above, so the unknown indexes are checked against a
    // copy and not against a default object.
    TQIV_para before;
    before.Assign(para);
    for (int index : {9, 10, 11, 12, 28, 45, 48, 51, 69, 200}) {
        StoreQIVParaItemProto0(static_cast<std::uint8_t>(index), 77, para);
    }
    EXPECT_EQ(para, before);
}

TEST(RegisterMaps, EdidAndCropReadBacks) {
    TQIV_para para;
    // These four indexes lie between 4 and 21; their neighbours 3 and 22 are tried below and must
    // change nothing.
    StoreQIVEdidItem(4, 1280, para);
    StoreQIVEdidItem(12, 50, para);
    StoreQIVEdidItem(16, 1366, para);
    StoreQIVEdidItem(21, 30, para);
    TQIV_para before;
    before.Assign(para);
    StoreQIVEdidItem(3, 1, para);
    StoreQIVEdidItem(22, 1, para);
    EXPECT_EQ(para, before);
    EXPECT_EQ(para.DP1_EDID_W, 1280);
    EXPECT_EQ(para.HDMI1_EDID_Freq, 50);
    EXPECT_EQ(para.DVI1_EDID_W, 1366);
    EXPECT_EQ(para.DVI2_EDID_Freq, 30);

    // The record lists source, width, height, X and Y, so the size comes before the position.
    // Source 3 is HDMI2.
    StoreQIVCropItem({3, 100, 200, 10, 20}, para);
    EXPECT_EQ(para.HDMI2_Cut_W, 100);
    EXPECT_EQ(para.HDMI2_Cut_H, 200);
    EXPECT_EQ(para.HDMI2_Cut_X, 10);
    EXPECT_EQ(para.HDMI2_Cut_Y, 20);
    TQIV_para beforeCrop;
    beforeCrop.Assign(para);
    // 7 names no known source, so the whole record is dropped.
    StoreQIVCropItem({7, 1, 1, 1, 1}, para);
    EXPECT_EQ(para, beforeCrop);
}

TEST(RegisterMaps, StoreItemsFollowsTheGeneration) {
    // One list goes to four generations: 14 is the output switch in generations 1 and 2 but the
    // sharpness in 3. Generation 4 has no map, so nothing is stored.
    const std::vector<QIVParamPair> pairs{{6, 77}, {14, 1}};
    TQIV_para g12, g3, g0, other;
    StoreQIVParaItems(1, pairs, g12);
    StoreQIVParaItems(3, pairs, g3);
    StoreQIVParaItems(0, pairs, g0);
    StoreQIVParaItems(4, pairs, other);
    EXPECT_EQ(g12.Brightness, 77);
    EXPECT_EQ(g3.Brightness, 77);
    EXPECT_EQ(g3.Sharpness, 1);
    EXPECT_EQ(g0.Contrast, 77);  // generation 0: 6 is the contrast
    EXPECT_EQ(other, TQIV_para());
}

}  // namespace
}  // namespace kav::vp
