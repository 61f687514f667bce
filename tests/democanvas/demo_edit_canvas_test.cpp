// As an operator sees it: the bundled demo opened in the editor, its program chosen in the tree, and
// the play window's edit canvas shows every area of the program with its guide frame and what its
// element draws over the program's background. Under a virtual X server the screen itself is grabbed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/output/window/play_window.h"
#include "player/render/renderer/play_d3d_render.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::mainwindow {
namespace {

constexpr int kW = 384, kH = 192;
// The demo program's background colour once it is switched on (TColor 13395456).
constexpr QRgb kBackground = 0xFF0066CCu;

bool IsYellow(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 170 && qBlue(p) < 100;
}
bool IsRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120;
}
bool IsOrange(QRgb p) {
    return qRed(p) > 230 && qGreen(p) > 140 && qGreen(p) < 200 && qBlue(p) < 60;
}
bool IsGreen(QRgb p) {
    return qRed(p) < 80 && qGreen(p) > 160 && qBlue(p) < 160;
}

// The demo's areas as the project places them, with what their elements draw: the welcome text in
// yellow, the running line in red, the picture's orange disc and the clock's green face.
struct DemoArea {
    const char* name;
    QRect rect;
    bool (*content)(QRgb);
    bool ownBackground;  // the element covers the area with a picture of its own
};
const DemoArea kAreas[] = {{"Text area", QRect(0, 0, 384, 64), IsYellow, false},
                           {"Single-line area", QRect(0, 64, 384, 32), IsRed, false},
                           {"Picture area", QRect(0, 96, 192, 96), IsOrange, true},
                           {"Clock area", QRect(192, 96, 192, 96), IsGreen, false}};

bool IsWhite(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

bool Near(QRgb p, QRgb q) {
    return std::abs(qRed(p) - qRed(q)) < 16 && std::abs(qGreen(p) - qGreen(q)) < 16 &&
           std::abs(qBlue(p) - qBlue(q)) < 16;
}

// The demo home's project with the program background switched on.
std::filesystem::path MakeDemo(const std::filesystem::path& home) {
    QProcess make;
    make.start(QStringLiteral("bash"), {QStringLiteral(KAV_SOURCE_DIR "/scripts/make-demo-home"),
                                        QString::fromStdString(home.string())});
    EXPECT_TRUE(make.waitForFinished(30000));
    EXPECT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    const std::filesystem::path project = home / "Project" / "demo" / "demo.qy";
    QFile file(QString::fromStdString(project.string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    text.replace("\"Pro_BackGround\": 0", "\"Pro_BackGround\": 1");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return project;
}

// Renders one frame of the screen's canvas and waits until the window shows it.
QImage Shown(kav::render::TPlayD3DRender& renderer) {
    for (int round = 0; round < 3; ++round) {
        const int before = renderer.FrameCount();
        renderer.setrenderevent();
        QDeadlineTimer deadline(kav::testing::kWaitLimit);
        while (renderer.FrameCount() == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        renderer.RunOnPlayThread([] {});
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // What the virtual screen shows at the play window's place.
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, 0, 0, kW, kH)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    return renderer.Fd3dWindow()->Frame().convertToFormat(QImage::Format_RGB32);
}

TEST(DemoEditCanvas, ProgramShowsItsAreasWithGuideFramesAndContentOverItsBackground) {
    kav::testing::TempDir work;
    const std::filesystem::path project = MakeDemo(work.path() / "home");
    testing::MainWindowHarness h(1);
    h.settings->screens[0] = testing::TestScreen(0, 0, kW, kH);
    h.settings->Showframeborder = true;
    // Real play windows, as the player makes them.
    h.customize = [](MainWindowServices& services) { services.rendererEnvironment = nullptr; };
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    ASSERT_TRUE(w.project().OpenProjectPath(project));
    QTreeWidget* tree = testing::ScreenTree(w, 0);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    QTreeWidgetItem* program = tree->topLevelItem(0)->child(0);
    ASSERT_EQ(program->childCount(), 4);
    tree->setCurrentItem(program);

    const QImage canvas = Shown(*w.playWindows().gscreenrender(0));
    ASSERT_EQ(canvas.size(), QSize(kW, kH));
    for (const DemoArea& area : kAreas) {
        const QRect r = area.rect;
        // The dotted white guide frame along the top and left edges.
        int frame = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            frame += IsWhite(canvas.pixel(x, r.top())) ? 1 : 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            frame += IsWhite(canvas.pixel(r.left(), y)) ? 1 : 0;
        EXPECT_GT(frame, (r.width() + r.height()) / 4) << area.name;
        EXPECT_LT(frame, r.width() + r.height()) << area.name << ": a dotted frame, not a solid one";
        // The element's own drawing.
        int content = 0;
        for (int y = r.top() + 1; y < r.bottom(); ++y)
            for (int x = r.left() + 1; x < r.right(); ++x)
                content += area.content(canvas.pixel(x, y)) ? 1 : 0;
        EXPECT_GT(content, 100) << area.name;
        // The program background shows where the element draws nothing.
        if (!area.ownBackground) {
            const QRgb corner = canvas.pixel(r.right() - 3, r.bottom() - 3);
            EXPECT_TRUE(Near(corner, kBackground)) << area.name << std::hex << " 0x" << corner;
        }
    }
    // KAV_DEMO_CANVAS_SHOT=<file.png> keeps the picture for a look.
    if (const char* out = std::getenv("KAV_DEMO_CANVAS_SHOT")) canvas.save(QString::fromLocal8Bit(out));
}

}  // namespace
}  // namespace kav::mainwindow
