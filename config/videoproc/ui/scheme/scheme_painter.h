#pragma once
// Paints a console window or dialog from the colour roles of the current scheme, control kind by
// control kind: pages and panels, fields (edits, spin edits, combo boxes, lists), push buttons,
// selections, and the text of every control.
#include <QColor>

#include "config/videoproc/ui/scheme/color_scheme.h"

class QWidget;

namespace kav::vp {

// A role as a Qt colour (system colours resolved).
QColor SchemeQColor(TColor color);

// Paints `root` and every widget below it.
void PaintWithScheme(QWidget& root, const TQIVColorRoles& roles);

}  // namespace kav::vp
