/*
 * Builds the busy window so that showing it leaves the focus alone, and moves it over its parent.
 */
#include "player/mainwindow/busy/wait_form.h"

namespace kav::mainwindow {

TFrmwait::TFrmwait() : BusyFrameWindow(Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TFrmwait::PlaceOverParent() {
    QRect rect;
    if (fparenthandle) {
        QWidget* window = fparenthandle->window();
        // A top-level parent counts with its title bar and borders; a child's origin is mapped to
        // screen coordinates.
        rect = fparenthandle == window
                   ? window->frameGeometry()
                   : QRect(fparenthandle->mapToGlobal(QPoint(0, 0)), fparenthandle->size());
    }
    move(BusyFormPosition(rect));
}

}  // namespace kav::mainwindow
