// kav-screenshot: saves what the X display shows (the whole root window) as a PNG file.
//   kav-screenshot <out.png> [x y width height]
// Used by the run script to record what the player shows under a virtual X server.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    // An option where the file name belongs is a request for help, not a file to write.
    if ((argc != 2 && argc != 6) || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s <out.png> [x y width height]\n", argv[0]);
        return 2;
    }
    // Grabbing the root window needs the X platform, whatever the caller's environment says.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        std::fprintf(stderr, "no screen\n");
        return 1;
    }
    int x = 0, y = 0, w = -1, h = -1;
    if (argc == 6) {
        x = std::atoi(argv[2]);
        y = std::atoi(argv[3]);
        w = std::atoi(argv[4]);
        h = std::atoi(argv[5]);
    }
    const QPixmap shot = screen->grabWindow(0, x, y, w, h);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot grab the screen into %s\n", argv[1]);
        return 1;
    }
    std::printf("%dx%d written to %s\n", shot.width(), shot.height(), argv[1]);
    return 0;
}
