// Opens one renderer's play window on the X server and prints what the server says of it:
// "<x> <y> <width> <height> <decorations>" (decorations -1 when the window carries no hints).
#include <cstdio>

#include <QGuiApplication>

#include "player/output/window/play_window.h"
#include "player/render/renderer/play_d3d_render.h"
#include "testing/temp_program_folder.h"

// Position on the root window, size and the decorations asked of the window manager.
bool QueryX11Window(unsigned long id, long values[5]);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    kav::testing::TempProgramFolder folder;
    kav::render::RendererCreateArgs args;
    args.id = 0;
    args.showrect = {120, 70, 120 + 320, 70 + 160};
    args.ledname = "LED1";
    kav::render::TPlayD3DRender renderer(args);
    renderer.show();
    for (int i = 0; i < 20; ++i) {
        renderer.setrenderevent();
        renderer.RunOnPlayThread([] {});
        QCoreApplication::processEvents();
    }
    long values[5] = {};
    if (!QueryX11Window(static_cast<unsigned long>(renderer.Fd3dWindow()->winId()), values)) return 2;
    std::printf("%ld %ld %ld %ld %ld\n", values[0], values[1], values[2], values[3], values[4]);
    return 0;
}
