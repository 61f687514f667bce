/*
 * Sets the translated caption of a widget, always starting from the untranslated text, so repeated
 * language switches never translate a translation.
 */
#include "player/editors/captions/caption_list.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "platform/win/gettext.h"

namespace kav::editors {

// Check boxes are covered by QAbstractButton. A widget of another class is left unchanged.
void CaptionList::Apply(QWidget* widget, const std::string& text) {
    const QString translated = QString::fromStdString(kav::win::_(text.c_str()));
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(translated);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(translated);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(translated);
}

// The list holds plain pointers, so the widgets must still exist here.
void CaptionList::Retranslate() const {
    for (const auto& [widget, text] : captions_)
        Apply(widget, text);
}

}  // namespace kav::editors
