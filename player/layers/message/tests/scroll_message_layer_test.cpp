// The message layer driven frame by frame on the software device: strips cut into pages, the scroll
// to the left and right checked pixel by pixel against the strip, static pages held for their hold
// time, passes counted, pause, a missing effect and device loss.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/tests/captured_log.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/message/scroll_message_layer.h"

namespace kav::layers {
namespace {

using namespace testing;

constexpr int kW = 40;  // banner width
constexpr int kH = 6;   // banner height
constexpr QRgb kBackdrop = 0xFF202020u;

// Opaque, never black colour that names column `c` of a strip.
QRgb ColumnColour(int c) {
    return qRgb((c * 5) & 0xFF, (c * 11) & 0xFF, 200);
}

// A strip of `width` columns, each in its own colour, `height` rows high.
QImage Strip(int width, int height = kH) {
    QImage strip(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            strip.setPixel(x, y, ColumnColour(x));
    return strip;
}

// Columns of the strip shown on one frame row: -1 where the backdrop shows.
std::vector<int> ShownColumns(const QImage& frame, int stripWidth, int y = 0) {
    std::vector<int> columns;
    for (int x = 0; x < frame.width(); ++x) {
        const QRgb p = frame.pixel(x, y);
        int found = -2;
        if (p == kBackdrop) found = -1;
        for (int c = 0; c < stripWidth && found == -2; ++c)
            if (p == ColumnColour(c)) found = c;
        columns.push_back(found);
    }
    return columns;
}

// Columns of the strip that a scroll shows at page index i and whole progress p.
std::vector<int> ScrolledColumns(bool right, int i, int p, int pages, int stripWidth) {
    std::vector<int> expected;
    for (int x = 0; x < kW; ++x) {
        int column = right ? (pages - i) * kW + x - p - (pages * kW - stripWidth) : (i - 1) * kW + x + p;
        if (column < 0 || column >= stripWidth) column = -1;
        expected.push_back(column);
    }
    return expected;
}

struct Banner {
    explicit Banner(int stunt, float speed = 8, int looptimes = 0, int interval = 1)
        : device(PlayerDevice(kW, kH)) {
        layer.Create({device, 0, 0, kW, kH, 0, 0, 1.0f});
        layer.Initialize();
        layer.m_stunt = stunt;
        layer.m_fxname = stunt == kStuntStaticPages   ? "static_art"
                         : stunt == kStuntScrollRight ? "Continuous_right"
                                                      : "Continuous_left";
        layer.m_speed = speed;
        layer.m_looptimes = looptimes;
        layer.m_interval = interval;
        QImage none(kW, kH, QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        layer.set_original_Texture(TextureFromPicture(*device, EncodePng(none)));
    }
    // Draws one frame over the backdrop and returns it.
    QImage Draw() {
        device->Clear({}, kBackdrop);
        if (layer.m_stunt == kStuntStaticPages) {
            layer.shazzam_effect_static();
        } else {
            layer.shazzam_effect_normal();
        }
        return Frame(*device);
    }
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    TVD3D_FrameBmpScrollMessage layer;
};

struct LoadCase {
    const char* name;
    int stunt;
    int stripWidth;
    int pages;
};

class StripLoading : public ::testing::TestWithParam<LoadCase> {};

// Pages are banner-sized pieces of the strip: left-aligned and left first for the scroll to the
// left and the static pages, right-aligned and right first for the scroll to the right; the rest of
// a page is transparent.
TEST_P(StripLoading, CutsThePagesInPlayOrder) {
    const LoadCase c = GetParam();
    Banner b(c.stunt);
    ASSERT_TRUE(b.layer.loadscrollstream(EncodePng(Strip(c.stripWidth))));
    EXPECT_TRUE(b.layer.Loadeffectfile_finish());
    EXPECT_TRUE(b.layer.m_startplay);
    EXPECT_FALSE(b.layer.TranstionsComplete());
    EXPECT_TRUE(b.layer.HasEffect());
    ASSERT_EQ(b.layer.pagecount(), c.pages);
    EXPECT_EQ(b.layer.realwh(), c.stripWidth);
    EXPECT_EQ(b.layer.showlength(), kW);
    EXPECT_FLOAT_EQ(b.layer.frame_rate(), 0.25f);
    const int offset = c.stunt == kStuntScrollRight ? c.pages * kW - c.stripWidth : 0;
    for (int p = 0; p < c.pages; ++p) {
        ASSERT_TRUE(b.layer.page(p)) << "page " << p;
        const QImage page = kav::d3d::SurfaceToImage(b.layer.page(p)->surface());
        ASSERT_EQ(page.size(), QSize(kW, kH));
        const int piece = c.stunt == kStuntScrollRight ? c.pages - 1 - p : p;
        for (int x = 0; x < kW; ++x) {
            const int column = piece * kW + x - offset;
            const QRgb expected = column >= 0 && column < c.stripWidth ? ColumnColour(column) : 0u;
            ASSERT_EQ(page.pixel(x, kH - 1), expected) << "page " << p << " x " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Strips, StripLoading,
                         ::testing::Values(LoadCase{"leftPartPage", kStuntScrollLeft, 100, 3},
                                           LoadCase{"leftWholePages", kStuntScrollLeft, 80, 2},
                                           LoadCase{"leftNarrow", kStuntScrollLeft, 15, 1},
                                           LoadCase{"rightPartPage", kStuntScrollRight, 100, 3},
                                           LoadCase{"staticWholePages", kStuntStaticPages, 120, 3},
                                           LoadCase{"staticCutsTheRest", kStuntStaticPages, 100, 2},
                                           LoadCase{"staticNarrowKeepsItsText", kStuntStaticPages, 15, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A strip taller than the banner is cut at the banner's height, a shorter one padded (transparent).
TEST(MessageLayer, StripHeightIsPaddedOrCut) {
    Banner tall(kStuntScrollLeft);
    QImage strip = Strip(kW, kH + 4);
    strip.setPixel(0, kH + 2, qRgb(255, 255, 255));
    ASSERT_TRUE(tall.layer.loadscrollstream(strip));
    EXPECT_EQ(tall.layer.strip().size(), QSize(kW, kH));

    Banner low(kStuntScrollLeft);
    ASSERT_TRUE(low.layer.loadscrollstream(Strip(kW, 2)));
    const QImage page = kav::d3d::SurfaceToImage(low.layer.page(0)->surface());
    EXPECT_EQ(page.pixel(3, 1), ColumnColour(3));
    EXPECT_EQ(page.pixel(3, 2), 0u);
}

TEST(MessageLayer, NoPictureLoadsNothing) {
    Banner b(kStuntScrollLeft);
    EXPECT_FALSE(b.layer.loadscrollstream(QByteArray("not a picture")));
    EXPECT_FALSE(b.layer.Loadeffectfile_finish());
    EXPECT_FALSE(b.layer.m_startplay);
    EXPECT_EQ(b.layer.pagecount(), 0);
}

struct ScrollCase {
    const char* name;
    int stunt;
    int stripWidth;
    float speed;
};

class Scrolling : public ::testing::TestWithParam<ScrollCase> {};

// Every frame shows the strip moved by the progress: the text enters at one edge, runs through the
// banner page by page and leaves completely at the other edge; the last step is only as long as the
// strip reaches into its last page. Two passes, then play ends.
TEST_P(Scrolling, TextRunsThroughAndLeavesEachPass) {
    const ScrollCase c = GetParam();
    Banner b(c.stunt, c.speed, /*looptimes=*/2);
    ASSERT_TRUE(b.layer.loadscrollstream(Strip(c.stripWidth)));
    const int P = b.layer.pagecount();
    const double step = c.speed * 0.25;
    const bool right = c.stunt == kStuntScrollRight;
    int frames = 0;
    int lastIndex = 0;
    std::vector<int> stepLengths;
    std::vector<int> passesSeen;
    while (b.layer.m_startplay) {
        const QImage frame = b.Draw();
        ++frames;
        ASSERT_LT(frames, 10000);
        if (!b.layer.m_startplay) break;
        const int i = b.layer.curindex();
        if (i != lastIndex) {
            if (i == P) stepLengths.push_back(b.layer.showlength());
            if (i == 0) passesSeen.push_back(b.layer.loop_len());
            lastIndex = i;
        }
        const int p = static_cast<int>(b.layer.realprogress());
        ASSERT_EQ(ShownColumns(frame, c.stripWidth), ScrolledColumns(right, i, p, P, c.stripWidth))
            << "frame " << frames << " page " << i;
    }
    EXPECT_TRUE(b.layer.TranstionsComplete());
    EXPECT_EQ(b.layer.loop_len(), 2);
    // The last step of each pass covers what is left of the strip after its full pages.
    const int last = c.stripWidth - (P - 1) * kW;
    EXPECT_EQ(stepLengths, (std::vector<int>{last, last}));
    EXPECT_EQ(passesSeen, std::vector<int>{1});
    // A pass is P steps of W and the last step, each step's frames its length over the step size; the
    // very first step takes one frame more (it starts at 0, the others one step in), and the frame
    // that ends play draws nothing.
    const int perPass =
        P * static_cast<int>(std::ceil(kW / step - 1e-9)) + static_cast<int>(std::ceil(last / step - 1e-9));
    EXPECT_EQ(frames, 1 + 2 * perPass);

    // Once complete, only the blank texture is drawn.
    EXPECT_EQ(ShownColumns(b.Draw(), c.stripWidth), std::vector<int>(kW, -1));
    EXPECT_EQ(b.layer.loop_len(), 2);
}

INSTANTIATE_TEST_SUITE_P(Strips, Scrolling,
                         ::testing::Values(ScrollCase{"leftPartPage", kStuntScrollLeft, 100, 16},
                                           ScrollCase{"leftWholePages", kStuntScrollLeft, 80, 8},
                                           ScrollCase{"leftNarrow", kStuntScrollLeft, 15, 9},
                                           ScrollCase{"rightPartPage", kStuntScrollRight, 100, 16},
                                           ScrollCase{"rightNarrow", kStuntScrollRight, 15, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a pass count the text runs on: the index returns to the first page and no pass is counted.
TEST(MessageLayer, EndlessScrollNeverCompletes) {
    Banner b(kStuntScrollLeft, 16, /*looptimes=*/0);
    ASSERT_TRUE(b.layer.loadscrollstream(Strip(60)));
    int restarts = 0;
    int last = 0;
    for (int f = 0; f < 400; ++f) {
        b.Draw();
        if (b.layer.curindex() < last) ++restarts;
        last = b.layer.curindex();
    }
    EXPECT_GE(restarts, 3);
    EXPECT_EQ(b.layer.loop_len(), 0);
    EXPECT_TRUE(b.layer.m_startplay);
    EXPECT_FALSE(b.layer.TranstionsComplete());
}

// Static pages are each held for the hold time x 33 frames; with a pass count the last page is held
// once more before the next pass.
TEST(MessageLayer, StaticPagesAreHeldAndCounted) {
    for (const int looptimes : {0, 3}) {
        SCOPED_TRACE(looptimes);
        const int interval = 2;
        Banner b(kStuntStaticPages, 8, looptimes, interval);
        ASSERT_TRUE(b.layer.loadscrollstream(Strip(2 * kW)));
        ASSERT_EQ(b.layer.pagecount(), 2);
        std::vector<int> expected;
        const std::vector<int> pass = looptimes == 0 ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 1};
        for (int n = 0; n < (looptimes == 0 ? 4 : looptimes); ++n)
            for (int page : pass)
                expected.insert(expected.end(), interval * kHoldFramesPerUnit, page);
        std::vector<int> shown;
        while (b.layer.m_startplay && shown.size() < expected.size()) {
            const std::vector<int> columns = ShownColumns(b.Draw(), 2 * kW);
            ASSERT_NE(columns[0], -2);
            ASSERT_EQ(columns[0] % kW, 0);
            shown.push_back(columns[0] / kW);
        }
        EXPECT_EQ(shown, expected);
        b.Draw();
        EXPECT_EQ(b.layer.TranstionsComplete(), looptimes != 0);
        EXPECT_EQ(b.layer.m_startplay.load(), looptimes == 0);
        EXPECT_EQ(b.layer.loop_len(), looptimes);
    }
}

// Pausing freezes the scroll position and the hold count while the frame is still drawn.
TEST(MessageLayer, PauseFreezesTheTextButKeepsDrawing) {
    for (const int stunt : {kStuntScrollLeft, kStuntStaticPages}) {
        SCOPED_TRACE(stunt);
        Banner b(stunt, 16, 0, 1);
        ASSERT_TRUE(b.layer.loadscrollstream(Strip(2 * kW)));
        for (int f = 0; f < 10; ++f)
            b.Draw();
        const QImage before = b.Draw();
        const double progress = b.layer.progress();
        const int held = b.layer.interval_len();
        b.layer.m_pause = true;
        for (int f = 0; f < 50; ++f)
            EXPECT_EQ(b.Draw(), before) << "frame " << f;
        EXPECT_EQ(b.layer.progress(), progress);
        EXPECT_EQ(b.layer.interval_len(), held);
        EXPECT_EQ(b.layer.curindex(), stunt == kStuntStaticPages ? 0 : b.layer.curindex());
        b.layer.m_pause = false;
        b.Draw();
        EXPECT_TRUE(b.layer.progress() > progress || b.layer.interval_len() > held);
    }
}

// An effect that cannot be made is logged; the layer shows only its blank texture and never completes.
TEST(MessageLayer, MissingEffectShowsBlankAndNeverCompletes) {
    CapturedLog log(16);
    Banner b(kStuntScrollLeft, 16, 1);
    b.layer.m_fxname = "no_such_effect";
    ASSERT_TRUE(b.layer.loadscrollstream(Strip(30)));
    EXPECT_FALSE(b.layer.HasEffect());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"no_such_effect BmpScrollMessage effectx create error!_" +
                                                    std::to_string(kav::d3d::kNotFound)});
    for (int f = 0; f < 300; ++f)
        ASSERT_EQ(ShownColumns(b.Draw(), 30), std::vector<int>(kW, -1));
    EXPECT_FALSE(b.layer.TranstionsComplete());
    EXPECT_EQ(b.layer.curindex(), 0);
}

// After a device loss and reset the text goes on from where it was; the pages survive.
TEST(MessageLayer, DeviceResetContinuesWhereTheTextWas) {
    Banner b(kStuntScrollLeft, 16);
    ASSERT_TRUE(b.layer.loadscrollstream(Strip(100)));
    const auto page0 = b.layer.page(0);
    for (int f = 0; f < 25; ++f)
        b.Draw();
    const double progress = b.layer.progress();
    const int index = b.layer.curindex();
    b.layer.ondevicelost();
    ResetDevice(*b.device, kW, kH);
    b.layer.ondevicereset();
    const QImage frame = b.Draw();
    EXPECT_EQ(b.layer.page(0), page0);
    EXPECT_EQ(b.layer.curindex(), index);
    EXPECT_DOUBLE_EQ(b.layer.progress(), progress + 4.0);
    const int p = static_cast<int>(b.layer.realprogress());
    EXPECT_EQ(ShownColumns(frame, 100), ScrolledColumns(false, index, p, 3, 100));
}

}  // namespace
}  // namespace kav::layers
