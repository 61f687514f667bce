#pragma once
// The rectangle an operator marks on the desktop: dragged with the mouse, nudged or resized with the
// keys, always inside the desktop and at least one pixel wide and high.
#include <QPoint>
#include <QRect>

namespace kav::mirvan {

class RegionSelection {
  public:
    RegionSelection(QRect desktop, QRect start);

    // A drag from `from` to `to` marks the rectangle between them (both corners included).
    void Drag(QPoint from, QPoint to);
    // Moves the rectangle, or grows or shrinks it from its bottom right corner.
    void Move(int dx, int dy);
    void Resize(int dw, int dh);

    QRect rect() const { return rect_; }

  private:
    void Keep(QRect wanted);

    QRect desktop_;
    QRect rect_;
};

}  // namespace kav::mirvan
