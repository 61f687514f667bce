// plazor: shows the mouse position in desktop pixels on every display. A click ends it. The player
// starts it with its language id as the only argument, which is not read.
#include <QApplication>

#include "mousepos/mouse_overlays.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Mouse Position"));
    kav::mousepos::MouseOverlays overlays;
    overlays.SetBackdropSource(kav::mousepos::SystemBackdrops());
    overlays.FormCreate();
    return QApplication::exec();
}
