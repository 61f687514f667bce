/*
 * Fetches translated texts and stores their keys on the widgets as dynamic properties:
 * "catalogKey" for a single text, "catalogItems" for a combo's list. RetranslateKeys() later walks
 * a widget tree and needs nothing but those properties to renew the texts.
 */
#include "player/editors/framebase/keyed_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

#include "platform/win/gettext.h"

namespace kav::editors::framebase {

// A null or empty key is answered without a lookup; in gettext catalogs the empty key belongs to
// the header entry.
QString CatalogText(const char* key) {
    return key == nullptr || *key == '\0' ? QString() : QString::fromStdString(kav::win::_(key));
}

QLabel* Caption(QWidget* parent, const char* key) {
    return Keyed(new QLabel(parent), key);
}

// Entry i of the stored list is the key of item i, and RetranslateKeys() relies on that order.
QComboBox* KeyedCombo(QWidget* parent, const QString& name, const std::vector<const char*>& keys) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    QStringList stored;
    for (const char* key : keys) {
        combo->addItem(CatalogText(key));
        stored << QString::fromUtf8(key);
    }
    combo->setProperty("catalogItems", stored);
    return combo;
}

// The search covers descendants at any depth but not `root` itself, and widgets without a key keep
// their text.
void RetranslateKeys(QWidget* root) {
    auto text = [](const QObject* object) { return object->property("catalogKey").toString().toUtf8(); };
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->property("catalogKey").isValid()) label->setText(CatalogText(text(label).constData()));
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->property("catalogKey").isValid()) button->setText(CatalogText(text(button).constData()));
    for (QAction* action : root->findChildren<QAction*>())
        if (action->property("catalogKey").isValid()) action->setText(CatalogText(text(action).constData()));
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        const QStringList keys = combo->property("catalogItems").toStringList();
        // Renaming the current item can emit a text change, which handlers would take for the
        // operator's choice.
        const QSignalBlocker quiet(combo);
        // With five items and three keys only the first three are renamed, so items appended later
        // keep their text.
        for (int i = 0; i < std::min<int>(combo->count(), static_cast<int>(keys.size())); ++i)
            combo->setItemText(i, CatalogText(keys[i].toUtf8().constData()));
        // A combo keeps the width its items had when it was first shown; changing the policy drops
        // that measure, so a combo laid out at its own width fits the new language's longer items.
        if (!keys.isEmpty()) {
            // Setting the policy already in force has no effect, so a different one is set for a
            // moment and the old one restored.
            const QComboBox::SizeAdjustPolicy policy = combo->sizeAdjustPolicy();
            combo->setSizeAdjustPolicy(policy == QComboBox::AdjustToContents
                                           ? QComboBox::AdjustToContentsOnFirstShow
                                           : QComboBox::AdjustToContents);
            combo->setSizeAdjustPolicy(policy);
        }
    }
}

}  // namespace kav::editors::framebase
