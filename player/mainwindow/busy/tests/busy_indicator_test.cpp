#include "player/mainwindow/busy/busy_indicator.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <thread>

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QWidget>

#include "player/foundation/settings/desktop_bitmaps.h"
#include "player/mainwindow/busy/busy_messages.h"
#include "testing/stepped_clock.h"

namespace kav::mainwindow {
namespace {

using kav::testing::SteppedClock;

// Delivers what the animation thread has queued (frames, message 2034).
void PumpPending() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QByteArray SolidPng(QColor color, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Two visible program windows, a message window that counts 2034, and an indicator on a stepped clock
// with a red and a blue 36 x 36 frame.
class BusyIndicatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        main_.setGeometry(100, 100, 400, 300);
        main_.show();
        dialog_.setGeometry(600, 100, 200, 100);
        dialog_.show();
        messages_.Bind(kav::foundation::kMsgBusyVisible, [this](kav::win::WParam w, kav::win::LParam l) {
            posts_.emplace_back(w, l);
            return 0;
        });
    }

    std::unique_ptr<BusyIndicator> Make(int circleTimers, std::vector<QByteArray> frames) {
        auto settings = std::make_shared<kav::foundation::KavrinovaSettings>();
        settings->CircleTimers = circleTimers;
        return std::make_unique<BusyIndicator>(
            BusyIndicatorConfig{std::move(frames), settings, clock_.get()});
    }
    std::vector<QByteArray> RedBlue() const { return {SolidPng(Qt::red, 36), SolidPng(Qt::blue, 36)}; }

    // A fresh clock for the next show (the previous indicator's thread has ended).
    void NewClock() {
        clock_ = std::make_unique<SteppedClock>();
        granted_ = 0;
    }

    // Lets the thread run until it has run `ticks` ticks in all and waits in the sleep after the last;
    // then delivers what it posted.
    void RunTicks(int ticks) {
        clock_->Grant(ticks - 1 - granted_);
        granted_ = ticks - 1;
        ASSERT_TRUE(clock_->WaitForSleeps(ticks));
        PumpPending();
    }

    QWidget main_;
    QWidget dialog_;
    kav::win::MessageWindow messages_;
    std::vector<std::pair<kav::win::WParam, kav::win::LParam>> posts_;
    std::unique_ptr<SteppedClock> clock_ = std::make_unique<SteppedClock>();
    int granted_ = 0;
};

TEST_F(BusyIndicatorTest, MessageIsPostedOnceWhenTheSpinnerBecomesVisible) {
    struct Case {
        int circleTimers;
        int32_t opcode;
        int ticks;  // how long the operation lasts, in 25 ms ticks
        size_t posts;
    };
    const Case cases[] = {
        {500, 3, 12, 0},                 // 300 ms: never visible
        {500, 3, 24, 0},                 // the 24th tick is not yet
        {500, 3, 25, 1},                 // the 25th tick is
        {500, 3, 80, 1},                 // 2 s: still exactly one
        {500, -1, 80, 0}, {0, 2, 5, 1},  // no delay: the first fifth tick
        {0, 2, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.circleTimers << " ms, opcode " << c.opcode << ", " << c.ticks);
        posts_.clear();
        NewClock();
        auto busy = Make(c.circleTimers, RedBlue());
        busy->ShowBusyWait(&main_, messages_.handle(), c.opcode, 9);
        EXPECT_FALSE(main_.isEnabled());
        EXPECT_FALSE(dialog_.isEnabled());
        EXPECT_TRUE(busy->form().isVisible());
        EXPECT_TRUE(busy->form().isEnabled());
        RunTicks(c.ticks);
        ASSERT_EQ(posts_.size(), c.posts);
        if (c.posts == 1) {
            EXPECT_EQ(posts_[0].first, static_cast<kav::win::WParam>(c.opcode));
            EXPECT_EQ(posts_[0].second, 9);
        }
        busy->HideBusyWait();
        PumpPending();
        EXPECT_EQ(posts_.size(), c.posts);
        EXPECT_TRUE(main_.isEnabled());
        EXPECT_TRUE(dialog_.isEnabled());
        EXPECT_FALSE(busy->form().isVisible());
    }
}

TEST_F(BusyIndicatorTest, FramesTurnOnlyOnceVisibleAndTheLastIsEmpty) {
    auto busy = Make(500, RedBlue());
    busy->ShowBusyWait(&main_, messages_.handle(), -1, 0);
    const auto center = [&] { return busy->form().CurrentFrame().pixelColor(18, 18); };
    RunTicks(20);  // four frames drawn, all nearly transparent
    EXPECT_EQ(busy->form().FramesShown(), 4);
    EXPECT_EQ(center().alpha(), 2);
    EXPECT_EQ(center().red(), 0);
    RunTicks(25);  // visible: the frame index has wrapped to the first frame
    EXPECT_EQ(busy->form().FramesShown(), 5);
    EXPECT_EQ(center(), QColor(Qt::red));
    RunTicks(30);
    EXPECT_EQ(center(), QColor(Qt::blue));
    busy->HideBusyWait();
    PumpPending();
    EXPECT_EQ(busy->form().FramesShown(), 7);
    EXPECT_EQ(center().alpha(), 2) << "the last frame after the stop is empty";
}

TEST_F(BusyIndicatorTest, SmallerFrameIsCentredAndNoFramesStillWork) {
    auto busy = Make(0, {SolidPng(Qt::green, 10)});
    busy->ShowBusyWait(&main_, messages_.handle(), -1, 0);
    RunTicks(5);
    const QImage& frame = busy->form().CurrentFrame();
    EXPECT_EQ(frame.pixelColor(13, 13), QColor(Qt::green));
    EXPECT_EQ(frame.pixelColor(22, 22), QColor(Qt::green));
    EXPECT_EQ(frame.pixelColor(12, 12).alpha(), 2);
    EXPECT_EQ(frame.pixelColor(23, 23).alpha(), 2);
    busy->HideBusyWait();

    NewClock();
    auto empty = Make(0, {});
    empty->ShowBusyWait(&main_, messages_.handle(), 4, 0);
    RunTicks(10);
    EXPECT_EQ(posts_.size(), 1u);
    EXPECT_EQ(empty->form().CurrentFrame().pixelColor(18, 18).alpha(), 2);
    empty->HideBusyWait();
    EXPECT_TRUE(main_.isEnabled());
}

TEST_F(BusyIndicatorTest, BuiltInSpinnerFramesShowSomething) {
    std::vector<QByteArray> frames;
    kav::foundation::LoadCircleProgressFrames(frames);
    ASSERT_FALSE(frames.empty());
    auto busy = Make(0, frames);
    busy->ShowBusyWait(&main_, messages_.handle(), -1, 0);
    RunTicks(5);
    const QImage frame = busy->form().CurrentFrame().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            drawn += qAlpha(frame.pixel(x, y)) > 2 ? 1 : 0;
    EXPECT_GT(drawn, 0);
    busy->HideBusyWait();
}

TEST_F(BusyIndicatorTest, SecondHideChangesNothingAndDisabledWindowsStayDisabled) {
    auto busy = Make(500, RedBlue());
    busy->HideBusyWait();  // a hide without a show
    EXPECT_TRUE(main_.isEnabled());

    dialog_.setEnabled(false);  // disabled by the program before the show
    busy->ShowBusyWait(&main_, messages_.handle(), 3, 0);
    EXPECT_FALSE(main_.isEnabled());
    busy->HideBusyWait();
    EXPECT_TRUE(main_.isEnabled());
    EXPECT_FALSE(dialog_.isEnabled()) << "only the windows the show disabled come back";

    main_.setEnabled(false);  // the program disables a window after the hide
    busy->HideBusyWait();
    EXPECT_FALSE(main_.isEnabled());
    EXPECT_FALSE(busy->IsRunning());
}

TEST_F(BusyIndicatorTest, FormIsPlacedOverTheParentWindow) {
    auto busy = Make(500, {});
    main_.move(-300, 40);
    busy->ShowBusyWait(&main_, 0, -1, 0);
    const QRect parent = main_.frameGeometry();
    EXPECT_EQ(busy->form().pos(), BusyFormPosition(parent));
    EXPECT_EQ(busy->form().pos().x(), 0);
    EXPECT_EQ(busy->form().size(), QSize(36, 36));
    busy->HideBusyWait();
}

TEST_F(BusyIndicatorTest, ProgramWideIndicatorOnlyWorksBetweenCreateAndFree) {
    ShowBusyWait(&main_, messages_.handle(), 3, 0);  // none yet: nothing happens
    EXPECT_TRUE(main_.isEnabled());
    createwaitform(BusyIndicatorConfig{{}, nullptr, clock_.get()});
    ASSERT_NE(WaitForm(), nullptr);
    ShowBusyWait(&main_, messages_.handle(), 3, 0);
    EXPECT_FALSE(main_.isEnabled());
    HideBusyWait();
    EXPECT_TRUE(main_.isEnabled());
    ShowBusyWait(&main_, messages_.handle(), 3, 0);
    freewaitform();  // ends a running show
    EXPECT_EQ(WaitForm(), nullptr);
    EXPECT_TRUE(main_.isEnabled());
}

// What the X server shows at the middle of a window, asked over a connection of the test's own.
class ServerPixel {
  public:
    ServerPixel() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~ServerPixel() { xcb_disconnect(connection_); }
    std::optional<QRgb> At(WId window, int x, int y) const {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(window),
                          static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, ~0u),
            nullptr);
        if (!reply) return std::nullopt;  // not on screen yet
        std::optional<QRgb> pixel;
        if (xcb_get_image_data_length(reply) >= 4) {
            const uint8_t* bgr = xcb_get_image_data(reply);
            pixel = qRgb(bgr[2], bgr[1], bgr[0]);
        }
        std::free(reply);
        return pixel;
    }

  private:
    xcb_connection_t* connection_;
};

// The spinner turns while the window thread is blocked: between the show and the hide this thread
// runs no event, and still both frames, red and blue, reach the wait form's window on the X server.
TEST_F(BusyIndicatorTest, SpinnerTurnsWhileTheWindowThreadIsBlocked) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    auto settings = std::make_shared<kav::foundation::KavrinovaSettings>();
    settings->CircleTimers = 0;
    BusyIndicator indicator(BusyIndicatorConfig{RedBlue(), settings, &kav::win::SystemClock()});
    indicator.ShowBusyWait(&main_, messages_.handle(), kBusyNoContinuation, 0);
    const WId form = indicator.form().winId();
    const ServerPixel server;
    std::set<QRgb> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (seen.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        if (const auto pixel =
                server.At(form, kav::common::kBusyFormSize / 2, kav::common::kBusyFormSize / 2);
            pixel && (*pixel == qRgb(255, 0, 0) || *pixel == qRgb(0, 0, 255)))
            seen.insert(*pixel);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    indicator.HideBusyWait();
    EXPECT_EQ(seen, (std::set<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)}));
}

}  // namespace
}  // namespace kav::mainwindow
