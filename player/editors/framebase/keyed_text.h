#pragma once
// Texts of a form that follow a language switch: each control keeps the catalog key of its text (and a
// combo the keys of its items), so that RetranslateKeys gives them the current language again.
#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QWidget;

namespace kav::editors::framebase {

// The translated text of a catalog key (an empty key stays empty).
QString CatalogText(const char* key);
// Gives a label, button or menu item the translated text of `key` and remembers the key.
template <class Widget>
Widget* Keyed(Widget* widget, const char* key) {
    widget->setProperty("catalogKey", QString::fromUtf8(key));
    widget->setText(CatalogText(key));
    return widget;
}
// A row caption of a form layout.
QLabel* Caption(QWidget* parent, const char* key);
// A combo named `name` with the translated items of `keys`, remembered for a language switch.
QComboBox* KeyedCombo(QWidget* parent, const QString& name, const std::vector<const char*>& keys);
// Gives every remembered text under `root` (labels, buttons, combo items, menu items) the current
// language.
void RetranslateKeys(QWidget* root);

}  // namespace kav::editors::framebase
