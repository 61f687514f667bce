/*
 * Supplies the parts that editors of a list of play items share: building buttons and the list,
 * mounting the base frame, filling in the dialog callbacks and copying a view into the controls.
 * The copying goes one way, from PlayItemView to the widgets; reading edits back is left to the
 * caller.
 */
#include "player/editors/framebase/play_item_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <QFileDialog>

#include "platform/win/gettext.h"
#include "platform/win/prompt.h"
#include "player/editors/framebase/frame_main_form.h"

namespace kav::editors::framebase {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

QToolButton* ToolButton(QWidget* parent, QLayout* row, const char* name, const char* text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(Q(kav::win::_(text)));
    button->setToolTip(Q(kav::win::_(text)));
    button->setProperty("catalogKey", QString::fromUtf8(text));  // the main window retranslates it
    row->addWidget(button);
    return button;
}

// Adding the base to the layout makes `form` its parent widget. The returned layout is the base's
// body, where the caller adds its own controls.
QVBoxLayout* MountFrameBase(QWidget* form, TframMain& base) {
    auto* outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(&base);
    return base.Body();
}

QListWidget* ItemList(QWidget* parent, QBoxLayout* layout, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: #3399FF; }"));
    layout->addWidget(list, 1);
    return list;
}

// The callbacks hold `prompter` by reference and `owner` by pointer, so both must outlive them.
// Texts are looked up on each call and so follow a language switch.
void ConnectPlayItemDialogs(QWidget* owner, kav::win::Prompter& prompter, ConfirmSame& confirmSameSettings,
                            ChoosePicture& choosePicture, Translate& translate) {
    using kav::win::_;
    confirmSameSettings = [&prompter] {
        return prompter.Ask({_("Set current attributes to similar files?"), _("Prompt"),
                             kav::win::PromptButtons::OkCancel, kav::win::PromptIcon::Information}) ==
               kav::win::PromptResult::Ok;
    };
    choosePicture = [owner]() -> std::optional<std::string> {
        // The patterns are appended outside the translated text, so a translation cannot alter
        // them. A cancelled dialog gives an empty name, returned as nullopt.
        const QString file = QFileDialog::getOpenFileName(
            owner, QString(), QString(),
            QString::fromStdString(_("Picture Files")) + "(*.png *.bmp *.jpg *.jpeg)");
        if (file.isEmpty()) return std::nullopt;
        return file.toStdString();
    };
    translate = [](const std::string& text) { return _(text.c_str()); };
}

// Signals are not blocked here, so a caller whose handlers treat changes as edits has to ignore
// them during this call.
void ShowPlayItemView(const PlayItemControls& c, const PlayItemView& v) {
    c.list->clear();
    for (const std::string& name : v.names)
        c.list->addItem(Q(name));
    // Set after the names are in, since a row can be chosen only once it exists; -1 selects none.
    c.list->setCurrentRow(v.selected);
    c.edit->setEnabled(v.editEnabled);
    c.up->setEnabled(v.upEnabled);
    c.down->setEnabled(v.downEnabled);
    c.del->setEnabled(v.deleteEnabled);
    c.same->setEnabled(v.sameEnabled);
    if (c.name->text() != Q(v.name)) c.name->setText(Q(v.name));
    c.stunt->setCurrentIndex(v.stunt);
    // Two combos share one place and only the visible one receives the speed index; the hidden one
    // keeps its old index.
    c.speed->setVisible(!v.continuousSpeed);
    c.speedContinuous->setVisible(v.continuousSpeed);
    (v.continuousSpeed ? c.speedContinuous : c.speed)->setCurrentIndex(v.speed);
    c.delay->setValue(v.interval);
    c.delay->setEnabled(v.holdEnabled);
    c.position->setCurrentIndex(v.position);
    c.direction->clear();
    for (const std::string& d : v.directions)
        c.direction->addItem(Q(d));
    c.direction->setEnabled(v.directionEnabled);
    c.background->setChecked(v.background);
    c.backgroundBlock->setEnabled(v.background);
    c.bkShowMode->setCurrentIndex(v.bkShowMode);
    // The page follows the mode's index, so the pages must stand in the same order as the combo's
    // items.
    c.bkPages->setCurrentIndex(v.bkShowMode);
    c.picShowMode->setCurrentIndex(v.bkPicShowMode);
    PaintBgr(c.colour, v.bkColor);
    // The count comes from the controls, so the view must hold at least as many gradient colours.
    for (size_t i = 0; i < c.gradient.size(); ++i)
        PaintBgr(c.gradient[i], v.gradient[i]);
}

}  // namespace kav::editors::framebase
