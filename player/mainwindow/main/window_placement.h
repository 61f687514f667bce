#pragma once
// Where the main window goes: its frame (client plus the window manager's decorations) in the
// bottom-right corner of a work area, and never beyond its top or left edge.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kav::mainwindow {

// The position of the frame's top-left corner (what QWidget::move takes for a top-level window).
QPoint WorkAreaCorner(const QRect& workArea, const QSize& client, const QMargins& frame);

}  // namespace kav::mainwindow
