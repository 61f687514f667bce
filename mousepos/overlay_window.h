#pragma once
// One overlay over one display: a topmost, frameless, see-through window that draws the crosshair and
// the position label while the mouse is over it. Arrow keys move the mouse by one pixel; a click asks
// the program to end.
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "mousepos/overlay_layout.h"

namespace kav::mousepos {

class OverlayWindow final : public QWidget {
  public:
    // `layout` (owned by the caller, outliving the window) tells which display the window is on;
    // `onClick` runs at a click.
    OverlayWindow(const OverlayLayout& layout, std::function<void()> onClick);

    // The mouse moved to desktop (x, y): the crosshair and label follow it.
    void FormMouseMove(int32_t x, int32_t y);
    // An arrow key at mouse position (x, y): the mouse moves one pixel, through `movePointer`.
    void FormKeyDown(ArrowKey key, int32_t x, int32_t y,
                     const std::function<void(int32_t, int32_t)>& movePointer);
    // The mouse left the window: the crosshair goes.
    void FormMouseLeave();
    // The desktop under the window, shown behind the crosshair where nothing composites see-through
    // windows with the desktop; a null picture (the default) leaves the window nearly transparent.
    void SetBackdrop(QImage picture);

    int32_t pointx() const { return pointx_; }
    int32_t pointy() const { return pointy_; }
    const std::string& showinfo() const { return showinfo_; }
    bool crosshair() const { return crosshair_; }
    // The picture drawn now.
    OverlayPicture Picture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Main thread.
    const OverlayLayout& layout_;
    std::function<void()> onClick_;
    int32_t pointx_ = 0;
    int32_t pointy_ = 0;
    std::string showinfo_;
    bool crosshair_ = false;
    QImage backdrop_;
};

}  // namespace kav::mousepos
