/*
 * Turns the colour roles of a scheme into Qt palettes and sets them on a widget and everything
 * below it. Paint starts from the widget's current palette, replaces the roles it maps and writes
 * the result back, so palette roles it doesn't name survive. Each colour goes through
 * SchemeQColor, which resolves system colours at that moment; a later change of scheme or desktop
 * colours therefore needs another PaintWithScheme call.
 */
#include "config/videoproc/ui/scheme/scheme_painter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace kav::vp {

QColor SchemeQColor(TColor color) {
    const TColor bgr = ResolveColor(color);
    // The low byte is red: 0x00149BF0 becomes QColor(240, 155, 20).
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

bool IsField(const QWidget& w) {
    return qobject_cast<const QLineEdit*>(&w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&w) != nullptr ||
           qobject_cast<const QComboBox*>(&w) != nullptr ||
           qobject_cast<const QAbstractItemView*>(&w) != nullptr;
}

void Paint(QWidget& w, const TQIVColorRoles& r) {
    QPalette pal = w.palette();
    const QColor text = SchemeQColor(r.SchemeTextColor);
    const QColor page = SchemeQColor(r.SchemePageColor);
    const QColor field = SchemeQColor(r.SchemeFieldColor);
    // The disabled group is set apart below, with its own colour for Base and Button; its text
    // roles stay as the palette had them.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Window, page);
        pal.setColor(group, QPalette::WindowText, text);
        pal.setColor(group, QPalette::Text, text);
        pal.setColor(group, QPalette::ButtonText, text);
        pal.setColor(group, QPalette::Base, field);
        pal.setColor(group, QPalette::Button, SchemeQColor(r.SchemeButtonColor));
        pal.setColor(group, QPalette::Highlight, SchemeQColor(r.SchemeSelectionColor));
        pal.setColor(group, QPalette::HighlightedText, SchemeQColor(r.SchemeAccentColor));
        pal.setColor(group, QPalette::Mid, SchemeQColor(r.SchemeFrameColor));
        pal.setColor(group, QPalette::Dark, SchemeQColor(r.SchemeFrameColor));
    }
    pal.setColor(QPalette::Disabled, QPalette::Window, page);
    pal.setColor(QPalette::Disabled, QPalette::Base, SchemeQColor(r.SchemeDisabledColor));
    pal.setColor(QPalette::Disabled, QPalette::Button, SchemeQColor(r.SchemeDisabledColor));
    w.setPalette(pal);
    // Fields and pages fill their background; buttons keep their own face.
    if (IsField(w) || qobject_cast<QAbstractButton*>(&w) == nullptr) w.setAutoFillBackground(true);
}

}  // namespace

void PaintWithScheme(QWidget& root, const TQIVColorRoles& roles) {
    Paint(root, roles);
    // findChildren searches the whole subtree by default, but it finds the widgets that exist now;
    // children added later need another call.
    for (QWidget* child : root.findChildren<QWidget*>())
        Paint(*child, roles);
}

}  // namespace kav::vp
