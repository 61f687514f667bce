#include "platform/win/qt_window_layer.h"

#include <QWidget>
#include <QWindow>

namespace kav::win {

WindowLayer LayerOf(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint)) return WindowLayer::Above;
    if (flags.testFlag(Qt::WindowStaysOnBottomHint)) return WindowLayer::Below;
    return WindowLayer::Normal;
}

namespace {

// Sets the window's flags; an existing window is changed as it stands: setWindowFlags would make it
// anew, which hides it and takes embedded windows out of it for a moment.
void ApplyFlags(QWidget& window, Qt::WindowFlags flags) {
    if (flags == window.windowFlags()) return;
    if (QWindow* handle = window.windowHandle()) {
        window.overrideWindowFlags(flags);
        handle->setFlags(flags);
        return;
    }
    const QRect bounds = window.geometry();
    window.setWindowFlags(flags);
    window.setGeometry(bounds);
}

}  // namespace

void SetWindowLayer(QWidget& window, WindowLayer layer) {
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, layer == WindowLayer::Above);
    flags.setFlag(Qt::WindowStaysOnBottomHint, layer == WindowLayer::Below);
    ApplyFlags(window, flags);
}

void SetWindowTakesFocus(QWidget& window, bool value) {
    ApplyFlags(window, window.windowFlags().setFlag(Qt::WindowDoesNotAcceptFocus, !value));
}

}  // namespace kav::win
