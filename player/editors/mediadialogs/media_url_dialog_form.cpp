/*
 * Builds the streaming dialog's window around a MediaUrlDialog held by value. Showing the form
 * copies the logic's texts into the widgets, and pressing Button2 passes the typed texts back. A
 * sent result closes the form with accept(), while a refused or failed address is reported through
 * the prompter and leaves the form open for another try.
 */
#include "player/editors/mediadialogs/media_url_dialog_form.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::editors::mediadialogs {

using kav::dialogs::Q;
using kav::win::_;

TFrm_editmeidaurl::TFrm_editmeidaurl(kav::win::Prompter& prompter, MediaUrlDialog dialog, QWidget* parent)
    : QDialog(parent), prompter_(prompter), dialog_(std::move(dialog)) {
    setObjectName("Frm_editmeidaurl");
    setWindowTitle(Q(_("Streaming media setup")));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtName = new QLineEdit(this);
    edtName->setObjectName("edtName");
    form->addRow(Q(_("Media Name")), edtName);
    edturl = new QLineEdit(this);
    edturl->setObjectName("edturl");
    edturl->setMinimumWidth(360);
    form->addRow(Q(_("Media URL")), edturl);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button2 = new QPushButton(this);
    Button2->setObjectName("Button2");
    Button2->setDefault(true);
    Button3 = new QPushButton(Q(_("Cancel")), this);
    Button3->setObjectName("Button3");
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    layout->addLayout(buttons);

    connect(Button2, &QPushButton::clicked, this, [this] {
        // The wait callback pumps events while the probe runs, so the form is disabled first;
        // otherwise a second click could start another probe inside this one. Cursor and form are
        // restored before the outcome is handled, so the prompt appears over a usable form.
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto outcome = dialog_.Button2Click(edtName->text().toStdString(), edturl->text().toStdString(),
                                                  [] { QApplication::processEvents(); });
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        if (outcome == MediaUrlDialog::Outcome::Sent) {
            accept();
            return;
        }
        // Message() holds the untranslated text, so it is looked up here.
        prompter_.Ask({_(dialog_.Message().c_str()), _("Prompt"), kav::win::PromptButtons::Ok,
                       kav::win::PromptIcon::Information});
    });
    connect(Button3, &QPushButton::clicked, this, &TFrm_editmeidaurl::reject);
}

// Escape and the close button leave as "Cancel" does, so that the frame drops the item it added for an
// address that was never given.
void TFrm_editmeidaurl::reject() {
    dialog_.Button3Click();
    QDialog::reject();
}

// Filling the fields here rather than in the constructor lets inputs set through dialog() before
// showing still count. Showing the form again replaces whatever was typed.
void TFrm_editmeidaurl::showEvent(QShowEvent* event) {
    edtName->setText(Q(dialog_.NameText()));
    edturl->setText(Q(dialog_.UrlText()));
    Button2->setText(Q(_(dialog_.ButtonCaption().c_str())));
    QDialog::showEvent(event);
}

}  // namespace kav::editors::mediadialogs
