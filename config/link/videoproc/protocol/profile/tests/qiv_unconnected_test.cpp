/*
 * Checks the profile used when no known model is connected, first as UnconnectedQIVProfile builds
 * it and then as ApplyQIVCatalogProfile leaves it after a failed model lookup. The second test
 * applies a known model to the same profile object beforehand, so that any field the fallback does
 * not overwrite would show up.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/protocol/profile/qiv_profile.h"
#include "config/link/videoproc/protocol/profile/qiv_unconnected.h"

namespace kav::vp {
namespace {

TEST(QIVUnconnectedTest, UnconnectedProfileHasTheGeneralDefaults) {
    tag_QIVRange p = UnconnectedQIVProfile();
    EXPECT_EQ(p.QIV_Name, "Unconnected");
    EXPECT_FALSE(p.QIV_Connected);
    EXPECT_EQ(p.QIV_Type, 0);
    EXPECT_EQ(p.QIV_Protocol, 1);
    EXPECT_EQ(p.Range_WinCount, 2);
    EXPECT_EQ(p.Range_LED_OutCount, 1);
    EXPECT_TRUE(p.Enable_Language && p.Enable_SwitchEffect && p.Enable_IPConfig && p.Enable_VGASource &&
                p.Enable_CVSource);
    EXPECT_FALSE(p.Enable_LOGO || p.Enable_Schedule || p.Enable_Txc1 || p.Range_LEDWEnable);
    // The names and both masks match a kind 1 source list with codes 0 to 6. VGA at position 6 is
    // in the cut mask but not in the EDID mask.
    EXPECT_EQ(p.Source_NameArray,
              (std::vector<std::string>{"DP1", "DP2", "HDMI1", "HDMI2", "DVI1", "DVI2", "VGA"}));
    EXPECT_EQ(p.Source_ArrayCount, 7);
    EXPECT_EQ(p.Range_EDID_Source, 0b0111111);
    EXPECT_EQ(p.Range_Cut_Source, 0b1111111);
    EXPECT_EQ(p.Range_Win4_X_Max, 3720);
    EXPECT_EQ(p.Range_Cut_Y_Max, 1852);
    EXPECT_EQ(p.Range_LED_W_Min, 1024);
    EXPECT_EQ(p.Range_LED_H_Min, 768);
    EXPECT_EQ(p.Range_LED_H_Increment, 1);
    EXPECT_EQ(p.Range_ResolutionFull, 162);
    // The splicing limits copy the LED limits.
    EXPECT_EQ(p.Splic_Out_W_Min, 1024);
    EXPECT_EQ(p.Splic_LED_H_Max, 1920);
    EXPECT_EQ(p.Splic_LED_Area_Max, 2420000);
    EXPECT_EQ(p.Splic_Out_ResoFull, 162);
    EXPECT_EQ(p.Splic_WinCount, 2);
    EXPECT_EQ(p.Splic_Out_W_Increment, 1);
    ASSERT_EQ(p.Range_EDID.size(), 1u);
    EXPECT_EQ(p.Range_EDID[0], DefaultQIVEdidGroup());
    EXPECT_EQ(p.Mode_Firmware_Signal, 0x98000u);
    EXPECT_EQ(p.Range_Win1_Rotation, 0);  // rotations stay cleared
}

TEST(QIVUnconnectedTest, UnknownModelLeavesNothingOfTheLastProfile) {
    const pugi::xml_node list = QIVListCatalog().list;
    tag_QIVRange p;
    ASSERT_TRUE(ApplyQIVCatalogProfile(list, 21330, 0, p).found);  // QIV-P6: sending card, logo, modes
    // Without a filled array here, the later check that it is empty would prove nothing.
    ASSERT_FALSE(p.TXC_Type_Array.empty());

    TQIVProfileApplication result = ApplyQIVCatalogProfile(list, 1234, 0xFF, p);
    EXPECT_FALSE(result.found);
    // A failed lookup still returns usable units: both lengths are 512 and the splicing maxima are
    // value-initialised.
    EXPECT_EQ(result.packageDataLen, 512);
    EXPECT_EQ(result.sendUnitLen, 512);
    EXPECT_EQ(result.splicingMaxima, TQIVSplicingMaxima{});
    EXPECT_TRUE(p.TXC_Type_Array.empty());
    // The logo width is not part of the general defaults, so zero shows that the whole profile was
    // replaced, not just the default fields.
    EXPECT_EQ(p.LOGO_Image_W, 0u);
    EXPECT_EQ(p.QIV_Name, "Unconnected");
    EXPECT_EQ(p.Source_ArrayCount, 7);
}

}  // namespace
}  // namespace kav::vp
