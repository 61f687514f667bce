/*
 * Paints a small dialog with two schemes in turn and reads the colours back, first from the
 * palettes and finally from a rendered pixel. Like other code that creates Qt widgets, it needs a
 * QApplication to exist.
 */
#include "config/videoproc/ui/scheme/scheme_painter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/win/system_colors.h"

namespace kav::vp {
namespace {

TEST(SchemePainterFormTest, ControlsTakeTheirRoles) {
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* combo = new QComboBox(&dialog);
    auto* button = new QPushButton("OK", &dialog);
    layout->addWidget(edit);
    layout->addWidget(combo);
    layout->addWidget(button);

    PaintWithScheme(dialog, QIVSchemeRoles(0));
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(82, 82, 86));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(60, 58, 61));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(255, 255, 255));
    // In scheme 0 the disabled colour equals the field colour, so the expected value is the same
    // as for the enabled edit above.
    EXPECT_EQ(combo->palette().color(QPalette::Disabled, QPalette::Base), QColor(60, 58, 61));
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor(60, 58, 61));
    EXPECT_EQ(button->palette().color(QPalette::HighlightedText), QColor(240, 155, 20));

    // The Classical page colour is the desktop's button face.
    PaintWithScheme(dialog, QIVSchemeRoles(2));
    const TColor face = win::SystemColorBgr(15);
    EXPECT_EQ(dialog.palette().color(QPalette::Window),
              QColor(int(face & 0xFF), int((face >> 8) & 0xFF), int((face >> 16) & 0xFF)));
    // Painting again replaces the earlier scheme: the text goes from white to black.
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 0));

    dialog.show();
    const QImage shown = dialog.grab().toImage();
    // The corner pixel lies in the layout's margin, outside the child controls, so it shows the
    // dialog's own background.
    EXPECT_EQ(shown.pixelColor(0, 0), dialog.palette().color(QPalette::Window));
}

}  // namespace
}  // namespace kav::vp
