#pragma once
// Puts frames straight into a window of the X server from any thread, over a display connection of
// its own, so that the window's picture changes while the thread that owns the window (the GUI
// thread) is blocked. A platform without X windows (offscreen, Wayland) gets no painter.
#include <QImage>
#include <memory>

class QWidget;
struct xcb_connection_t;

namespace kav::common {

class DirectFramePainter {
  public:
    // GUI thread: a painter for `window`'s native window (made now when it has none), or null when
    // the platform is not X11 or the window's pixel format is one it cannot write.
    static std::unique_ptr<DirectFramePainter> ForWindow(QWidget& window);
    ~DirectFramePainter();
    DirectFramePainter(const DirectFramePainter&) = delete;
    DirectFramePainter& operator=(const DirectFramePainter&) = delete;

    // One thread at a time: `frame` (the window's size, premultiplied alpha) becomes the window's
    // picture at its top-left corner. Failures (the window gone meanwhile) are dropped silently.
    void Paint(const QImage& frame);

  private:
    DirectFramePainter(xcb_connection_t* connection, uint32_t window, uint32_t gc, uint8_t depth);

    // Set at construction; the connection is used by the painting thread only.
    xcb_connection_t* connection_;
    uint32_t window_;
    uint32_t gc_;
    uint8_t depth_;
};

}  // namespace kav::common
