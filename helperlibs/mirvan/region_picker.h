#pragma once
// The screen-region picker: a window over the whole desktop that dims it and shows the marked
// rectangle with its position and size. Drag to mark; arrow keys move it, with Shift they resize it;
// Enter or a double click takes it, Escape keeps the rectangle it started with.
#include <QDialog>

#include "helperlibs/mirvan/region_selection.h"

namespace kav::mirvan {

class RegionPicker : public QDialog {
  public:
    // `chinese` shows the hint in Chinese.
    RegionPicker(QRect desktop, QRect start, bool chinese, QWidget* parent = nullptr);

    QRect chosen() const { return selection_.rect(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // GUI thread only.
    QRect desktop_;
    RegionSelection selection_;
    QPoint pressed_;
    bool chinese_ = false;
};

}  // namespace kav::mirvan
