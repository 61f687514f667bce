// A real play window with its edit canvas: a scripted mouse drag moves an area, and the picture the
// window shows has the area at its new place. Runs on the offscreen platform and once more under a
// virtual X server, where the screen itself is grabbed too.
#include <gtest/gtest.h>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "platform/win/clock.h"
#include "player/foundation/shared/transition_list.h"
#include "player/layers/gif/tests/gif_fixture.h"
#include "player/mainwindow/playwindows/play_windows.h"
#include "player/model/core/play_page.h"
#include "player/output/window/play_window.h"
#include "player/render/canvas/canvas_records.h"
#include "testing/stereo_clip.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::mainwindow {
namespace {

using kav::render::canvas::kMsgAreaRect;
using kav::render::canvas::kMsgAreaSelect;
using kav::render::canvas::TAreaRectMsg;
using kav::render::canvas::TAreaSelectMsg;

constexpr int kW = 320, kH = 160;

struct CanvasWindow {
    explicit CanvasWindow(bool pipe = false, QRect rect = QRect(20, 20, 80, 40), std::string name = "A1") {
        kav::foundation::screenlist screen;
        screen.ileft = 40;
        screen.itop = 40;
        screen.iwidth = kW;
        screen.iheight = kH;
        screen.iname = "LED1";
        settings.screens = {screen};
        settings.WndRectCount = 1;
        settings.Showframeborder = true;
        PlayWindowsConfig config;
        config.settings = &settings;
        config.clock = &clock;
        config.logger =
            std::make_shared<spdlog::logger>("canvas", std::make_shared<spdlog::sinks::null_sink_mt>());
        config.startPacer = false;
        config.previewPipe = pipe;
        windows = std::make_unique<PlayWindows>(std::move(config));
        // The main window's part: take the selected area and apply the rectangle the canvas reports.
        main.Bind(kMsgAreaSelect, [this](kav::win::WParam, kav::win::LParam l) {
            const auto& m = *reinterpret_cast<const TAreaSelectMsg*>(l);
            if (m.SelLevel == 2) renderer().Selection().fCurSelTarget = m.AreaIndex;
            return kav::win::LResult{0};
        });
        main.Bind(kMsgAreaRect, [this](kav::win::WParam, kav::win::LParam l) {
            const auto& m = *reinterpret_cast<const TAreaRectMsg*>(l);
            reports.push_back(m);
            auto& area = *renderer().fPlayBillList()[0]->fPlayAreaList[static_cast<size_t>(m.AreaIndex)];
            area.SetStartX(m.Left);
            area.SetStartY(m.Top);
            area.SetWidth(m.Right - m.Left);
            area.SetHeight(m.Bottom - m.Top);
            windows->screenCanvas(0)->updateareaimage_position(m.AreaIndex);
            return kav::win::LResult{0};
        });
        windows->addallform_d3d(main.handle());
        windows->showallform_d3d();
        renderer().fPlayBillList().push_back(std::make_unique<kav::model::TPlayD3DBillList>("P1", 0));
        auto canvas = windows->canvas(0);
        canvas->set_selectlevel(1);
        canvas->SelectProgram(0);
        renderer().Selection().fselPlay = renderer().fPlayBillList()[0].get();
        renderer().Selection().fnowselectlevel = 1;
        kav::render::canvas::NewArea area;
        area.Z_ElementName = std::move(name);
        area.showAreaType = 2;  // a text area, whose editor sends its pages through the pipe
        area.rect = rect;
        canvas->addpreviewarea(area);
    }
    kav::render::TPlayD3DRender& renderer() { return *windows->gscreenrender(0); }
    kav::output::PlayWindow& window() { return *renderer().Fd3dWindow(); }

    // Renders one frame and waits until the window shows it.
    QImage Shown() {
        const int before = renderer().FrameCount();
        renderer().setrenderevent();
        QDeadlineTimer deadline(kav::testing::kWaitLimit);
        while (renderer().FrameCount() == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        renderer().RunOnPlayThread([] {});
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return window().Frame();
    }

    kav::testing::TempProgramFolder folder;
    kav::foundation::KavrinovaSettings settings;
    kav::win::ManualClock clock;
    kav::win::MessageWindow main;
    std::vector<TAreaRectMsg> reports;
    std::unique_ptr<PlayWindows> windows;
};

TEST(CanvasDragForm, ScriptedDragMovesTheAreaAndTheWindowShowsItThere) {
    CanvasWindow w;
    const QImage before = w.Shown();
    ASSERT_EQ(before.size(), QSize(kW, kH));
    const QRgb inside = before.pixel(90, 50);  // inside the area, away from its name
    const QRgb outside = before.pixel(300, 150);
    ASSERT_NE(inside, outside);

    QTest::mousePress(&w.window(), Qt::LeftButton, {}, QPoint(60, 40));
    QTest::mouseMove(&w.window(), QPoint(120, 80));
    QTest::mouseMove(&w.window(), QPoint(210, 100));
    QTest::mouseRelease(&w.window(), Qt::LeftButton, {}, QPoint(210, 100));

    ASSERT_EQ(w.reports.size(), 1u);
    EXPECT_EQ(w.reports[0].Left, 170);
    EXPECT_EQ(w.reports[0].Top, 80);
    EXPECT_EQ(w.reports[0].Right, 250);
    EXPECT_EQ(w.reports[0].Bottom, 120);
    EXPECT_EQ(w.reports[0].SizeChanged, 0);
    EXPECT_EQ(w.renderer().Selection().fnowselectlevel, 2);

    const QImage after = w.Shown();
    EXPECT_EQ(after.pixel(240, 110), inside);  // the same point of the area at its new place
    EXPECT_EQ(after.pixel(90, 50), outside);   // the old place is empty
    // The frame's handles stand on the moved area.
    EXPECT_EQ(after.pixel(246, 116), 0xFFFFFFFFu);
    // Without the frame border setting the handles are not drawn.
    w.windows->screenCanvas(0)->d3d_updatebtnshow(false);
    EXPECT_NE(w.Shown().pixel(246, 116), 0xFFFFFFFFu);
    w.windows->screenCanvas(0)->d3d_updatebtnshow(true);

    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        // What the X server shows at the play window's place.
        const QPoint origin = w.window().mapToGlobal(QPoint(0, 0));
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        ASSERT_FALSE(screen.isNull());
        EXPECT_EQ(screen.pixel(origin + QPoint(240, 110)) | 0xFF000000u, inside | 0xFF000000u);
        EXPECT_EQ(screen.pixel(origin + QPoint(90, 50)) | 0xFF000000u, outside | 0xFF000000u);
    }
}

// A new text area at the screen's left edge shows its name; once the operator clicks it, the
// selection frame's white handles stand on its corners and edges. The first letter of the name (its
// ink as the font's metrics give it, found where the name starts in the unselected area) lies inside
// the area, meets no handle, and looks the same selected as before.
TEST(CanvasAreaName, FirstLetterStaysVisibleOnASelectedAreaAtTheLeftEdge) {
    const QRect area(0, 20, 80, 40);
    CanvasWindow w(false, area, "Text-1");
    const QImage program = w.Shown();
    ASSERT_EQ(w.renderer().Selection().fnowselectlevel, 1);

    // The name: white Tahoma 9 points from the area's top, its line's baseline one ascent down.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    const QRect ink = metrics.boundingRect(QLatin1Char('T'));
    const int top = area.top() + metrics.ascent() + ink.top();
    const int bottom = area.top() + metrics.ascent() + ink.bottom();
    const auto white = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
    // Where the name's ink starts, inside the dotted guide frame on the area's outermost pixels.
    int left = -1;
    for (int x = area.left() + 1; x < area.right() && left < 0; ++x)
        for (int y = top; y <= bottom; ++y)
            if (white(program.pixel(x, y))) {
                left = x;
                break;
            }
    ASSERT_GE(left, 0) << "no name drawn";
    const QRect letter(left, top, ink.width(), bottom - top + 1);
    EXPECT_TRUE(area.contains(letter)) << letter.x() << "," << letter.y();

    QTest::mousePress(&w.window(), Qt::LeftButton, {}, QPoint(60, 50));
    QTest::mouseRelease(&w.window(), Qt::LeftButton, {}, QPoint(60, 50));
    ASSERT_EQ(w.renderer().Selection().fnowselectlevel, 2);
    const QImage selected = w.Shown();
    // The 7 x 7 handles: on the corners and halfway along each edge.
    const int mx = area.left() + (area.width() - 7) / 2, my = area.top() + (area.height() - 7) / 2;
    const int r = area.left() + area.width() - 7, b = area.top() + area.height() - 7;
    const QRect handles[] = {{area.left(), area.top(), 7, 7},
                             {mx, area.top(), 7, 7},
                             {r, area.top(), 7, 7},
                             {area.left(), my, 7, 7},
                             {r, my, 7, 7},
                             {area.left(), b, 7, 7},
                             {mx, b, 7, 7},
                             {r, b, 7, 7}};
    ASSERT_TRUE(white(selected.pixel(area.left() + 3, area.top() + 3)));  // the handles are drawn
    for (const QRect& handle : handles)
        EXPECT_FALSE(handle.intersects(letter)) << handle.x() << "," << handle.y();
    int inked = 0, differing = 0;
    for (int y = letter.top(); y <= letter.bottom(); ++y)
        for (int x = letter.left(); x <= letter.right(); ++x) {
            inked += white(selected.pixel(x, y)) ? 1 : 0;
            differing += selected.pixel(x, y) != program.pixel(x, y) ? 1 : 0;
        }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(differing, 0);
}

template <typename F>
bool ShowsWithin(CanvasWindow& w, F check) {
    QDeadlineTimer deadline(kav::testing::kWaitLimit);
    while (!deadline.hasExpired()) {
        if (check(w.Shown())) return true;
    }
    return false;
}

// A PNG written into the screen's preview pipe appears in the selected area.
TEST(CanvasLivePreview, PipePictureAppearsInTheSelectedArea) {
    CanvasWindow w(true);
    w.renderer().Selection().fselareaid = 0;
    auto* canvas = w.windows->screenCanvas(0);
    ASSERT_NE(canvas->pipe(), nullptr);
    QImage picture(80, 40, QImage::Format_ARGB32);
    picture.fill(0xFFFFFF00u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(canvas->pipe()->FullServerName()));
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write(png);
    client.flush();
    EXPECT_TRUE(ShowsWithin(w, [](const QImage& shown) { return shown.pixel(60, 40) == 0xFFFFFF00u; }));
}

// An animated GIF plays in its area; stopping it brings the still preview back.
TEST(CanvasLivePreview, GifPlaysInTheAreaUntilStopped) {
    CanvasWindow w;
    const QRgb still = w.Shown().pixel(90, 50);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.gif");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kav::layers::testing::MakeGif(8, 8, {{0, 2}, {2, 2}}));
    file.close();
    kav::render::canvas::sgifInfo gif;
    gif.Areaid = 0;
    gif.x = 20;
    gif.y = 20;
    gif.cx = 100;
    gif.cy = 60;
    gif.giffile = path.toStdString();
    auto* canvas = w.windows->screenCanvas(0);
    canvas->gifplay(gif);
    EXPECT_TRUE(ShowsWithin(w, [](const QImage& s) { return s.pixel(90, 50) == 0xFFFF0000u; }));
    EXPECT_TRUE(ShowsWithin(w, [](const QImage& s) { return s.pixel(90, 50) == 0xFF0000FFu; }));
    canvas->gifstop();
    EXPECT_TRUE(ShowsWithin(w, [still](const QImage& s) { return s.pixel(90, 50) == still; }));
}

// A 1080p clip plays in its area through the screen's canvas; stopping gives the still preview back.
TEST(CanvasLivePreview, VideoPlaysInTheAreaUntilStopped) {
    if (!std::filesystem::exists("/usr/bin/ffmpeg")) GTEST_SKIP() << "no ffmpeg command";
    QTemporaryDir dir;
    const QString clip = dir.filePath("red.mp4");
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg",
                 {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "color=c=red:size=1920x1080:rate=10", "-t",
                  "3", "-c:v", "libx264", "-g", "5", "-pix_fmt", "yuv420p", clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0);
    CanvasWindow w;
    const QRgb still = w.Shown().pixel(60, 40);
    kav::render::canvas::TPreviewvideoinfo info;
    info.FAreaid = 0;
    info.FFileName = clip.toStdString();
    info.fareawidth = 80;
    info.fareaheight = 40;
    info.FLoopPreview = true;
    auto* canvas = w.windows->screenCanvas(0);
    ASSERT_TRUE(canvas->ffmpegplay(info));
    EXPECT_TRUE(ShowsWithin(
        w, [](const QImage& s) { return qRed(s.pixel(60, 40)) > 200 && qBlue(s.pixel(60, 40)) < 60; }));
    canvas->ffmpegstop();
    EXPECT_TRUE(ShowsWithin(w, [still](const QImage& s) { return s.pixel(60, 40) == still; }));
}

// A side-by-side stereo clip (red left eye, blue right eye) shows the eye its 3D output mode picks.
TEST(CanvasLivePreview, StereoVideoShowsTheChosenEye) {
    if (!std::filesystem::exists("/usr/bin/ffmpeg")) GTEST_SKIP() << "no ffmpeg command";
    QTemporaryDir dir;
    const QString clip = dir.filePath("sbs.mp4");
    ASSERT_EQ(kav::testing::MakeRedBlueStereoClip(clip, 960, 1080, "3"), "");
    CanvasWindow w;
    kav::render::canvas::TPreviewvideoinfo info;
    info.FAreaid = 0;
    info.FFileName = clip.toStdString();
    info.fareawidth = 80;
    info.fareaheight = 40;
    info.FLoopPreview = true;
    info.fstereo3d = true;
    info.fstereo3dinput = 0;   // side by side
    info.fstereo3doutput = 1;  // right or bottom image
    auto* canvas = w.windows->screenCanvas(0);
    ASSERT_TRUE(canvas->ffmpegplay(info));
    EXPECT_TRUE(ShowsWithin(
        w, [](const QImage& s) { return qBlue(s.pixel(60, 40)) > 200 && qRed(s.pixel(60, 40)) < 60; }));
    canvas->video().ffmpeg3Dupdate({true, false, 0, 0});  // left or top image
    EXPECT_TRUE(ShowsWithin(
        w, [](const QImage& s) { return qRed(s.pixel(60, 40)) > 200 && qBlue(s.pixel(60, 40)) < 60; }));
    canvas->ffmpegstop();
}

// A picture previewed with its entry effect comes into its area, again after every hold.
TEST(CanvasLivePreview, PictureComesInThroughItsEntryEffect) {
    kav::foundation::LoadTransitionList();
    CanvasWindow w;
    auto* canvas = w.windows->screenCanvas(0);
    QImage picture(80, 40, QImage::Format_ARGB32);
    picture.fill(0xFF00FF00u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    ASSERT_TRUE(canvas->canvas()->updateareapng(0, png));
    kav::render::canvas::TPreviewpicinfo info;
    info.FAreaid = 0;
    info.frunstunt = 2;
    info.frundirect = 1;
    info.frunspeed = 40;      // ten frames to come in
    info.frunintervel = 100;  // then three frames held
    canvas->picplay(info);
    EXPECT_TRUE(canvas->previews().g_picrun());
    // During the transition the picture is not whole yet; then it stands.
    EXPECT_TRUE(ShowsWithin(w, [](const QImage& s) { return s.pixel(60, 40) != 0xFF00FF00u; }));
    EXPECT_TRUE(ShowsWithin(w, [](const QImage& s) { return s.pixel(60, 40) == 0xFF00FF00u; }));
    canvas->picstop();
    EXPECT_FALSE(canvas->previews().g_picrun());
    EXPECT_FALSE(canvas->canvas()->PicPreviewArea());
}

}  // namespace
}  // namespace kav::mainwindow
