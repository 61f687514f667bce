/*
 * Checks the two forms of BackgroundFileInfo, one taking an element's background and one a program
 * page, which both give the layer's sbkbmpfileinfo. Each test fills the source fields, converts
 * once and compares the result field by field. No device is needed, as only settings are compared.
 */
#include <gtest/gtest.h>

#include "player/controllers/contract/element_background_info.h"
#include "player/model/core/element_background.h"
#include "player/model/core/play_page.h"

namespace kav::controllers {
namespace {

// Every field of the element's background lands in its own field of the layer's settings: distinct
// values show a field taken from the wrong place.
TEST(ElementBackgroundInfo, EveryFieldReachesItsLayerSetting) {
    kav::model::ElementBackground b;
    // The gradient mode is set together with a plain colour and a picture name, and all of them
    // must come through: the conversion copies the settings whatever the mode.
    b.FBkShowMode = kav::model::kBackgroundGradient;
    b.FBkColor = 0x000011;
    b.FBKgradientstyle = 7;
    // The gradient colours differ in their low byte, so a swap of C and D, for example, gives D4
    // where C3 is expected.
    b.FBKgradientA = 0x0000A1;
    b.FBKgradientB = 0x0000B2;
    b.FBKgradientC = 0x0000C3;
    b.FBKgradientD = 0x0000D4;
    b.FBKgradientE = 0x0000E5;
    b.FBKgradientF = 0x0000F6;
    b.FBKgradientG = 0x000017;
    b.FBkPicName = "/pictures/back.png";
    b.FBkPicShowMode = 2;
    b.FBKlomaraA = 12;
    b.FBKlomaraB = 34;

    const kav::layers::sbkbmpfileinfo info = BackgroundFileInfo(b);
    EXPECT_EQ(info.bkmode, kav::model::kBackgroundGradient);
    EXPECT_EQ(info.bkcolor, 0x000011u);
    EXPECT_EQ(info.bkgradient_index, 7);
    EXPECT_EQ(info.bkgradient_colora, 0x0000A1u);
    EXPECT_EQ(info.bkgradient_colorb, 0x0000B2u);
    EXPECT_EQ(info.bkgradient_colorc, 0x0000C3u);
    EXPECT_EQ(info.bkgradient_colord, 0x0000D4u);
    EXPECT_EQ(info.bkgradient_colore, 0x0000E5u);
    EXPECT_EQ(info.bkgradient_colorf, 0x0000F6u);
    EXPECT_EQ(info.bkgradient_colorg, 0x000017u);
    EXPECT_EQ(info.bkfile_name, QString("/pictures/back.png"));
    EXPECT_EQ(info.bkfile_style, 2);
    EXPECT_EQ(info.bkmode_custom_index_a, 12);
    EXPECT_EQ(info.bkmode_custom_index_b, 34);
}

// The same for the background of a program page, from the page's own fields.
TEST(ElementBackgroundInfo, EveryProgramBackgroundFieldReachesItsLayerSetting) {
    // The page names its fields differently from the element: here FBackColor_single becomes
    // bkcolor and FPicShowMode becomes bkfile_style.
    kav::model::TPlayD3DBillList p("page", kav::model::kNormalProgram);
    p.FBackMode = kav::model::kBackgroundPicture;
    p.FBackColor_single = 0x000022;
    p.FBackGradientstyle = 9;
    p.FBackColor_a = 0x0000A1;
    p.FBackColor_b = 0x0000B2;
    p.FBackColor_c = 0x0000C3;
    p.FBackColor_d = 0x0000D4;
    p.FBackColor_e = 0x0000E5;
    p.FBackColor_f = 0x0000F6;
    p.FBackColor_g = 0x000017;
    p.FBackPicFileName = "/pictures/page.png";
    p.FPicShowMode = 3;
    // A swap of the two indexes would give 78 where 56 is expected. Both also differ from the 12
    // and 34 of the element test, as do the mode, the gradient style and the picture style.
    p.FBackcustom_indexA = 56;
    p.FBackcustom_indexB = 78;

    const kav::layers::sbkbmpfileinfo info = BackgroundFileInfo(p);
    EXPECT_EQ(info.bkmode, kav::model::kBackgroundPicture);
    EXPECT_EQ(info.bkcolor, 0x000022u);
    EXPECT_EQ(info.bkgradient_index, 9);
    EXPECT_EQ(info.bkgradient_colora, 0x0000A1u);
    EXPECT_EQ(info.bkgradient_colorb, 0x0000B2u);
    EXPECT_EQ(info.bkgradient_colorc, 0x0000C3u);
    EXPECT_EQ(info.bkgradient_colord, 0x0000D4u);
    EXPECT_EQ(info.bkgradient_colore, 0x0000E5u);
    EXPECT_EQ(info.bkgradient_colorf, 0x0000F6u);
    EXPECT_EQ(info.bkgradient_colorg, 0x000017u);
    EXPECT_EQ(info.bkfile_name, QString("/pictures/page.png"));
    EXPECT_EQ(info.bkfile_style, 3);
    EXPECT_EQ(info.bkmode_custom_index_a, 56);
    EXPECT_EQ(info.bkmode_custom_index_b, 78);
}

}  // namespace
}  // namespace kav::controllers
