#pragma once
// Where the editors' small popups (transparency, spacing, texture picker) appear on the screen.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kav::editors::framebase {

// Below the control's screen rectangle `r`; above it when the screen is too low, ending at its right
// edge when the screen is too narrow; negative coordinates become 0.
QPoint PopupAtRect(const QRect& r, QSize popup, QSize screen);

// The popup's top-left corner at the cursor, moved left or up so that it ends inside the screen.
QPoint PopupAtMouse(QPoint cursor, QSize popup, QSize screen);

// The popup's bottom-right corner at the cursor, each coordinate raised to 0 when negative.
QPoint PopupEndingAtMouse(QPoint cursor, QSize popup);

}  // namespace kav::editors::framebase
