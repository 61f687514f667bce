// The notification banner driven the way the renderer drives it: made by the banner creator on a
// software device as large as the play window, played, drawn frame by frame, paused, stopped. Its
// worker and watcher threads poll on a manual clock; the test waits for their states, never for time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/controllers/banner/mctrl_message_text.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/static_picture_layer.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/message/scroll_message_layer.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;
using kav::foundation::tnotification_msg;

constexpr int kWindowW = 160;
constexpr int kWindowH = 60;
constexpr QRgb kBackdrop = 0xFF202020u;

// Waits (without sleeping) until `ready` holds, pumping the test thread's events; false after a
// generous bound so that a broken thread fails the test instead of hanging it.
template <typename F>
bool Eventually(F ready) {
    return kav::testing::StepUntil(ready, [] {
        QCoreApplication::processEvents();
        std::this_thread::yield();
    });
}

// Whether nothing was drawn over the backdrop.
bool OnlyBackdrop(const QImage& frame) {
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != kBackdrop) return false;
    return true;
}

QRgb ColumnColour(int c) {
    return qRgb((c * 5) & 0xFF, (c * 11) & 0xFF, 200);
}

// A one-line text strip whose columns carry their own colours.
QByteArray Strip(int width, int height) {
    QImage strip(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            strip.setPixel(x, y, ColumnColour(x));
    return kav::layers::EncodePng(strip);
}

tnotification_msg Message(int runStyle = 0, bool loop = false, int passes = 10) {
    tnotification_msg m;
    m.p_left = 10;
    m.p_right = 20;
    m.p_bottom = 4;
    m.p_height = 12;
    m.p_run_stunle = runStyle;
    m.p_run_speed = 0;
    m.p_run_loop = loop;
    m.p_run_looptimes = passes;
    m.p_run_inteval = 1;
    return m;
}

struct Screen {
    Screen() : device(kav::layers::testing::PlayerDevice(kWindowW, kWindowH)) {}
    std::shared_ptr<TMCtrlMessageText> Make(const tnotification_msg& m, BannerEnvironment env = {}) {
        env.clock = &clock;
        if (!env.textStrip) env.textStrip = [](const tnotification_msg&) { return Strip(50, 12); };
        auto made = CreateNotificationBanner(window.handle(), device, m, std::move(env));
        return std::dynamic_pointer_cast<TMCtrlMessageText>(made);
    }
    QImage Draw(TAreaController& banner) {
        device->Clear({}, kBackdrop);
        banner.draw2DSence(true);
        return kav::layers::testing::Frame(*device);
    }
    kav::win::ManualClock clock;
    kav::win::MessageWindow window;
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
};

struct PlaceCase {
    int windowW, windowH, left, right, bottom, height;
    int x, y, w, h;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

// The banner sits at the bottom of the play window inside the left, right and bottom margins.
TEST_P(Placement, BottomOfThePlayWindowWithTheMargins) {
    const PlaceCase c = GetParam();
    auto device = kav::layers::testing::PlayerDevice(c.windowW, c.windowH);
    tnotification_msg m = Message();
    m.p_left = c.left;
    m.p_right = c.right;
    m.p_bottom = c.bottom;
    m.p_height = c.height;
    kav::win::ManualClock clock;
    BannerEnvironment env;
    env.clock = &clock;
    auto banner = std::dynamic_pointer_cast<TMCtrlMessageText>(CreateNotificationBanner(7, device, m, env));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->Opened());
    EXPECT_EQ(banner->fa_left(), c.x);
    EXPECT_EQ(banner->fa_top(), c.y);
    EXPECT_EQ(banner->fa_width(), c.w);
    EXPECT_EQ(banner->fa_height(), c.h);
    const auto& v = banner->MessageLayer()->vertices();
    EXPECT_EQ(v[0].x, c.x);
    EXPECT_EQ(v[2].y, c.y + c.h);
    banner->Stop_new();
}

INSTANTIATE_TEST_SUITE_P(Windows, Placement,
                         ::testing::Values(PlaceCase{1920, 1080, 10, 10, 20, 48, 10, 1012, 1900, 48},
                                           PlaceCase{320, 64, 0, 0, 0, 16, 0, 48, 320, 16},
                                           PlaceCase{320, 64, 5, 15, 8, 20, 5, 36, 300, 20}));

TEST(BannerController, WithoutADeviceNothingIsMadeOrDrawn) {
    EXPECT_EQ(CreateNotificationBanner(1, nullptr, Message()), nullptr);
    kav::win::ManualClock clock;
    BannerEnvironment env;
    env.clock = &clock;
    TMCtrlMessageText banner(env);
    banner.Open(1, 100, 50, nullptr, Message());
    EXPECT_EQ(banner.draw2DSence(true), kav::d3d::kPointer);
    banner.Stop_new();
}

// A record without a measured height gets one line of its text in its font.
TEST(BannerController, UnmeasuredHeightTakesOneLineOfTheText) {
    Screen s;
    tnotification_msg m = Message();
    m.p_height = 0;
    m.p_text = "Attention";
    auto banner = s.Make(m);
    EXPECT_GT(banner->fa_height(), 8);
    EXPECT_EQ(banner->fa_top(), kWindowH - banner->fa_height() - m.p_bottom);
    banner->Stop_new();
}

// The background colour fills the banner at its opacity, the text runs over it, nothing is drawn
// outside the banner; with a transparent background only the text is drawn.
TEST(BannerController, DrawsBackgroundAndTextInsideTheBanner) {
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        Screen s;
        tnotification_msg m = Message();
        m.p_bk_transparent = transparent;
        m.p_bk_color = 0x0000FF;  // red
        m.p_bk_alpha = 100;
        auto banner = s.Make(m);
        banner->play();
        ASSERT_TRUE(Eventually([&] { return banner->TextLoaded(); }));
        EXPECT_EQ(banner->fcurplaystunt(), kav::layers::kStuntScrollLeft);
        EXPECT_EQ(banner->MessageLayer()->m_fxname, "Continuous_left");
        EXPECT_FLOAT_EQ(banner->MessageLayer()->m_speed, 8.0f);  // 17 - 9: two pixels per frame
        QImage frame;
        for (int f = 0; f < 30; ++f)
            frame = s.Draw(*banner);
        const QRect area(10, kWindowH - 4 - 12, kWindowW - 30, 12);
        int text = 0, background = 0;
        for (int y = 0; y < kWindowH; ++y) {
            for (int x = 0; x < kWindowW; ++x) {
                const QRgb p = frame.pixel(x, y);
                if (!area.contains(x, y)) {
                    ASSERT_EQ(p, kBackdrop) << x << "," << y;
                } else if (p == qRgb(255, 0, 0)) {
                    ++background;
                } else if (p != kBackdrop) {
                    ++text;
                } else {
                    ASSERT_TRUE(transparent) << "backdrop inside the banner at " << x << "," << y;
                }
            }
        }
        // 30 frames at two pixels: the text has moved 60 pixels in from the right edge.
        EXPECT_EQ(text, 50 * 12);
        EXPECT_EQ(background, transparent ? 0 : (area.width() - 50) * 12);
        EXPECT_EQ(frame.pixel(area.right() + 1 - 60, area.top()), ColumnColour(0));
        EXPECT_EQ(frame.pixel(area.right() + 1 - 11, area.bottom()), ColumnColour(49));
        banner->Stop_new();
    }
}

// A background picture is fitted over the banner by its show mode; a picture that cannot be read
// leaves the background out but the text still runs.
TEST(BannerController, BackgroundPictureOrItsAbsence) {
    kav::testing::TempDir dir;
    const auto file = (dir.path() / "bk.png").string();
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 255, 0));
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        Screen s;
        tnotification_msg m = Message();
        m.p_bk_transparent = false;
        m.p_bk_mode = 1;
        m.p_bk_pic_name = missing ? file + ".none" : file;
        auto banner = s.Make(m);
        banner->play();
        ASSERT_TRUE(Eventually([&] { return banner->TextLoaded(); }));
        EXPECT_EQ(banner->BackgroundLayer()->GetCurtexture() != nullptr, !missing);
        const QImage frame = s.Draw(*banner);
        const QRgb corner = frame.pixel(10, kWindowH - 4 - 12);
        EXPECT_EQ(corner, missing ? kBackdrop : qRgb(0, 255, 0));
        EXPECT_TRUE(banner->MessageLayer()->m_startplay);
        banner->Stop_new();
    }
}

TEST(BannerBackground, PictureShowModes) {
    kav::testing::TempDir dir;
    const auto file = (dir.path() / "wide.png").string();
    QImage picture(8, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    struct Case {
        int mode;
        QRect covered;  // of a 16 x 16 background
    };
    for (const Case c :
         {Case{0, QRect(0, 0, 16, 16)}, Case{1, QRect(0, 6, 16, 4)}, Case{2, QRect(4, 7, 8, 2)}}) {
        SCOPED_TRACE(c.mode);
        tscrollbkinfo info;
        info.BkPicName = file;
        info.BkPicShowMode = c.mode;
        info.FContainerwidth = info.FContainerheight = 16;
        const QImage png = makebackgroundpicture(info).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(png.isNull());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(qAlpha(png.pixel(x, y)) != 0, c.covered.contains(x, y)) << x << "," << y;
    }
    tscrollbkinfo colour;
    colour.FContainerwidth = colour.FContainerheight = 2;
    colour.FContainerBkColor = 0x00FF00;
    colour.FContainerBkAlpha = 50;
    const QImage png = makebackgroundpicture(colour).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 128);
    EXPECT_EQ(qGreen(png.pixel(1, 1)), 255);
    tscrollbkinfo missing = colour;
    missing.BkPicName = file + ".none";
    EXPECT_THROW(makebackgroundpicture(missing), std::runtime_error);
}

TEST(BannerSpeedTable, SpeedIndexesAreClamped) {
    struct Case {
        int style, index;
        float speed;
    };
    for (const Case c : {Case{0, 0, 8}, Case{1, 7, 1}, Case{0, 9, 1}, Case{1, -3, 8}, Case{2, 3, 14}}) {
        EXPECT_FLOAT_EQ(BannerSpeed(c.style, c.index), c.speed) << c.style << " " << c.index;
    }
}

// Pause holds the text where it is (the frame is still drawn); play resumes it.
TEST(BannerController, PauseHoldsAndPlayResumes) {
    Screen s;
    auto banner = s.Make(Message());
    banner->play();
    ASSERT_TRUE(Eventually([&] { return banner->TextLoaded(); }));
    for (int f = 0; f < 10; ++f)
        s.Draw(*banner);
    banner->pause();
    EXPECT_TRUE(banner->Paused());
    EXPECT_FALSE(banner->Playing());
    const QImage held = s.Draw(*banner);
    EXPECT_NE(held.pixel(kWindowW - 21, kWindowH - 5), kBackdrop);
    for (int f = 0; f < 20; ++f)
        ASSERT_EQ(s.Draw(*banner), held);
    banner->play();
    EXPECT_TRUE(banner->Playing());
    EXPECT_NE(s.Draw(*banner), held);
    banner->Stop_new();
}

// After its passes the banner's watcher frees the worker, stops drawing the background and tells the
// owner once; without a pass count the banner runs on and tells nobody.
TEST(BannerController, PassesDoneRemoveTheBannerOnce) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        Screen s;
        std::atomic<int> told{0};
        BannerEnvironment env;
        env.onComplete = [&](TAreaController&) { ++told; };
        tnotification_msg m = Message(0, loop, 2);
        m.p_bk_transparent = false;
        auto banner = s.Make(m, env);
        banner->play();
        ASSERT_TRUE(Eventually([&] { return banner->TextLoaded(); }));
        // Each pass is at most 140 frames here: two steps of the banner width at two pixels.
        for (int f = 0; f < 400; ++f)
            s.Draw(*banner);
        EXPECT_EQ(banner->MessageComplete(), loop);
        if (loop) {
            ASSERT_TRUE(Eventually([&] { return told.load() == 1; }));
            EXPECT_TRUE(banner->WorkerRemoved());
            EXPECT_FALSE(banner->fshowbk());
            EXPECT_EQ(banner->MessageLayer()->loop_len(), 2);
            // The finished banner draws nothing more.
            EXPECT_TRUE(OnlyBackdrop(s.Draw(*banner)));
        } else {
            EXPECT_TRUE(banner->MessageLayer()->m_startplay);
            EXPECT_FALSE(banner->WorkerRemoved());
        }
        EXPECT_EQ(told.load(), loop ? 1 : 0);
        banner->Stop_new();
        EXPECT_EQ(told.load(), loop ? 1 : 0);
    }
}

// Without an owner's hook the watcher posts 5025 (wParam 1) to the play window.
TEST(BannerController, PassesDonePostToThePlayWindow) {
    Screen s;
    std::vector<std::pair<kav::win::WParam, kav::win::LParam>> posted;
    s.window.Bind(kav::foundation::kMsgPlayWindowNotificationDone,
                  [&](kav::win::WParam w, kav::win::LParam l) {
                      posted.emplace_back(w, l);
                      return 0;
                  });
    auto banner = s.Make(Message(1, true, 1));
    banner->play();
    ASSERT_TRUE(Eventually([&] { return banner->TextLoaded(); }));
    EXPECT_EQ(banner->MessageLayer()->m_fxname, "Continuous_right");
    kav::testing::StepUntil([&] { return banner->MessageComplete(); }, [&] { s.Draw(*banner); });
    ASSERT_TRUE(Eventually([&] { return !posted.empty(); }));
    kav::testing::PumpPending();
    EXPECT_EQ(posted, (std::vector<std::pair<kav::win::WParam, kav::win::LParam>>{{1, 0}}));
    banner->Stop_new();
}

// Static pages: the message wraps into pages of the banner's size, each held for its hold time.
TEST(BannerController, StaticMessageIsPagedAndHeld) {
    Screen s;
    tnotification_msg m = Message(2);
    m.p_text = "WWWWW\r\nWWWWW WWWWW";
    m.p_height = 0;
    m.p_left = m.p_right = 0;
    m.p_font_color = 0xFFFFFF;
    m.p_run_inteval = 2;
    BannerEnvironment env;
    env.textStrip = [](const tnotification_msg&) -> QByteArray {
        ADD_FAILURE() << "static pages use their own layout";
        return {};
    };
    auto banner = s.Make(m, env);
    banner->play();
    ASSERT_TRUE(Eventually([&] { return banner->TextLoaded(); }));
    EXPECT_EQ(banner->MessageLayer()->m_fxname, "static_art");
    const int pages = banner->MessageLayer()->pagecount();
    const int lineWidth = static_cast<int>(renderstatictext(m, 10000, banner->fa_height()).width());
    ASSERT_GE(pages, 2);
    EXPECT_GE(lineWidth, 10000);
    EXPECT_EQ(banner->MessageLayer()->m_interval, 2);
    int frames = 0;
    while (banner->MessageLayer()->curindex() == 0 && frames < 1000) {
        s.Draw(*banner);
        ++frames;
    }
    EXPECT_EQ(frames, 2 * kav::layers::kHoldFramesPerUnit + 1);
    banner->Stop_new();
}

// A run style outside 0..2 loads no effect: only the background shows, the banner never completes.
TEST(BannerController, UnknownRunStyleShowsOnlyTheBackground) {
    Screen s;
    std::atomic<int> told{0};
    BannerEnvironment env;
    env.onComplete = [&](TAreaController&) { ++told; };
    tnotification_msg m = Message(5, true, 1);
    m.p_bk_transparent = false;
    m.p_bk_color = 0xFF0000;  // blue
    auto banner = s.Make(m, env);
    banner->play();
    ASSERT_TRUE(Eventually([&] { return banner->TextLoaded(); }));
    QImage frame;
    for (int f = 0; f < 300; ++f)
        frame = s.Draw(*banner);
    const QRect area(10, kWindowH - 16, kWindowW - 30, 12);
    for (int x = area.left(); x <= area.right(); ++x)
        ASSERT_EQ(frame.pixel(x, area.top() + 3), qRgb(0, 0, 255)) << x;
    EXPECT_FALSE(banner->MessageComplete());
    EXPECT_EQ(told.load(), 0);
    banner->Stop_new();
}

// Stop ends both threads and frees the layers, also while the worker is still preparing; a stopped
// banner draws nothing, and freeing an unstopped banner stops it.
TEST(BannerController, StopEndsThreadsAndFreesLayers) {
    Screen s;
    auto banner = s.Make(Message());
    banner->play();
    banner->Stop_new();
    EXPECT_TRUE(banner->Stoped());
    EXPECT_FALSE(banner->Playing());
    EXPECT_EQ(banner->MessageLayer(), nullptr);
    EXPECT_EQ(banner->BackgroundLayer(), nullptr);
    EXPECT_TRUE(OnlyBackdrop(s.Draw(*banner)));
    banner->play();  // no longer opened
    EXPECT_FALSE(banner->Playing());
    banner->Stop_new();  // a second stop is harmless

    auto running = s.Make(Message());
    running->play();
    ASSERT_TRUE(Eventually([&] { return running->TextLoaded(); }));
    std::weak_ptr<TMCtrlMessageText> watch = running;
    running.reset();
    EXPECT_TRUE(watch.expired());
}

// Device loss and reset: the banner keeps its text and position and goes on drawing.
TEST(BannerController, DeviceResetKeepsTheText) {
    Screen s;
    auto banner = s.Make(Message());
    banner->play();
    ASSERT_TRUE(Eventually([&] { return banner->TextLoaded(); }));
    for (int f = 0; f < 15; ++f)
        s.Draw(*banner);
    const double progress = banner->MessageLayer()->progress();
    banner->ondevicelost();
    kav::layers::testing::ResetDevice(*s.device, kWindowW, kWindowH);
    banner->ondevicereset();
    const QImage frame = s.Draw(*banner);
    EXPECT_DOUBLE_EQ(banner->MessageLayer()->progress(), progress + 2.0);
    EXPECT_NE(frame.pixel(kWindowW - 21, kWindowH - 5), kBackdrop);
    banner->Stop_new();
}

}  // namespace
}  // namespace kav::controllers
