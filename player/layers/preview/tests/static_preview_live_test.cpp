// The live, stereo and entry-effect draws of the area preview layer.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/d3d/d3dx.h"
#include "player/foundation/shared/transition_list.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/preview/static_preview.h"

namespace kav::layers {
namespace {

using namespace testing;

// Full alpha in the three colours lets them be compared whole with the pixels of a frame that was
// cleared to opaque black.
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kBlue = 0xFF0000FFu;
constexpr QRgb kGreen = 0xFF00FF00u;

// Area (20, 10) - (120, 70) with a 2-pixel border on a 200 x 150 canvas.
struct Area {
    // cx and cy are the right and bottom edges, not a size: the area is 120 - 20 = 100 wide and 70
    // - 10 = 60 high, and the 2-pixel border leaves 96 x 56 inside. The live and stereo textures
    // below have that size, or 56 x 96 for a quarter turn.
    explicit Area(int32_t rotate = 0) : device(PlayerDevice(200, 150)) {
        sBmpPreviewStreamInfo info;
        info.d3dd = device;
        info.x = 20;
        info.y = 10;
        info.cx = 120;
        info.cy = 70;
        info.border = 2;
        // The high byte of the three is blue and the low byte red, so 0x00FFFF has green and red
        // set and reads 0xFFFF00 in a frame.
        info.bordercolor = 0x00FFFF;  // yellow
        info.rotate = rotate;
        info.areastyle = 1;
        layer.Create(info);
        layer.Initializeborder();
        layer.Initialize();
        layer.Initializevideo();
        layer.Initializebackground();
    }
    TexturePtr Texture(const QImage& image) {
        TexturePtr texture;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value: a
        // failed creation marks the test as failed and the run goes on.
        EXPECT_EQ(kav::d3d::CreateTextureFromImage(*device, image, kav::d3d::Pool::Managed, texture),
                  kav::d3d::kOk);
        return texture;
    }
    // A pixel that the layer leaves alone reads 0xFF000000 after this, and nothing of the previous
    // frame can pass for a new draw.
    void Clear() { device->Clear({}, 0xFF000000u); }
    QImage Live() {
        Clear();
        // videoRender gives 0 when it has drawn and 1 when the layer is not ready, so this checks
        // the draw itself besides the pixels.
        EXPECT_EQ(layer.videoRender(), 0);
        return Frame(*device);
    }
    QImage Stereo() {
        Clear();
        layer.videoRender_3D();
        return Frame(*device);
    }
    // One call is one frame of the entry transition: it draws at the current progress and then
    // moves on, so the tests count frames by counting calls.
    QImage Pic() {
        Clear();
        EXPECT_EQ(layer.finalrender_picdyn(), 0);
        return Frame(*device);
    }
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    TVD3D_FrameStaticPreview layer;
};

// Top half red, bottom half blue.
QImage TopRed(int w, int h) {
    // Rows 0 to h / 2 - 1 turn red: with h = 56 these are rows 0 to 27, and 28 to 55 stay blue.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(kBlue);
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, kRed);
    return image;
}

struct LiveCase {
    int32_t rotate;
    QPoint red;   // a point inside the area that shows the picture's top
    QPoint blue;  // one that shows its bottom
};

class LiveRotation : public ::testing::TestWithParam<LiveCase> {};

TEST_P(LiveRotation, TopEdgeLandsWhereTheCodeSays) {
    const LiveCase c = GetParam();
    Area area(c.rotate);
    // Codes 2 and 3 are quarter turns, so the picture is made 56 x 96 to cover the 96 x 56 inside
    // of the border without being stretched.
    const bool turned = c.rotate == 2 || c.rotate == 3;
    area.layer.set_video_Texture(area.Texture(TopRed(turned ? 56 : 96, turned ? 96 : 56)));
    const QImage frame = area.Live();
    EXPECT_EQ(frame.pixel(c.red), kRed) << "code " << c.rotate;
    EXPECT_EQ(frame.pixel(c.blue), kBlue) << "code " << c.rotate;
    // Inset by the border, which is drawn over the area's edge.
    EXPECT_EQ(frame.pixel(20, 10) | 0xFF000000u, 0xFFFFFF00u);
    // A point left of and above the area must keep the clear colour, so the quad does not spill
    // over its rectangle.
    EXPECT_EQ(frame.pixel(10, 5), 0xFF000000u);
}

// The area's centre is (70, 40), and the points lie on opposite sides of it. The picture's top
// shows at the top for code 0, at the bottom for code 1, on the right for code 2 and on the left
// for code 3.
INSTANTIATE_TEST_SUITE_P(Codes, LiveRotation,
                         ::testing::Values(LiveCase{0, {70, 20}, {70, 60}}, LiveCase{1, {70, 60}, {70, 20}},
                                           LiveCase{2, {110, 40}, {30, 40}},
                                           LiveCase{3, {30, 40}, {110, 40}}));

TEST(LiveQuad, CornersInsetByTheBorderAndUnknownCodesKeepTheQuad) {
    // The first argument is the quad that is handed back for an unknown code, so an earlier quad
    // is needed even to build the upright one.
    const TQuadVertices previous = MakeLiveQuadVertices({}, 0, 0, 10, 10, 0, 0, 0);
    const TQuadVertices upright = MakeLiveQuadVertices(previous, 20, 10, 120, 70, 2, 0, 0);
    EXPECT_FLOAT_EQ(upright[0].x, 22);
    EXPECT_FLOAT_EQ(upright[0].y, 12);
    EXPECT_FLOAT_EQ(upright[2].x, 118);
    EXPECT_FLOAT_EQ(upright[2].y, 68);
    // The texture coordinate runs half a texel past 1. The quad is 118 - 22 = 96 wide, hence 0.5 /
    // 96.
    EXPECT_FLOAT_EQ(upright[1].u, 1 + 0.5f / 96);
    // Code 7 is no known rotation: the new rectangle 0, 0, 50, 50 is ignored and the corners of
    // the quad passed in come back.
    const TQuadVertices kept = MakeLiveQuadVertices(upright, 0, 0, 50, 50, 0, 7, 0);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(kept[i].x, upright[i].x);
        EXPECT_FLOAT_EQ(kept[i].y, upright[i].y);
    }
}

TEST(LiveDraw, NotReadyWithoutTheBorderPictureAndLastPictureWhileContentChanges) {
    Area area;
    area.layer.set_video_Texture(area.Texture(TopRed(96, 56)));
    // This draw is what gives the layer a last picture to fall back on; without it there would be
    // nothing red to keep.
    area.Live();
    // The content is being replaced: the last live picture stays even when the live texture goes.
    area.layer.m_changfile = true;
    area.layer.set_video_Texture(nullptr);
    EXPECT_EQ(area.Live().pixel(70, 20), kRed);

    // Nothing has been created or initialised here, so both draws must report 1 instead of
    // touching a device.
    TVD3D_FrameStaticPreview bare;
    EXPECT_EQ(bare.videoRender(), 1);
    EXPECT_EQ(bare.videoRender_3D(), 1);
}

struct StereoCase {
    int32_t mode;
    QRgb shown;
};

class StereoModes : public ::testing::TestWithParam<StereoCase> {};

TEST_P(StereoModes, PairThroughTheModesEffect) {
    Area area;
    area.layer.set_stereo_pair(area.Texture(Solid(96, 56, kRed)), area.Texture(Solid(96, 56, kBlue)));
    // The mode is chosen after the pair is set. When its effect has loaded, initialising() is
    // false; compare the mode without an effect further down, where it stays true.
    area.layer.set3Dshadereffect(GetParam().mode);
    EXPECT_EQ(area.layer.stereo().mode(), GetParam().mode);
    EXPECT_FALSE(area.layer.stereo().initialising());
    EXPECT_EQ(area.Stereo().pixel(70, 40), GetParam().shown);
}

// The pair is given as left, right: mode 0 shows the left picture (red) and mode 1 the right one
// (blue).
INSTANTIATE_TEST_SUITE_P(LeftRight, StereoModes,
                         ::testing::Values(StereoCase{0, kRed}, StereoCase{1, kBlue}));

TEST(StereoDraw, PageFlippingAlternatesTheEyesFrameByFrame) {
    Area area;
    area.layer.set_stereo_pair(area.Texture(Solid(96, 56, kRed)), area.Texture(Solid(96, 56, kBlue)));
    area.layer.set3Dshadereffect(18);
    // Each Stereo call renders exactly one frame, so three calls are enough to see the eyes change
    // and come back.
    const QRgb first = area.Stereo().pixel(70, 40);
    const QRgb second = area.Stereo().pixel(70, 40);
    const QRgb third = area.Stereo().pixel(70, 40);
    EXPECT_NE(first, second);
    EXPECT_EQ(first, third);
    // Which eye comes first is left open, but the two frames must be the plain pictures and not a
    // mix of them.
    EXPECT_TRUE((first == kRed && second == kBlue) || (first == kBlue && second == kRed));
}

TEST(StereoDraw, AnaglyphMixesBothEyes) {
    Area area;
    area.layer.set_stereo_pair(area.Texture(Solid(96, 56, 0xFFFFFFFFu)),
                               area.Texture(Solid(96, 56, 0xFF000000u)));
    area.layer.set3Dshadereffect(4);  // red - cyan, grey: the left eye feeds red only
    // Left is white and right is black, so red can come only from the left eye, while green and
    // blue from the right eye stay dark. The wide limits leave room for the effect's weights.
    const QRgb p = area.Stereo().pixel(70, 40);
    EXPECT_GT(qRed(p), 200);
    EXPECT_LT(qGreen(p), 40);
    EXPECT_LT(qBlue(p), 40);
}

TEST(StereoDraw, ModeWithoutEffectKeepsTheLastPicture) {
    Area area;
    area.layer.set_video_Texture(area.Texture(Solid(96, 56, kGreen)));
    // The green live frame has to be drawn first, because it becomes the picture that the failed
    // mode falls back on.
    area.Live();
    area.layer.set_stereo_pair(area.Texture(Solid(96, 56, kRed)), area.Texture(Solid(96, 56, kBlue)));
    area.layer.set3Dshadereffect(40);
    EXPECT_TRUE(area.layer.stereo().initialising());
    EXPECT_EQ(area.Stereo().pixel(70, 40), kGreen);
}

// A picker that hands out one named effect (and mask) for every stunt.
TransitionPicker Fixed(std::string effect, std::string mask = {}) {
    // The names are captured by value, as the picker is called long after the arguments of Fixed
    // are gone. Returning true tells the layer that a transition was found.
    return [effect, mask](int32_t, int32_t, std::string& fx, std::string& m) {
        fx = effect;
        m = mask;
        return true;
    };
}

TEST(PictureEntry, FadesInBySpeedQuarterThenHoldsAndLoadsAgain) {
    Area area;
    area.layer.set_picker(Fixed("fade"));
    area.layer.loadstream(EncodePng(Solid(100, 60, kGreen)));
    // Speed 40: progress 10 a frame; interval 60 ms: two frames held.
    area.layer.setpic_shadereffect(3, 0, 40, 60, true);
    ASSERT_TRUE(area.layer.pictransition().ready());
    // The frame is drawn at progress 0 and the progress goes up after the draw, which is why 10 is
    // read right after the first frame.
    const QImage first = area.Pic();
    EXPECT_EQ(area.layer.pictransition().progress(), 10);
    // At progress 0 nothing of the picture shows yet.
    EXPECT_NE(first.pixel(70, 40), kGreen);
    int frames = 1;
    // The limit of 50 makes a transition that never reaches its hold fail the count below instead
    // of running for ever.
    while (!area.layer.pictransition().holding() && frames < 50) {
        area.Pic();
        ++frames;
    }
    // Progress 0, 10, ..., 100: eleven frames, the one at 100 the last.
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(area.Pic().pixel(70, 40), kGreen);  // held
    EXPECT_TRUE(area.layer.pictransition().holding());
    EXPECT_EQ(area.Pic().pixel(70, 40), kGreen);  // the hold ends
    EXPECT_FALSE(area.layer.pictransition().holding());
    // The end of the hold sets the stunt back to -1, the state without a running transition.
    EXPECT_EQ(area.layer.pictransition().stunt(), -1);
    // The next set-up loads the transition again from the start.
    area.layer.setpic_shadereffect(3, 0, 40, 60, false);
    // The last argument was false this time, and still the stunt goes from -1 back to 3 and the
    // progress to 0.
    EXPECT_EQ(area.layer.pictransition().stunt(), 3);
    EXPECT_EQ(area.layer.pictransition().progress(), 0);
}

TEST(PictureEntry, ProgressAbove100IsDrawnAs100AndIsTheLastFrame) {
    Area area;
    area.layer.set_picker(Fixed("fade"));
    area.layer.loadstream(EncodePng(Solid(100, 60, kGreen)));
    area.layer.setpic_shadereffect(1, 0, 48, 0, true);  // 12 a frame: ..., 96, 108
    int frames = 0;
    // With steps of 12 the progress never equals 100, it goes from 96 to 108. The hold must
    // therefore start at 100 or more, or this loop would run to its limit.
    while (!area.layer.pictransition().holding() && frames < 50) {
        area.Pic();
        ++frames;
    }
    EXPECT_EQ(frames, 10);  // 0, 12, ..., 96, then 108 drawn as 100
    // Interval below 30 ms: the hold lasts one frame.
    area.Pic();
    EXPECT_FALSE(area.layer.pictransition().holding());
}

TEST(PictureEntry, MaskTransitionLoadsItsMaskAndUnknownEffectsShowThePicture) {
    Area masked;
    masked.layer.set_picker(Fixed("mask_alpha_bw", "bmsk5"));
    masked.layer.loadstream(EncodePng(Solid(100, 60, kGreen)));
    masked.layer.setpic_shadereffect(1, 0, 8, 1000, true);
    EXPECT_TRUE(masked.layer.pictransition().ready());
    EXPECT_TRUE(masked.layer.pictransition().hasMask());
    EXPECT_EQ(masked.layer.pictransition().maskName(), "bmsk5");

    Area broken;
    broken.layer.set_picker(Fixed("no_such_transition"));
    broken.layer.loadstream(EncodePng(Solid(100, 60, kGreen)));
    broken.layer.setpic_shadereffect(2, 0, 8, 1000, true);
    EXPECT_FALSE(broken.layer.pictransition().ready());
    // The very first frame shows the picture in full, unlike the fade, whose first frame shows
    // none of it.
    EXPECT_EQ(broken.Pic().pixel(70, 40), kGreen);
}

TEST(PictureEntry, ListedTransitionsPickEffectAndMask) {
    // The list has to be loaded before PickListedTransition can find an entry in it.
    kav::foundation::LoadTransitionList();
    std::string effect;
    std::string mask;
    // Entry effect 1 is the list's first transition, the mask transition.
    ASSERT_TRUE(PickListedTransition(1, 0, effect, mask));
    EXPECT_FALSE(effect.empty());
    // rfind with position 0 tests the start of the name only, so the result is 0 exactly when the
    // mask begins with "bmsk".
    EXPECT_EQ(mask.rfind("bmsk", 0), 0u) << mask;
    // A number far beyond the list's end gives false rather than some other transition.
    EXPECT_FALSE(PickListedTransition(100000, 0, effect, mask));
}

}  // namespace
}  // namespace kav::layers
