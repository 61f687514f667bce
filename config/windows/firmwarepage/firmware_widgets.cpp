/*
 * Makes read-only line edits, which their Qt parent deletes, and colours their text.
 */
#include "config/windows/firmwarepage/firmware_widgets.h"

#include <QLineEdit>

namespace kav::cfgwin::firmware {

QLineEdit* ReadOnlyBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

// Each call replaces the box's whole style sheet, not just the colour.
void SetRed(QLineEdit* box, bool red) {
    box->setStyleSheet(red ? "color: red" : "");
}

}  // namespace kav::cfgwin::firmware
