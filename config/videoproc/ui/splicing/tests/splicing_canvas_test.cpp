/*
 * Checks the path from a device profile and record to the canvas: ComputeSplicingLayout settles
 * the screen size and output rectangles in the record, then RebuildCanvasForSplicing turns them
 * into the canvas's input description. Other cases fill that description directly for a model
 * without splicing, and feed one profile to both the splicing layout and the image pages.
 */
#include "config/videoproc/ui/splicing/splicing_canvas.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/profile/qiv_unconnected.h"
#include "config/videoproc/ui/canvas/image_page_profile.h"
#include "config/videoproc/ui/canvas/tests/canvas_fakes.h"
#include "config/videoproc/ui/splicing/splicing_layout.h"

namespace kav::vp {
namespace {

// The maxima are wide enough for the sizes of the splicing case to pass uncut. The minima of 1024
// x 768 are what a zero screen size falls back to.
TSplicingProfile Profile(uint16_t protocol) {
    TSplicingProfile p;
    p.QIV_Protocol = protocol;
    p.Range_LED_W_Min = 1024;
    p.Range_LED_H_Min = 768;
    p.Range_LED_W_Max = 8000;
    p.Range_LED_H_Max = 4000;
    p.Range_LED_OutCount = 2;
    p.Range_LED_Freq = 60;
    p.Range_LED_HTotal = 56;
    p.Range_LED_VTotal = 16;
    p.Splic_Out_ResoFull = 600;
    p.Splic_LED_Area_Max = 100000000;
    p.Splic_LED_W_Max = 8000;
    p.Splic_LED_H_Max = 4000;
    p.Splic_Out_W_Min = 120;
    p.Splic_Out_H_Min = 68;
    p.Splic_Out_W_Max = 4000;
    p.Splic_Out_H_Max = 4000;
    p.Range_Win_W_Min = {120, 0, 0, 0};
    p.Range_Win_H_Min = {68, 0, 0, 0};
    return p;
}

TEST(SplicingCanvasTest, UnequalSplicingDrawsTheRecordsOutputs) {
    testing::FakePicture picture;
    tinputinfo input;
    input.basicwidth = 1920;
    input.basicheight = 1080;
    TImgSizeMove canvas(input, picture, nullptr);
    // An area is placed beforehand so that the empty list expected after the rebuild shows that
    // the rebuild removes areas.
    canvas.addarea(0, 0, 0, 100, 100, 0, "", true, 0);

    TSplicingProfile p = Profile(2);
    cfg::TQIV_para rec;
    rec.DeviceMode = 3;
    rec.Splic_Status = 1;
    rec.Out1_X = 0, rec.Out1_Y = 0, rec.Out1_W = 1000, rec.Out1_H = 900;
    rec.Out2_X = 1000, rec.Out2_Y = 0, rec.Out2_W = 2000, rec.Out2_H = 900;
    ComputeSplicingLayout(rec, p, {});
    const int32_t scale = RebuildCanvasForSplicing(canvas, input, rec, p);
    EXPECT_EQ(scale, canvas.Scale());
    EXPECT_TRUE(canvas.Areas().empty());
    EXPECT_EQ(canvas.Input().basicwidth, 3000);
    EXPECT_EQ(canvas.Input().manualrect, 1);
    // A canvas rectangle holds edges, not sizes: output 2 starts at 1000 and is 2000 wide, so its
    // right edge is 3000.
    EXPECT_EQ(canvas.Input().inputrect[1], (TCanvasRect{1000, 0, 3000, 900}));
    EXPECT_EQ(canvas.Input().areaminw, 120);

    // Equal splicing: the canvas divides the screen itself.
    rec.Splic_Status = 0;
    // Only the width is set anew; the height of 900 is still in the record from the unequal
    // layout. Two equal outputs of 4000 pixels meet at 2000.
    rec.LED_W = 4000;
    ComputeSplicingLayout(rec, p, {});
    RebuildCanvasForSplicing(canvas, input, rec, p);
    EXPECT_EQ(canvas.Input().inputrect[1], (TCanvasRect{2000, 0, 4000, 900}));
}

TEST(SplicingCanvasTest, ModelsWithoutSplicingLoseTheirModeAndZeroSizesTakeTheMinimum) {
    tinputinfo input;
    cfg::TQIV_para rec;
    rec.DeviceMode = 2;
    rec.Splic_Status = 1;
    rec.LED_W = 0;
    // Under protocol 0 the call also writes to the record, clearing mode 2 and status 1, so the
    // record cannot be passed as a constant.
    FillCanvasInputInfo(input, rec, Profile(0));
    EXPECT_EQ(rec.DeviceMode, 0);
    EXPECT_EQ(rec.Splic_Status, 0);
    EXPECT_EQ(input.inputmode, 0);
    EXPECT_EQ(input.basicwidth, 1024);
    EXPECT_EQ(input.backminh, 768);
}

}  // namespace
}  // namespace kav::vp

namespace kav::vp {
namespace {

TEST(SplicingCanvasTest, TheConnectedModelsProfileFeedsTheLayoutAndTheImagePages) {
    const tag_QIVRange range = UnconnectedQIVProfile();
    const TSplicingProfile p = SplicingProfileOf(range);
    EXPECT_EQ(p.Range_LED_W_Max, 3840);
    EXPECT_EQ(p.Range_LED_OutCount, 1);
    EXPECT_EQ(p.Splic_Out_ResoFull, 162);
    EXPECT_EQ(p.Range_Win_W_Min[3], 120);

    const TImagePageContext ctx = ImagePageContextOf(range, {});
    EXPECT_EQ(ctx.protocol, 1);
    EXPECT_TRUE(ctx.isWindowOpen(0x0800));
    EXPECT_FALSE(ctx.isWindowOpen(1));
    EXPECT_EQ(ImageSourceButton(1, 6, ctx), 6);
    EXPECT_EQ(ctx.findNthEnabledSource(5, ctx.edidSourceMask)->code, 5);
    EXPECT_FALSE(ctx.findNthEnabledSource(6, ctx.edidSourceMask).has_value());  // VGA has no EDID
}

}  // namespace
}  // namespace kav::vp
