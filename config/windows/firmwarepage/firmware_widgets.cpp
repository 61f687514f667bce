#include "config/windows/firmwarepage/firmware_widgets.h"

#include <QLineEdit>

#include "platform/win/gettext.h"

namespace kav::cfgwin::firmware {

QString Tr(const char* text) {
    return QString::fromStdString(win::_(text));
}

QLineEdit* ReadOnlyBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

void SetRed(QLineEdit* box, bool red) {
    box->setStyleSheet(red ? "color: red" : "");
}

}  // namespace kav::cfgwin::firmware
