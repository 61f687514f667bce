/*
 * Checks what a load leaves behind: page count, page contents, the joining last texture and the
 * lengths. Each layer test writes packs whose pixel colours name their band column, calls Start,
 * feeds the files to the converter that suits the mode and direction, and calls finish before it
 * reads textures back. Because a pixel tells its column, a gap, an overlap or a wrong order shows
 * up as a wrong number in a list. The pixel merge is tested on its own with single-pixel pictures,
 * without a layer.
 */
#include <gtest/gtest.h>

#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/scroll/scroll_layer.h"
#include "player/layers/scroll/strip_merge.h"
#include "player/layers/scroll/tests/scroll_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using namespace testing;
using kav::testing::TempDir;
using kav::testing::WriteFileText;

// Small sizes keep the expected lists short. The longest band here has 55 columns, so the red
// channel, which holds the column modulo 256, still names each one uniquely.
constexpr int kU = 20;
constexpr int kH = 6;

// The area starts at (3, 4) instead of the origin, and the fourth and fifth values passed to
// Create are its right and bottom edges, so the area measures w by h.
struct Layer {
    explicit Layer(int rotate = 0, int w = kU, int h = kH) : device(PlayerDevice(40, 40)) {
        layer.Create({device, 3, 4, 3 + w, 4 + h, 0, rotate, 1.0f, false});
        layer.set_aspect_ratio(false);
        layer.set_transprent_clr(0);
        layer.Initialize();
    }
    // Chooses mode and direction, then opens the load; the caller still has to add files and
    // finish. The play and completion flags are cleared first, so a flag found set later comes
    // from the load and not from an earlier one on the same layer.
    void Start(bool headtail, int direction) {
        layer.set_runheadtail(headtail);
        layer.set_runloop(true);
        layer.set_runDirection(direction);
        layer.set_fxname(direction == 2   ? "static_art"
                         : direction == 1 ? "Continuous_right"
                                          : "Continuous_left");
        layer.set_runspeed(0);
        layer.set_startplay(false);
        layer.set_Loadeffectfile_finish(false);
        layer.set_TranstionsComplete(false);
        layer.startaddscrllbmpstream();
    }
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    TVD3D_FrameBmpScrollMutil layer;
    TempDir dir;
};

// Band column shown at column x of a picture, or -1 when the pixel is transparent.
int BandColumnAt(const QImage& image, int x) {
    // Row 2 stands for the whole column, since LinePages paints every row of a column alike. Alpha
    // is tested first because a blank pixel also has red 0 and would pass for column 0.
    const QRgb p = image.pixel(x, 2);
    if (qAlpha(p) == 0) return -1;
    return qRed(p);
}

void ExpectColumns(const QImage& image, const std::vector<int>& expected, const char* what) {
    // The width check also guards the indexing of expected below. A failure here leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(image.width(), static_cast<int>(expected.size())) << what;
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(BandColumnAt(image, x), expected[static_cast<size_t>(x)]) << what << " column " << x;
}

std::vector<int> Range(int from, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i)
        v.push_back(from + i);
    return v;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct CountCase {
    int realwh;
    int pages;
};

class SinglePageCount : public ::testing::TestWithParam<CountCase> {};

// The count is the content length divided by the unit and rounded up: 41 columns need 3 pages of
// 20, the last holding one column. A length of 0 gives no pages although the pack contains a blank
// one, and play is still expected to start.
TEST_P(SinglePageCount, IsTheContentInUnits) {
    Layer l;
    const auto file = l.dir.path() / "a.txspic";
    WritePack(file, LinePages(GetParam().realwh, 0, kU, kH), GetParam().realwh);
    l.Start(false, 0);
    l.layer.Convertscrollbmplistfilepngsingle(file);
    l.layer.finishaddscrllbmpstream();
    EXPECT_EQ(l.layer.pagecount(), GetParam().pages);
    for (int i = 0; i < GetParam().pages; ++i) {
        ASSERT_NE(l.layer.page(i), nullptr);
        const QImage page = TextureImage(l.layer.page(i));
        EXPECT_EQ(page.size(), QSize(kU, kH));
        EXPECT_EQ(BandColumnAt(page, 0), i * kU);
    }
    EXPECT_TRUE(l.layer.startplay());
}

INSTANTIATE_TEST_SUITE_P(Lengths, SinglePageCount,
                         ::testing::Values(CountCase{40, 2}, CountCase{41, 3}, CountCase{5, 1},
                                           CountCase{0, 0}, CountCase{20, 1}));

// The first file leaves 10 columns on strip page 1. The second fills that page with its first 10
// columns and puts the other 15 on page 2, so 55 columns become 20 + 20 + 15. The last texture
// holds the final 20 columns, 35 to 54, across the border of two strip pages.
TEST(ScrollLoading, HeadToTailStitchesFilesWithoutGap) {
    Layer l;
    const auto a = l.dir.path() / "a.txspic";
    const auto b = l.dir.path() / "b.txspic";
    WritePack(a, LinePages(30, 0, kU, kH), 30);   // 1.5 units
    WritePack(b, LinePages(25, 30, kU, kH), 25);  // 1.25 units, band columns 30..54
    l.Start(true, 0);
    l.layer.Convertscrollpngmutil_A(a);
    EXPECT_EQ(l.layer.showlastwh(), 10);
    l.layer.Convertscrollpngmutil_A(b);
    l.layer.finishaddscrllbmpstream();
    ASSERT_EQ(l.layer.pagecount(), 3);
    EXPECT_EQ(l.layer.realwh(), 55);
    EXPECT_EQ(l.layer.lastwh(), 15);
    std::vector<int> tail(5, -1);
    ExpectColumns(TextureImage(l.layer.page(0)), Range(0, 20), "strip 0");
    ExpectColumns(TextureImage(l.layer.page(1)), Range(20, 20), "strip 1");
    ExpectColumns(TextureImage(l.layer.page(2)), Concat(Range(40, 15), tail), "strip 2");
    ExpectColumns(TextureImage(l.layer.lasttexture()), Range(35, 20), "last");
}

// A file that ends exactly on a page border reports a full last page, 20 and not 0. The next file
// must then open a new page instead of being merged into the full one. With 30 columns in all, the
// last texture covers 10 to 29.
TEST(ScrollLoading, ExactUnitsMakeTheNextFileStartOnANewStripPage) {
    Layer l;
    const auto a = l.dir.path() / "a.txspic";
    const auto b = l.dir.path() / "b.txspic";
    WritePack(a, LinePages(20, 0, kU, kH), 20);
    WritePack(b, LinePages(10, 20, kU, kH), 10);
    l.Start(true, 0);
    l.layer.Convertscrollpngmutil_A(a);
    EXPECT_EQ(l.layer.showlastwh(), 20);
    l.layer.Convertscrollpngmutil_A(b);
    l.layer.finishaddscrllbmpstream();
    ASSERT_EQ(l.layer.pagecount(), 2);
    ExpectColumns(TextureImage(l.layer.page(1)), Concat(Range(20, 10), std::vector<int>(10, -1)), "strip 1");
    ExpectColumns(TextureImage(l.layer.lasttexture()), Range(10, 20), "last");
}

// The pack is right-aligned: page 0 carries columns 10 to 29, and page 1 carries columns 0 to 9 in
// its right half. Strip page 0 is therefore the right end of the band, the reverse of the order
// used by Convertscrollpngmutil_A.
TEST(ScrollLoading, RightRunGrowsTheStripLeftwards) {
    Layer l;
    const auto a = l.dir.path() / "a.txspic";
    WritePack(a, LinePages(30, 0, kU, kH, true), 30);
    l.Start(true, 1);
    l.layer.Convertscrollpngmutil_B(a);
    l.layer.finishaddscrllbmpstream();
    ASSERT_EQ(l.layer.pagecount(), 2);
    EXPECT_EQ(l.layer.lastwh(), 10);
    ExpectColumns(TextureImage(l.layer.page(0)), Range(10, 20), "strip 0");  // the rightmost piece
    // The band's leftmost unit: the last strip page's content, then the start of strip page 0.
    ExpectColumns(TextureImage(l.layer.lasttexture()), Range(0, 20), "last");
}

struct ShortCase {
    int direction;
    int realwh;
    int lastwh;
};

class ShortBand : public ::testing::TestWithParam<ShortCase> {};

// A band shorter than the area is repeated until it is longer than one unit, so there are two
// pages to alternate between. Six columns are laid four times, giving 24: one full page and a
// remainder of 4.
TEST_P(ShortBand, IsRepeatedBeyondOneUnit) {
    const ShortCase c = GetParam();
    Layer l;
    const auto a = l.dir.path() / "a.txspic";
    WritePack(a, LinePages(c.realwh, 0, kU, kH, c.direction == 1), c.realwh);
    l.Start(true, c.direction);
    if (c.direction == 1)
        l.layer.Convertscrollpngmutil_B(a);
    else
        l.layer.Convertscrollpngmutil_A(a);
    l.layer.finishaddscrllbmpstream();
    ASSERT_EQ(l.layer.pagecount(), 2);
    EXPECT_EQ(l.layer.lastwh(), c.lastwh);
    // Integer division plus one gives a total strictly above kU: 7 columns give 2 + 1 copies, 21
    // in all, and a remainder of 1.
    const int n = kU / c.realwh + 1;
    std::vector<int> band;  // the repeated content, left to right
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < c.realwh; ++i)
            band.push_back(i);
    auto window = [&band](int from, int count) {
        return std::vector<int>(band.begin() + from, band.begin() + from + count);
    };
    std::vector<int> blank(static_cast<size_t>(kU - c.lastwh), -1);
    // Running left, the remainder sits at the left of page 1 and the last texture is the band's
    // final unit. Running right mirrors this: page 0 is the final unit, the remainder is
    // right-aligned on page 1, and the last texture is the band's first unit.
    if (c.direction == 0) {
        ExpectColumns(TextureImage(l.layer.page(0)), window(0, kU), "page 0");
        ExpectColumns(TextureImage(l.layer.page(1)), Concat(window(kU, c.lastwh), blank), "page 1");
        ExpectColumns(TextureImage(l.layer.lasttexture()), window(c.lastwh, kU), "last");
    } else {
        ExpectColumns(TextureImage(l.layer.page(0)), window(c.lastwh, kU), "page 0");
        ExpectColumns(TextureImage(l.layer.page(1)), Concat(blank, window(0, c.lastwh)), "page 1");
        ExpectColumns(TextureImage(l.layer.lasttexture()), window(0, kU), "last");
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, ShortBand,
                         ::testing::Values(ShortCase{0, 6, 4}, ShortCase{1, 6, 4}, ShortCase{0, 7, 1},
                                           ShortCase{0, 19, 18}));

// Direction 2 shares the append of direction 0, but its pages are shown one at a time, so no
// texture is made to join end and beginning.
TEST(ScrollLoading, PagePlayerStripHasNoLastTexture) {
    Layer l;
    const auto a = l.dir.path() / "a.txspic";
    WritePack(a, LinePages(30, 0, kU, kH), 30);
    l.Start(true, 2);
    l.layer.Convertscrollpngmutil_A(a);
    l.layer.finishaddscrllbmpstream();
    EXPECT_EQ(l.layer.pagecount(), 2);
    EXPECT_NE(l.layer.page(1), nullptr);
    EXPECT_EQ(l.layer.lasttexture(), nullptr);
}

// In head-to-tail mode a bad file is skipped and the good one after it still loads in full. Single
// mode tells the two failures apart: a file that is no pack gives 0 pages, a missing one gives 1
// page without a texture. Reusing one layer also shows that a new load drops the earlier count.
TEST(ScrollLoading, FilesThatAreMissingOrNoPackAddNothing) {
    Layer l;
    const auto plain = l.dir.path() / "plain.txspic";
    WriteFileText(plain, "not a pack");
    const auto good = l.dir.path() / "a.txspic";
    WritePack(good, LinePages(30, 0, kU, kH), 30);
    l.Start(true, 0);
    l.layer.Convertscrollpngmutil_A(l.dir.path() / "missing.txspic");
    l.layer.Convertscrollpngmutil_A(plain);
    l.layer.Convertscrollpngmutil_A(good);
    l.layer.finishaddscrllbmpstream();
    EXPECT_EQ(l.layer.realwh(), 30);
    EXPECT_EQ(l.layer.pagecount(), 2);

    l.Start(false, 0);
    l.layer.Convertscrollbmplistfilepngsingle(plain);
    l.layer.finishaddscrllbmpstream();
    EXPECT_EQ(l.layer.pagecount(), 0);

    l.Start(false, 0);
    l.layer.Convertscrollbmplistfilepngsingle(l.dir.path() / "missing.txspic");
    l.layer.finishaddscrllbmpstream();
    EXPECT_EQ(l.layer.pagecount(), 1);
    EXPECT_EQ(l.layer.page(0), nullptr);
}

// The 10 x 30 area gets units of 30 x 10, and the scroll length follows the exchanged width.
TEST(ScrollLoading, QuarterTurnedAreaExchangesTheUnitSize) {
    Layer l(2, 10, 30);
    l.Start(false, 0);
    EXPECT_EQ(l.layer.u_w(), 30);
    EXPECT_EQ(l.layer.u_h(), 10);
    EXPECT_EQ(l.layer.showlength(), 30);
}

struct MergeCase {
    QRgb dest;
    QRgb source;
    QRgb expected;
};

class PixelMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(PixelMerge, DestinationLiesOverTheSource) {
    QImage dest(1, 1, QImage::Format_RGBA8888);
    dest.setPixel(0, 0, GetParam().dest);
    QImage source(1, 1, QImage::Format_RGBA8888);
    source.setPixel(0, 0, GetParam().source);
    MergePNGDraw(dest, source, 0, 0);
    EXPECT_EQ(dest.pixel(0, 0), GetParam().expected);
}

// In the last case the destination alpha 0x80 gives a weight of 128/255, about 0.502. Red becomes
// 255 * 0.502 = 128, blue 255 - 128 = 127, and alpha 255 - 127 * 0.502 = 191.25, rounded to 0xBF.
// Alpha is thus mixed by the same formula as the colours.
INSTANTIATE_TEST_SUITE_P(
    Pixels, PixelMerge,
    ::testing::Values(MergeCase{0x00000000u, 0x80FF2040u, 0x80FF2040u},    // transparent takes the source
                      MergeCase{0xFF102030u, 0xFFFFFFFFu, 0xFF102030u},    // opaque keeps its own
                      MergeCase{0x80FF0000u, 0xFF0000FFu, 0xBF80007Fu}));  // half over: mixed

}  // namespace
}  // namespace kav::layers
