/*
 * Drives a page sequence layer on a software device and checks its pixels, its progress and its
 * log lines. Most tests write a pack into the scene's folder, and one leaves the file out; Load
 * then takes the layer from its settings to finished pages. After that a test either reads the
 * page textures or calls shazzam_effect_all once per frame and watches curindex, progress and
 * TranstionsComplete. The frame counts are exact, so changing the step, a quarter of the speed, or
 * the pass on which a page ends breaks them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/d3d/d3dx.h"
#include "player/layers/core/tests/captured_log.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/sequence/tests/pack_fixture.h"
#include "player/layers/sequence/vertical_sequence_layer.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using namespace testing;
using kav::testing::WriteFileText;

QImage TextureImage(const TexturePtr& texture) {
    return kav::d3d::SurfaceToImage(texture->surface());
}

using VtiScene = SequenceScene<TVD3D_FrameBmpMutilVti, 0>;

// Runs one whole load. The setters come first because the conversion takes no arguments and has to
// find the file name in the layer; the run flags are cleared so that the test starts from a known
// state.
void Load(TVD3D_FrameBmpMutilVti& layer, const std::filesystem::path& file, int stunt, int speed,
          int interval, bool loop, const std::string& fx) {
    layer.set_startplay(false);
    layer.set_Loadeffectfile_finish(false);
    layer.set_TranstionsComplete(false);
    layer.set_showAlpha_b(false);
    layer.set_fxname(fx);
    layer.set_ResMaskfile("");
    layer.set_loop(loop);
    layer.set_runstunt(stunt);
    layer.set_runspeed(speed);
    layer.set_runinterval(interval);
    layer.set_showfilestyle(0);
    layer.set_FileName(file);
    layer.startaddbmpstream();
    layer.Convertbmplistfilepng();
    layer.finishaddbmpstream();
    layer.GetCurtexture();
}

TEST(VerticalSequenceLayer, PagesStoredOnTheirSideAreTurnedOntoTheArea) {
    VtiScene scene(64, 192);
    const auto file = scene.dir.path() / "line.txspic";
    // Stored 192 x 64: top half red, bottom half see-through blue.
    QImage page(192, 64, QImage::Format_ARGB32);
    page.fill(0x800000FFu);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 192; ++x)
            page.setPixel(x, y, 0xFFFF0000u);
    WritePack(file, {page}, 192);
    auto& layer = scene.layer;
    Load(layer, file, 11, 4, 1000, false, "fade");
    ASSERT_EQ(layer.pagecount(), 1);
    const QImage texture = TextureImage(layer.page(0));
    ASSERT_EQ(texture.size(), QSize(64, 192));
    // The clockwise turn sends stored row y to column 63 - y. Column 60 therefore comes from row
    // 3, in the red half, and column 4 from row 59, in the blue half with alpha 0x80.
    EXPECT_EQ(texture.pixel(60, 100), 0xFFFF0000u);  // the page's top edge lies on the right
    EXPECT_EQ(qAlpha(texture.pixel(4, 100)), 0x80);  // its transparency is kept
}

// The pages are 192 long, and expectedLast is what realwh leaves for the last one: 500 - 2 * 192 =
// 116, 300 - 192 = 108, and 40 for a single page.
struct VtiScrollCase {
    int stunt;
    int speed;
    int pages;
    int realwh;
    int expectedLast;
};

class VerticalScroll : public ::testing::TestWithParam<VtiScrollCase> {};

// Scrolls run along the height; every page restarts at 0, so each takes ceil((length + step) / step) frames.
TEST_P(VerticalScroll, RunsAlongTheHeightAndRestartsEachPageAtZero) {
    const VtiScrollCase c = GetParam();
    constexpr int w = 64, h = 192;
    VtiScene scene(w, h);
    const auto file = scene.Pack("line.txspic", c.pages, w, h, c.realwh);
    auto& device = scene.device;
    auto& layer = scene.layer;
    Load(layer, file, c.stunt, c.speed, 0, false,
         c.stunt == 25 ? "Continuous_upward" : "Continuous_downward");
    EXPECT_EQ(layer.showlength(), h);
    EXPECT_EQ(layer.lastblankheight(), c.expectedLast);
    // Progress moves a quarter of the speed per pass, so the speeds 4, 8 and 12 give steps of 1, 2
    // and 3.
    const double s = c.speed * 0.25;
    int frame = 0, index = 0;
    std::vector<int> changes;
    // The frame limit ends the loop when a scroll never completes; the assertion after it then
    // fails instead of the test hanging.
    while (!layer.TranstionsComplete() && frame < 20000) {
        ++frame;
        layer.shazzam_effect_all();
        if (layer.curindex() != index) {
            changes.push_back(frame);
            index = layer.curindex();
            if (index > 0) {
                EXPECT_EQ(layer.progress(), 0.0);
            }
        }
    }
    ASSERT_TRUE(layer.TranstionsComplete());
    const int perPage = static_cast<int>(std::ceil((h + s) / s));
    // The change numbered c.pages is the step from the last page to the closing blank part, so
    // even the one-page case must record a change.
    ASSERT_GE(changes.size(), static_cast<size_t>(c.pages));
    for (int p = 1; p <= c.pages; ++p)
        EXPECT_EQ(changes[static_cast<size_t>(p - 1)], p * perPage);
    // The closing part scrolls only expectedLast, not the full height. For the first case that is
    // 3 * 193 + 117 = 696 frames, for the second 2 * 97 + 55 = 249, and for the third 65 + 15 =
    // 80.
    EXPECT_EQ(frame, c.pages * perPage + static_cast<int>(std::ceil((c.expectedLast + s) / s)));
    // A finished scroll leaves the area empty.
    EXPECT_EQ(layer.GetCurtexture(), layer.scrolllast());
    // The area is cleared to a colour of its own before one more pass; finding that colour
    // afterwards shows that the pass painted nothing over it.
    device->Clear({}, 0xFF112233u);
    layer.shazzam_effect_all();
    EXPECT_EQ(Frame(*device).pixel(10, 10), 0xFF112233u);
}

INSTANTIATE_TEST_SUITE_P(Examples, VerticalScroll,
                         ::testing::Values(VtiScrollCase{25, 4, 3, 500, 116},
                                           VtiScrollCase{26, 8, 2, 300, 108},
                                           VtiScrollCase{25, 12, 1, 40, 40}));

struct VtiTransitionCase {
    int speed;
    int interval;
};

class VerticalTransition : public ::testing::TestWithParam<VtiTransitionCase> {};

TEST_P(VerticalTransition, HoldStartsWithoutASecondPass) {
    const auto c = GetParam();
    VtiScene scene(10, 20);
    const auto file = scene.Pack("line.txspic", 2, 20, 10, 40);
    auto& layer = scene.layer;
    Load(layer, file, 11, c.speed, c.interval, false, "fade");
    // The passes needed to reach 100 at a quarter of the speed each, plus one: 101 for speed 4,
    // 135 for speed 3 and 5 for speed 100.
    const int transition = static_cast<int>(std::ceil(400.0 / c.speed)) + 1;
    // Integer division drops the rest: an interval of 1000 gives 500 / 16 = 31 passes, 5000 gives
    // 156 and 0 gives none.
    const int hold = (c.interval / 2) / 16;
    for (int f = 0; f < transition; ++f) {
        EXPECT_FALSE(layer.holding());
        layer.shazzam_effect_all();
    }
    EXPECT_TRUE(layer.holding());
    EXPECT_GE(layer.progress(), 100.0 + c.speed * 0.25);  // left where the last pass was
    for (int f = 0; f < hold; ++f)
        layer.shazzam_effect_all();
    EXPECT_EQ(layer.curindex(), 0);
    // The page changes on the pass after the hold has run out, so one more pass is needed even
    // with an interval of 0.
    layer.shazzam_effect_all();
    EXPECT_EQ(layer.curindex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Examples, VerticalTransition,
                         ::testing::Values(VtiTransitionCase{4, 1000}, VtiTransitionCase{3, 5000},
                                           VtiTransitionCase{100, 0}));

TEST(VerticalSequenceLayer, MissingFileShowsOnlyTheWhiteWords) {
    VtiScene scene(100, 30);
    auto& layer = scene.layer;
    Load(layer, scene.dir.path() / "missing.txspic", 11, 100, 0, false, "fade");
    ASSERT_EQ(layer.pagecount(), 1);
    const QImage page = TextureImage(layer.page(0));
    int white = 0, opaqueBlack = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            // Only opaque pixels count as white, and only the red channel is compared, with a
            // margin. The low bound of 10 keeps the test from depending on the exact shape of the
            // letters.
            white += qAlpha(p) == 255 && qRed(p) > 200 ? 1 : 0;
            opaqueBlack += p == 0xFF000000u ? 1 : 0;
        }
    EXPECT_GT(white, 10);
    EXPECT_EQ(opaqueBlack, 0);
    EXPECT_EQ(qAlpha(page.pixel(99, 29)), 0);
}

TEST(VerticalSequenceLayer, FileThatIsNoPackHasNoPages) {
    VtiScene scene(10, 10);
    const auto file = scene.dir.path() / "plain.txspic";
    WriteFileText(file, "plain text");
    auto& layer = scene.layer;
    Load(layer, file, 11, 4, 0, false, "fade");
    // Unlike a missing file, a file that exists but is no pack gets no error page. The sequence
    // must report itself complete at once, since there is nothing to play.
    EXPECT_EQ(layer.pagecount(), 0);
    EXPECT_EQ(layer.GetCurtexture(), nullptr);
    EXPECT_TRUE(layer.TranstionsComplete());
}

// An effect that cannot be made is logged in the vertical layer's own words, without the compiler's.
TEST(VerticalSequenceLayer, MissingEffectsAreLoggedInTheLayersOwnWords) {
    const struct {
        int stunt;
        const char* fx;
    } cases[] = {{11, "no_such_fade"}, {25, "no_such_scroll"}};
    for (const auto& c : cases) {
        // The log is captured before the scene exists and anew for each case, so the comparison
        // below sees the messages of one load only.
        testing::CapturedLog log(16);
        VtiScene scene(64, 192);
        const auto file = scene.dir.path() / "line.txspic";
        QImage page(192, 64, QImage::Format_ARGB32);
        page.fill(0xFFFF0000u);
        WritePack(file, {page}, 192);
        Load(scene.layer, file, c.stunt, 4, 1000, false, c.fx);
        // The whole list is compared, so a second message or an added compiler text fails the
        // case. Stunt 11 takes the transition's text and 25 the movement's, which must read the
        // same.
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{std::string(c.fx) + " BmpMutilVti effectx create error!_" +
                                           std::to_string(kav::d3d::kNotFound)})
            << c.stunt;
    }
}

}  // namespace
}  // namespace kav::layers
