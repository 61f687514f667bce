/*
 * Checks how a settings record becomes what the image pages show: areas on the canvas, pressed
 * buttons, crop limits and EDID values. Context builds a small model whose callbacks replace the
 * lookups that the code under test asks for, and the fixture adds a canvas on a fake picture for
 * DrawImageArea. The page tests need no canvas, as their functions return values or fill a state
 * passed in. The protocol number in the context decides which fields of the record count, so
 * similar records are tried under different protocols.
 */
#include "config/videoproc/ui/canvas/image_windows.h"

#include <gtest/gtest.h>

#include "config/videoproc/ui/canvas/tests/canvas_fakes.h"

namespace kav::vp {
namespace {

// A model with the seven sources DP1 .. VGA in list order.
TImagePageContext Context(uint16_t protocol) {
    // In this model a source's code equals its slot, which lets the tests use the same number for
    // the code, the mask bit and the place in the name list.
    TImagePageContext ctx;
    ctx.protocol = protocol;
    ctx.winSourceMask = {0x7F, 0x7F, 0x7F, 0x7F};
    ctx.cutSourceMask = 0x7F;
    ctx.edidSourceMask = 0x3F;
    ctx.cutWMin = 64;
    ctx.cutHMin = 48;
    ctx.cutWMax = 3840;
    ctx.cutHMax = 2160;
    ctx.sourceNames = {"DP1", "DP2", "HDMI1", "HDMI2", "DVI1", "DVI2", "VGA"};
    // On protocol 0 the whole word must be 1; on protocols 1 to 3 bit 0x0800 opens the image
    // whatever the other bits say; on a higher protocol no image is open.
    ctx.isWindowOpen = [protocol](uint16_t word) {
        return protocol == 0 ? word == 1 : (protocol <= 3 && (word & 0x0800) != 0);
    };
    // The result has two positions: the rank among the enabled sources and the slot among the
    // seven. With mask 0b0010100, code 4 has rank 1 and slot 4. A code whose bit is off is not
    // found.
    ctx.findSourceSlot = [](uint16_t code, uint32_t mask) -> std::optional<TSourceSlot> {
        int32_t rank = 0;
        for (int32_t slot = 0; slot < 7; ++slot) {
            if (((mask >> slot) & 1u) == 0) continue;
            if (slot == code) return TSourceSlot{rank, slot};
            ++rank;
        }
        return std::nullopt;
    };
    // The inverse lookup. n is counted down only at enabled slots, because the mask test comes
    // first and stops the condition: with mask 0b0010100 and n = 1 it passes slot 2 and returns
    // slot 4.
    ctx.findNthEnabledSource = [](int32_t n, uint32_t mask) -> std::optional<TNthSource> {
        for (int32_t slot = 0; slot < 7; ++slot)
            if (((mask >> slot) & 1u) != 0 && n-- == 0) return TNthSource{uint16_t(slot), slot};
        return std::nullopt;
    };
    // The caption repeats its arguments, so a test can read from an area's text which source and
    // hot spare were handed over.
    ctx.buildImageCaption = [](int32_t image, uint16_t source, const cfg::TQIV_para&, uint16_t hotSpare) {
        return "image " + std::to_string(image) + " source " + std::to_string(source) + " spare " +
               std::to_string(hotSpare);
    };
    return ctx;
}

class ImageWindowsTest : public ::testing::Test {
  protected:
    // Declared before the canvas, which is built with a reference to it; members are built in this
    // order and destroyed in reverse.
    testing::FakePicture picture;
    tinputinfo Input() {
        tinputinfo in;
        in.basicwidth = 3840;
        in.basicheight = 2160;
        in.outcount = 1;
        in.areaminw = 64;
        in.areaminh = 48;
        return in;
    }
    TImgSizeMove canvas{Input(), picture, nullptr};

    // Looked up again after drawing, since DrawImageArea can add or remove areas; null means the
    // image has no area.
    const areainputrect* Area(int32_t id) const {
        for (const areainputrect& a : canvas.Areas())
            if (a.id == id) return &a;
        return nullptr;
    }
};

TEST_F(ImageWindowsTest, OpenImagesOfProtocolsOneToThreeBecomeAreas) {
    cfg::TQIV_para rec;
    rec.Win1_Type = 0x0800;
    rec.Win3_Type = 0x0800 | 0x0100 | 2;  // open, no signal, vertical mirror
    rec.Win3_Source = 4;
    rec.Win3_HotSpare = 3;
    rec.Win3_X = 100;
    rec.Win3_Y = 200;
    rec.Win3_W = 640;
    rec.Win3_H = 480;
    const TImagePageContext ctx = Context(2);
    // Images are numbered from 1 here while area ids start at 0, so image 3 is found as area 2.
    for (int32_t image = 1; image <= 4; ++image)
        DrawImageArea(canvas, image, rec, ctx);
    ASSERT_EQ(canvas.Areas().size(), 2u);
    const areainputrect* three = Area(2);
    ASSERT_NE(three, nullptr);
    // The record holds position and size, the area holds corners: 100 + 640 = 740 and 200 + 480 =
    // 680.
    EXPECT_EQ(three->originalrect, (TCanvasRect{100, 200, 740, 680}));
    EXPECT_EQ(three->mirrormode, 2);
    EXPECT_FALSE(three->singalvisible);
    EXPECT_EQ(three->backcolor, Rgb(0x1A, 0xA9, 0x1C));
    EXPECT_EQ(three->msg, "image 2 source 4 spare 3");
    EXPECT_EQ(Area(0)->backcolor, Rgb(0x2D, 0x7B, 0xB8));
    EXPECT_TRUE(Area(0)->singalvisible);

    // Image 3 closed: its area goes. Image 1 with no width: nothing added, nothing removed.
    rec.Win3_Type = 0x0100;
    // The left edge is changed along with the width so that the check below can tell an untouched
    // area, still at 0, from one that was redrawn at 500.
    rec.Win1_W = 0;
    rec.Win1_X = 500;
    DrawImageArea(canvas, 3, rec, ctx);
    DrawImageArea(canvas, 1, rec, ctx);
    EXPECT_EQ(Area(2), nullptr);
    ASSERT_NE(Area(0), nullptr);
    EXPECT_EQ(Area(0)->originalrect.left, 0);
}

TEST_F(ImageWindowsTest, ProtocolZeroOverlayShowsOnlyImageOne) {
    cfg::TQIV_para rec;
    rec.Win1_Type = 1;
    rec.Win2_Type = 1;
    rec.Win1_Source = 2;
    rec.Win2_Source = 3;
    rec.Out_Switch = false;
    const TImagePageContext ctx = Context(0);
    DrawImageArea(canvas, 1, rec, ctx);
    DrawImageArea(canvas, 2, rec, ctx);
    ASSERT_EQ(canvas.Areas().size(), 2u);  // no overlay: both images
    EXPECT_EQ(Area(1)->msg, "image 1 source 3 spare 0");
    // With the overlay on, image 2 loses its own area and its source goes into image 1's caption
    // in the place of the hot spare, which was 0 before.
    rec.Graphic_Switch = 1;
    DrawImageArea(canvas, 1, rec, ctx);
    DrawImageArea(canvas, 2, rec, ctx);
    ASSERT_EQ(canvas.Areas().size(), 1u);
    EXPECT_EQ(Area(0)->msg, "image 0 source 2 spare 3");
    EXPECT_FALSE(Area(0)->singalvisible);  // the output switch is the signal on protocol 0
    // The word is 1, but on protocol 0 it only says that the image is open and is not read as a
    // mirror mode.
    EXPECT_EQ(Area(0)->mirrormode, 0);
}

TEST_F(ImageWindowsTest, ImagesThreeAndFourOfProtocolZeroAndUnknownProtocolsAreLeftAlone) {
    // An area placed by hand under image 3's id: closing that image would remove it on protocols 1
    // to 3, so its survival shows that the call did nothing.
    canvas.addarea(2, 0, 0, 100, 100, 0, "kept", true, 0);
    cfg::TQIV_para rec;
    rec.Win3_Type = 0;  // closed
    DrawImageArea(canvas, 3, rec, Context(0));
    DrawImageArea(canvas, 3, rec, Context(4));
    rec.Win1_Type = 0x0800;
    DrawImageArea(canvas, 1, rec, Context(4));
    ASSERT_EQ(canvas.Areas().size(), 1u);
    EXPECT_EQ(canvas.Areas()[0].msg, "kept");
}

TEST(ImagePageTest, SourceAndRotationButtons) {
    TImagePageContext ctx = Context(1);
    // Buttons are numbered by rank among the sources enabled for the image. Bits 2 and 4 are set,
    // so code 4 is button 1 for image 2, while image 1, with the full mask, has it at 4.
    ctx.winSourceMask[1] = 0b0010100;  // image 2: HDMI1 and DVI1 only
    EXPECT_EQ(ImageSourceButton(1, 4, ctx), 4);
    EXPECT_EQ(ImageSourceButton(2, 4, ctx), 1);
    EXPECT_EQ(ImageSourceButton(2, 2, ctx), 0);
    EXPECT_EQ(ImageSourceButton(2, 0, ctx), std::nullopt);  // not enabled for the image
    struct Case {
        uint16_t word;
        std::optional<int32_t> button;
    };
    // The open bit 0x0800 and the no-signal bit 0x0100 do not affect the button: 0x0901 gives 1. A
    // low part of 4 is beyond the four buttons and gives none.
    for (const Case& c :
         {Case{0x0800, 0}, Case{0x0901, 1}, Case{0x0002, 2}, Case{0x0803, 3}, Case{0x0804, {}}})
        EXPECT_EQ(ImageRotationButton(c.word), c.button) << c.word;
}

TEST(ImagePageTest, CropPageFollowsTheSelectedImageOnProtocolsOneAndTwo) {
    const TImagePageContext ctx = Context(1);
    cfg::TQIV_para rec;
    rec.Select_Window = 1;
    rec.Win2_Source = 2;
    rec.Win2_Source_W = 1920;
    rec.Win2_Source_H = 1080;
    rec.Cut_Switch = 1u << 2;
    TCropPageState state;
    // The same record serves as the shown one and the one read back, and the source is taken from
    // the selected image, image 2.
    TCropPageView view = PrepareCropPage(rec, rec, state, ctx);
    EXPECT_EQ(view.pressedImage, 1);
    EXPECT_EQ(view.sourceName, "HDMI1");
    EXPECT_TRUE(state.m_Cut_Enable);
    EXPECT_EQ(view.cropStatus, true);
    // The order is width, height, x, y. The position limits leave room for the smallest crop: 1920
    // - 64 = 1856 and 1080 - 48 = 1032.
    EXPECT_EQ(view.editMaxima, (std::array<int32_t, 4>{1920, 1080, 1856, 1032}));
    // No source size reported: the limits fall back to 1024 x 768.
    rec.Win2_Source_W = 0;
    rec.Win2_Source_H = 0;
    rec.Cut_Switch = 0;
    view = PrepareCropPage(rec, rec, state, ctx);
    EXPECT_EQ(state.m_Cut_W_Max, 1024u);
    EXPECT_EQ(state.m_Cut_H_Max, 768u);
    // A status of false means that cropping is possible but off; an empty status, as in the next
    // step, means there is nothing to show.
    EXPECT_EQ(view.cropStatus, false);
    // A source that cannot be cropped disables the crop and shows nothing more.
    TImagePageContext noCrop = ctx;
    // Only slots 0 and 1 may be cropped now, and the image's source is slot 2.
    noCrop.cutSourceMask = 0b0000011;
    view = PrepareCropPage(rec, rec, state, noCrop);
    EXPECT_FALSE(state.m_Cut_Enable);
    EXPECT_FALSE(view.cropStatus.has_value());
    EXPECT_FALSE(view.editMaxima.has_value());
}

TEST(ImagePageTest, CropLimitsOfProtocolThreeComeFromTheReadBackRecord) {
    const TImagePageContext ctx = Context(3);
    cfg::TQIV_para shown;
    cfg::TQIV_para device;
    device.Win1_Type = 0x0800;
    device.Win1_Source = 4;
    device.Win2_Type = 0;  // closed, though its source matches
    device.Win2_Source = 5;
    device.Win2_Source_W = 800;
    device.Win3_Type = 0x0800;
    device.Win3_Source = 5;
    device.Win3_Source_W = 1280;
    device.Win3_Source_H = 720;
    TCropPageState state;
    state.m_Select_Source = 5;
    // On protocol 3 the limits belong to the source chosen on the page and are looked up among the
    // open images of the second record. Image 2 shows source 5 but is closed, so image 3 supplies
    // 1280 x 720.
    PrepareCropPage(shown, device, state, ctx);
    EXPECT_EQ(state.m_Cut_W_Max, 1280u);
    EXPECT_EQ(state.m_Cut_H_Max, 720u);
    EXPECT_EQ(state.m_Select_Source, 5);  // the page's own choice stays
    state.m_Select_Source = 6;
    PrepareCropPage(shown, device, state, ctx);
    // No open image shows source 6, so the limit is the context's maximum and not the 1024 that
    // protocol 1 uses for a missing size.
    EXPECT_EQ(state.m_Cut_W_Max, 3840u);
    shown.DVI2_Cut_W = 11;
    shown.Cut_W = 22;
    // Protocol 3 has crop values per source, here DVI2 for source 5, while protocol 2 shares one
    // set, so the same source gives 11 and 22.
    EXPECT_EQ(CropValues(shown, 5, 3)->w, 11);
    EXPECT_EQ(CropValues(shown, 5, 2)->w, 22);
    EXPECT_FALSE(CropValues(shown, 9, 3).has_value());
    EXPECT_FALSE(CropValues(shown, 0, 4).has_value());
}

TEST(ImagePageTest, CropClampsKeepTheCropInsideTheSource) {
    const TCropBounds b{1920, 1080, 64, 48, 0, 0};
    struct Case {
        const char* name;
        void (*clamp)(TCropEdits&, const TCropBounds&);
        TCropEdits in;
        int32_t w, x, h, y;
    };
    // The edits are width, height, x, y, followed by the lowest and highest x and y. A size edit
    // wins over the position: width 100 at x = 1900 moves x back to 1920 - 100 = 1820. A position
    // edit wins over the size: x = 1000 cuts the width to 1920 - 1000 = 920, and x = 1900 is first
    // lowered to 1856, which leaves the minimum of 64.
    const Case cases[] = {
        {"width too large", ClampCropWidth, {2000, 100, 300, 10, 0, 1856, 0, 1032}, 1920, 0, 100, 10},
        {"width below minimum", ClampCropWidth, {10, 100, 0, 0, 0, 1856, 0, 1032}, 64, 0, 100, 0},
        {"width pushes x back", ClampCropWidth, {100, 100, 1900, 0, 0, 1856, 0, 1032}, 100, 1820, 100, 0},
        {"x too far", ClampCropX, {500, 100, 1900, 0, 0, 1856, 0, 1032}, 64, 1856, 100, 0},
        {"x shrinks width", ClampCropX, {1000, 100, 1000, 0, 0, 1856, 0, 1032}, 920, 1000, 100, 0},
        {"height too large", ClampCropHeight, {100, 1200, 0, 50, 0, 1856, 0, 1032}, 100, 0, 1080, 0},
        {"y shrinks height", ClampCropY, {100, 600, 0, 700, 0, 1856, 0, 1032}, 100, 0, 380, 700},
    };
    for (const Case& c : cases) {
        TCropEdits e = c.in;
        c.clamp(e, b);
        EXPECT_EQ(e.w, c.w) << c.name;
        EXPECT_EQ(e.x, c.x) << c.name;
        EXPECT_EQ(e.h, c.h) << c.name;
        EXPECT_EQ(e.y, c.y) << c.name;
        // Whatever was clamped, the far edges must not pass the source's size.
        EXPECT_LE(e.x + e.w, 1920) << c.name;
        EXPECT_LE(e.y + e.h, 1080) << c.name;
    }
}

TEST(ImagePageTest, EdidFixedAndUserModes) {
    cfg::TQIV_para rec;
    rec.HDMI2_EDID_W = 3840;
    TImagePageContext ctx = Context(3);
    ctx.edidSourceMask = 0b0011000;  // HDMI2, DVI1
    // The index counts enabled sources, so 0 is HDMI2 in slot 3 and 2 is past the end. Protocol 0
    // has no values even though its context enables sources.
    EXPECT_EQ(EdidAllValues(rec, 0, ctx)->w, 3840);
    EXPECT_FALSE(EdidAllValues(rec, 2, ctx).has_value());
    EXPECT_FALSE(EdidAllValues(rec, 0, Context(0)).has_value());

    struct Fixed {
        uint16_t m, u;
        std::optional<TFixedModeGroup> group;
        int32_t pressed;
    };
    // In the rows with a visible button its number is the low byte of u less 9: 10 gives 1, 12
    // gives 3, and 0x0109 gives 0. A u of 3 lies below that range and selects the hidden button,
    // so the group is still known but no visible button is pressed.
    const Fixed fixed[] = {{3, 10, TFixedModeGroup::Horizontal, 1},
                           {3, 3, TFixedModeGroup::Horizontal, kHiddenFixedModeButton},
                           {4, 0x0109, TFixedModeGroup::Field, 0},
                           {2, 12, TFixedModeGroup::Vertical, 3},
                           {0, 10, std::nullopt, 0}};
    for (const Fixed& f : fixed) {
        const auto got = FixedModeSelection(f.m, f.u);
        // The presence is asserted before the value is read, and rows that expect none end at the
        // next line.
        ASSERT_EQ(got.has_value(), f.group.has_value()) << f.m << " " << f.u;
        if (!got) continue;
        EXPECT_EQ(got->group, *f.group) << f.m << " " << f.u;
        EXPECT_EQ(got->pressed, f.pressed) << f.m << " " << f.u;
    }
    EXPECT_EQ(UserModeButton(3, true), 3);
    EXPECT_FALSE(UserModeButton(3, false).has_value());
    EXPECT_FALSE(UserModeButton(8, true).has_value());
}

}  // namespace
}  // namespace kav::vp
