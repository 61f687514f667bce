// Runs plazor under a virtual X server whose screen is split into three side-by-side monitors of
// 1920, 1280 and 1024 pixels, moves the mouse with xdotool and reads the screen back through Xlib.
// There is no compositor: the overlays show the desktop as it was when they opened (the server's black
// root unless a test paints it) with white lines and text over it.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <chrono>
#include <functional>
#include <thread>

#include "mousepos/overlay_layout.h"
#include "mousepos/tests/x_root_grab.h"
#include "testing/wait_until.h"

namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kav::testing::kWaitLimit) {
    return kav::testing::WaitUntil(done, limit, 50ms);
}

class VirtualDisplay {
  public:
    VirtualDisplay() {
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "4224x800x24", "-nolisten", "tcp"});
        if (!server_.waitForStarted(5000)) return;
        // The server writes its display number once it accepts clients.
        if (!WaitFor([&] { return server_.canReadLine() || server_.waitForReadyRead(100); })) return;
        name_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("DISPLAY", name_);
        env_.insert("QT_QPA_PLATFORM", "xcb");
        grab_ = std::make_unique<kav::testing::XRootGrab>(name_.toStdString());
    }
    ~VirtualDisplay() {
        grab_.reset();
        server_.terminate();
        server_.waitForFinished(5000);
    }

    bool ok() const { return grab_ && grab_->connected(); }
    const QProcessEnvironment& env() const { return env_; }

    // Runs a tool on this display; true when it ended with 0.
    bool Run(const QString& program, const QStringList& arguments, QString* out = nullptr) {
        QProcess tool;
        tool.setProcessEnvironment(env_);
        tool.start(program, arguments);
        if (!tool.waitForFinished(10000)) return false;
        if (out) *out = QString::fromLocal8Bit(tool.readAllStandardOutput());
        return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

    // The screen's pixels in one rectangle.
    QImage Grab(int x, int y, int width, int height) const { return grab_->Grab(x, y, width, height); }

  private:
    QProcess server_;
    QString name_;
    QProcessEnvironment env_;
    std::unique_ptr<kav::testing::XRootGrab> grab_;
};

// The label as plazor draws it, over black.
QImage ExpectedLabel(const QString& text) {
    using namespace kav::mousepos;
    QImage image(kLabelWidth, kLabelHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0, 0, 0, 1));
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0, 0, 0, 220));
    QFont font(QString::fromLatin1(kLabelFontFamily));
    font.setPixelSize(kLabelFontPixels);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// Pixels whose brightness differs by more than a third between two pictures of one size.
int Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 85 ? 1 : 0;
    return n;
}

int CountWhite(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    return n;
}

TEST(PlazorX11, CrosshairAndLabelOnTheThirdMonitorAndAClickEndsIt) {
    for (const char* tool : {"Xvfb", "xrandr", "xdotool"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    ASSERT_TRUE(x.Run("xrandr", {"--setmonitor", "A", "1920/508x800/212+0+0", "screen"}));
    ASSERT_TRUE(x.Run("xrandr", {"--setmonitor", "B", "1280/338x800/212+1920+0", "none"}));
    ASSERT_TRUE(x.Run("xrandr", {"--setmonitor", "C", "1024/271x800/212+3200+0", "none"}));
    QString monitors;
    ASSERT_TRUE(x.Run("xrandr", {"--listmonitors"}, &monitors));
    ASSERT_TRUE(monitors.startsWith("Monitors: 3")) << monitors.toStdString();

    QProcess plazor;
    plazor.setProcessEnvironment(x.env());
    plazor.start(KAV_PLAZOR, {"1"});
    ASSERT_TRUE(plazor.waitForStarted(5000));
    QString windows;
    ASSERT_TRUE(WaitFor([&] {
        return x.Run("xdotool", {"search", "--onlyvisible", "--name", "Mouse Position"}, &windows) &&
               windows.split('\n', Qt::SkipEmptyParts).size() == 3;
    })) << windows.toStdString()
        << plazor.readAllStandardError().toStdString();

    // The mouse at desktop (3300, 5): the third monitor's x 100.
    ASSERT_TRUE(x.Run("xdotool", {"mousemove", "3300", "5"}));
    ASSERT_TRUE(WaitFor([&] { return x.Grab(3300, 300, 1, 1).pixel(0, 0) == qRgb(255, 255, 255); }))
        << "no vertical line at x 3300";
    const QImage third = x.Grab(3200, 0, 1024, 800);
    EXPECT_EQ(third.pixel(100, 700), qRgb(255, 255, 255));  // vertical line, full height
    EXPECT_EQ(third.pixel(1000, 5), qRgb(255, 255, 255));   // horizontal line, full width
    EXPECT_EQ(third.pixel(99, 300), qRgb(0, 0, 0));
    EXPECT_EQ(third.pixel(500, 6), qRgb(0, 0, 0));
    // The label at (115, 20), reading "X:3300  Y:5" as plazor's own drawing of that text does.
    const QImage label = third.copy(115, 20, kav::mousepos::kLabelWidth, kav::mousepos::kLabelHeight);
    EXPECT_GT(CountWhite(label), 40);
    // The X server's font settings may shade a few edge pixels differently; the glyphs stay.
    EXPECT_LE(Difference(label, ExpectedLabel("X:3300  Y:5")), 8);
    EXPECT_GT(Difference(label, ExpectedLabel("X:3301  Y:5")), 30);
    // The other monitors show no crosshair.
    EXPECT_EQ(CountWhite(x.Grab(0, 0, 3200, 800)), 0);

    // The Left arrow moves the mouse one pixel.
    ASSERT_TRUE(x.Run("xdotool", {"key", "Left"}));
    EXPECT_TRUE(WaitFor([&] { return x.Grab(3299, 300, 1, 1).pixel(0, 0) == qRgb(255, 255, 255); }))
        << "the Left arrow did not move the crosshair";
    QString location;
    ASSERT_TRUE(x.Run("xdotool", {"getmouselocation"}, &location));
    EXPECT_TRUE(location.startsWith("x:3299 y:5 ")) << location.toStdString();

    // Near the right edge the label goes left of the crosshair.
    ASSERT_TRUE(x.Run("xdotool", {"mousemove", "4200", "400"}));
    ASSERT_TRUE(WaitFor([&] { return x.Grab(4200, 100, 1, 1).pixel(0, 0) == qRgb(255, 255, 255); }));
    EXPECT_LE(Difference(x.Grab(4200 - 135, 415, kav::mousepos::kLabelWidth, kav::mousepos::kLabelHeight),
                         ExpectedLabel("X:4200  Y:400")),
              8);

    // One monitor fewer: its overlay goes.
    ASSERT_TRUE(x.Run("xrandr", {"--delmonitor", "C"}));
    EXPECT_TRUE(WaitFor([&] {
        return x.Run("xdotool", {"search", "--onlyvisible", "--name", "Mouse Position"}, &windows) &&
               windows.split('\n', Qt::SkipEmptyParts).size() == 2;
    })) << windows.toStdString();

    // A click ends the program.
    ASSERT_TRUE(x.Run("xdotool", {"mousemove", "100", "100"}));
    ASSERT_TRUE(x.Run("xdotool", {"click", "1"}));
    ASSERT_TRUE(plazor.waitForFinished(5000));
    EXPECT_EQ(plazor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(plazor.exitCode(), 0);
}

// Without a compositor a see-through overlay would show as black over the whole desktop, hiding the
// windows the operator wants to place: the desktop stays in sight behind the crosshair.
TEST(PlazorX11, DesktopStaysInSightWithoutACompositor) {
    for (const char* tool : {"Xvfb", "xsetroot", "xdotool"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    ASSERT_TRUE(x.Run("xsetroot", {"-solid", "#336699"}));
    ASSERT_TRUE(WaitFor([&] { return x.Grab(600, 400, 1, 1).pixel(0, 0) == qRgb(0x33, 0x66, 0x99); }));

    QProcess plazor;
    plazor.setProcessEnvironment(x.env());
    plazor.start(KAV_PLAZOR, {"1"});
    ASSERT_TRUE(plazor.waitForStarted(5000));
    QString windows;
    ASSERT_TRUE(WaitFor([&] {
        return x.Run("xdotool", {"search", "--onlyvisible", "--name", "Mouse Position"}, &windows) &&
               !windows.trimmed().isEmpty();
    })) << plazor.readAllStandardError().toStdString();
    ASSERT_TRUE(x.Run("xdotool", {"mousemove", "300", "200"}));
    ASSERT_TRUE(WaitFor([&] { return x.Grab(300, 600, 1, 1).pixel(0, 0) == qRgb(255, 255, 255); }))
        << "no crosshair at x 300";
    EXPECT_EQ(x.Grab(600, 400, 1, 1).pixel(0, 0), qRgb(0x33, 0x66, 0x99));
    EXPECT_EQ(x.Grab(4000, 700, 1, 1).pixel(0, 0), qRgb(0x33, 0x66, 0x99));
    EXPECT_EQ(x.Grab(1000, 200, 1, 1).pixel(0, 0), qRgb(255, 255, 255));  // the horizontal line

    ASSERT_TRUE(x.Run("xdotool", {"click", "1"}));
    ASSERT_TRUE(plazor.waitForFinished(5000));
    EXPECT_EQ(plazor.exitCode(), 0);
}

}  // namespace
