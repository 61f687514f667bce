/*
 * Runs a real PreviewPipe and local socket clients in one process, and checks what reaches the
 * pipe's callback and which connections survive. Clients write PNG bytes to the socket, the pipe
 * cuts them into pictures, and the callback either collects them or passes them to an EditCanvas.
 * Waits go through WaitFor, which keeps the Qt event loop turning for both ends. Other cases cover
 * the socket's folder: its access bits, its removal and its owner.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "player/layers/core/tests/layer_scene.h"
#include "player/model/core/play_page.h"
#include "player/render/canvas/edit_canvas.h"
#include "player/render/canvas/preview_pipe.h"
#include "testing/wait_until.h"

namespace kav::render::canvas {
namespace {

QByteArray Png(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs the event loop between checks of the condition, at most 20 ms a step. A plain sleep would
// leave the sockets' events undelivered and the condition would not change.
template <typename F>
bool WaitFor(F done) {
    return kav::testing::StepUntil(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
}

// The callback captures this, so a Pipe must stay where it was built. The last argument limits a
// picture to 4096 bytes, small enough to exceed with a modest image.
struct Pipe {
    Pipe() {
        pipe = std::make_unique<PreviewPipe>(
            PreviewPipeName(4242), [this](const QByteArray& png) { got.push_back(png); }, 4096);
    }
    // Declared before the pipe so that it is destroyed after it: the callback writes here for as
    // long as the pipe exists.
    std::vector<QByteArray> got;
    std::unique_ptr<PreviewPipe> pipe;
};

TEST(PreviewPipe, NamedByTheRendererAndOpenOnlyToTheUser) {
    Pipe p;
    EXPECT_EQ(p.pipe->Name(), "MyZuteqqyPipe4242");
    ASSERT_TRUE(p.pipe->Listening());
    struct stat st {};
    ASSERT_EQ(::stat(p.pipe->FullServerName().c_str(), &st), 0);
    // The mask 0077 selects the group and other bits; a mode of 0700 or 0600 passes, 0755 does
    // not.
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(PreviewPipe, ProcessFolderGoesWithItsSocketsWhenThePipesAreLeftOpen) {
    Pipe p;
    ASSERT_TRUE(p.pipe->Listening());
    const std::filesystem::path folder = std::filesystem::path(p.pipe->FullServerName()).parent_path();
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    RemovePreviewPipeFolder();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(PreviewPipe, EachPictureArrivesWholeAndOtherBytesCloseTheConnection) {
    Pipe p;
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(p.pipe->FullServerName()));
    ASSERT_TRUE(client.waitForConnected(2000));
    const QByteArray a = Png(8, 8, 0xFFFF0000u), b = Png(3, 5, 0x80000000u);
    // Both pictures go out in one write, so the pipe must find the border between them from the
    // bytes alone.
    client.write(a + b);
    client.flush();
    ASSERT_TRUE(WaitFor([&] { return p.got.size() == 2; }));
    EXPECT_EQ(p.got[0], a);
    EXPECT_EQ(p.got[1], b);
    client.write("GIF89a not a png at all");
    client.flush();
    EXPECT_TRUE(WaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(p.got.size(), 2u);
    // A new connection works again; an oversized picture is refused.
    QLocalSocket second;
    second.connectToServer(QString::fromStdString(p.pipe->FullServerName()));
    ASSERT_TRUE(second.waitForConnected(2000));
    QImage noise(128, 128, QImage::Format_ARGB32);
    // Noise hardly compresses, which pushes the PNG over the 4096-byte limit; a plain fill of this
    // size would fit. The ASSERT_GT below confirms it before the refusal is tested.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            noise.setPixel(x, y, qRgba(x * 7 ^ y * 13, y * 31, x * y, 255));
    QByteArray big;
    QBuffer buffer(&big);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    ASSERT_GT(big.size(), 4096);
    second.write(big);
    second.flush();
    EXPECT_TRUE(WaitFor([&] { return second.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(p.got.size(), 2u);
}

// Sixteen editors of the same user once held 64 MB each: connections past the bound are refused, and
// a closed one makes room again.
TEST(PreviewPipe, ConnectionsAreBounded) {
    Pipe p;
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    // The two clients past the bound must connect as well. Their refusal shows only later, as a
    // change of state, which is why the sockets still connected are counted afterwards.
    for (int i = 0; i < kPreviewPipeConnections + 2; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(QString::fromStdString(p.pipe->FullServerName()));
        ASSERT_TRUE(clients.back()->waitForConnected(2000));
    }
    const auto open = [&] {
        return std::count_if(clients.begin(), clients.end(),
                             [](const auto& c) { return c->state() == QLocalSocket::ConnectedState; });
    };
    EXPECT_TRUE(WaitFor([&] { return open() == kPreviewPipeConnections; }));
    EXPECT_EQ(p.pipe->Connections(), kPreviewPipeConnections);
    clients.front()->disconnectFromServer();
    // The pipe must have noticed the closed client before the next one connects; otherwise the
    // count would still be at the bound and the late client could be refused.
    ASSERT_TRUE(WaitFor([&] { return p.pipe->Connections() == kPreviewPipeConnections - 1; }));
    QLocalSocket late;
    late.connectToServer(QString::fromStdString(p.pipe->FullServerName()));
    ASSERT_TRUE(late.waitForConnected(2000));
    const QByteArray a = Png(4, 4, 0xFF00FF00u);
    late.write(a);
    late.flush();
    ASSERT_TRUE(WaitFor([&] { return p.got.size() == 1; }));
    EXPECT_EQ(p.got[0], a);
}

// A folder that someone else made in the runtime folder is not used.
TEST(PreviewPipe, RefusesAFolderOfAnotherUser) {
    QTemporaryDir runtime;
    // qgetenv gives an empty array for an unset variable, so an empty value is restored further
    // down by unsetting it.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // The path is asked for after the variable is changed, so the folder made here is the one the
    // pipe will look for.
    const std::string path = PreviewPipePath("MyZuteqqyPipe7");
    const std::string dir = path.substr(0, path.rfind('/'));
    ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
    // Giving a folder to another user needs privileges. Without them the pipe check is left out,
    // and the skip is reported last, after the folder and the variable have been put back.
    const bool givenAway = ::chown(dir.c_str(), 65534, 65534) == 0;
    if (givenAway) {
        PreviewPipe pipe("MyZuteqqyPipe7", [](const QByteArray&) {});
        EXPECT_FALSE(pipe.Listening());
    }
    ::rmdir(dir.c_str());
    if (saved.isEmpty()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", saved);
    }
    if (!givenAway) GTEST_SKIP() << "cannot give the folder away";
}

// A picture from the pipe appears in the area's preview.
TEST(PreviewPipe, PictureAppearsInTheSelectedArea) {
    auto device = kav::layers::testing::PlayerDevice(320, 160);
    ProgramList programs;
    programs.push_back(std::make_unique<kav::model::TPlayD3DBillList>("P1", 0));
    EditCanvas canvas(programs, device, CanvasSettings{{320, 160}, false, false, "LED"});
    canvas.initscreenbackground();
    canvas.SelectProgram(0);
    canvas.set_selectlevel(1);
    NewArea area;
    area.showAreaType = 2;  // a text area: its editor sends pages
    area.rect = QRect(40, 20, 100, 60);
    ASSERT_TRUE(canvas.addpreviewarea(area));
    Pipe p;
    int32_t fselareaid = 0;
    // The new pipe is built before the assignment destroys the one from Pipe's constructor, so
    // both exist for a moment; their names differ (1 and 4242). Pictures now go to the canvas and
    // p.got stays empty.
    p.pipe = std::make_unique<PreviewPipe>(
        PreviewPipeName(1), [&](const QByteArray& png) { canvas.updateareapng(fselareaid, png); });
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(p.pipe->FullServerName()));
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write(Png(100, 60, 0xFF00FF00u));
    client.flush();
    // Each check redraws the whole scene over black, so green can only come from the preview. The
    // area spans x 40 to 139 and y 20 to 79, which puts (90, 50) at its middle.
    auto pixel = [&] {
        device->Clear({}, 0xFF000000u);
        device->BeginScene();
        canvas.DrawPreview();
        device->EndScene();
        return kav::layers::testing::Frame(*device).pixel(90, 50);
    };
    ASSERT_TRUE(WaitFor([&] { return pixel() == 0xFF00FF00u; }));
    // No selected area: the picture has no target.
    EXPECT_FALSE(canvas.updateareapng(-1, Png(2, 2, 0xFFFFFFFFu)));
}

}  // namespace
}  // namespace kav::render::canvas
