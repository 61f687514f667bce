/*
 * Builds the dialog in code and turns its buttons into presenter calls. The two storing handlers
 * share one pattern: call the presenter, close with accept() once the call has returned, and pass
 * a std::runtime_error to ShowSaveFailure with the dialog still open, so an accepted result means
 * that the presenter reported no failure. Presenter and prompter are held by reference and must
 * outlive the form.
 */
#include "player/mainwindow/adminpassword/first_password_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::mainwindow {

using kav::dialogs::Q;
using kav::win::_;

FirstPasswordForm::FirstPasswordForm(FirstPasswordPresenter& presenter, win::Prompter& prompter,
                                     QWidget* parent)
    : QDialog(parent), presenter_(presenter), prompter_(prompter) {
    setObjectName("FirstPasswordForm");
    setWindowTitle(Q(_("Administrator password")));
    setModal(true);
    setMinimumWidth(440);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(Q(_("No administrator password is set: anyone can open the screen configuration "
                                "and the setup. Set a password now, or confirm that none is wanted.")),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    edtConfirm = new QLineEdit(this);
    edtConfirm->setObjectName("edtConfirm");
    edtConfirm->setEchoMode(QLineEdit::Password);
    form->addRow(Q(_("New password")), edtPassword);
    form->addRow(Q(_("Confirm password")), edtConfirm);
    layout->addLayout(form);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    layout->addWidget(lblMessage);

    auto* row = new QHBoxLayout;
    btnNone = new QPushButton(Q(_("No password")), this);
    btnNone->setObjectName("btnNone");
    btnSet = new QPushButton(Q(_("Set password")), this);
    btnSet->setObjectName("btnSet");
    // Enter in either password field presses this button, so the key leads to storing a password
    // and not to going without one.
    btnSet->setDefault(true);
    btnCancel = new QPushButton(Q(_("Cancel")), this);
    btnCancel->setObjectName("btnCancel");
    row->addWidget(btnNone);
    row->addStretch(1);
    row->addWidget(btnSet);
    row->addWidget(btnCancel);
    layout->addLayout(row);
    connect(btnSet, &QPushButton::clicked, this, &FirstPasswordForm::btnSetClick);
    connect(btnNone, &QPushButton::clicked, this, &FirstPasswordForm::btnNoneClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FirstPasswordForm::btnSetClick() {
    try {
        const FirstPasswordResult result =
            presenter_.SetPassword(edtPassword->text().toStdString(), edtConfirm->text().toStdString());
        if (result == FirstPasswordResult::Done) {
            accept();
            return;
        }
        // A refusal keeps the dialog open. The text is copied into a std::string because a
        // string_view need not end in a zero, while _ is given a C string.
        lblMessage->setText(Q(_(std::string(FirstPasswordText(result)).c_str())));
        // The first entry is kept: after abc and abd, retyping abc in the confirmation is enough.
        edtConfirm->clear();
        edtPassword->setFocus();
    } catch (const std::runtime_error& e) {
        kav::dialogs::ShowSaveFailure(prompter_, e);
    }
}

void FirstPasswordForm::btnNoneClick() {
    // A declined prompt returns before the presenter is called, so nothing is stored and the
    // dialog stays open for another choice.
    if (!prompter_.Confirm(_("Without an administrator password anyone can change the screen configuration. "
                             "Go on without a password?"),
                           _("Administrator password")))
        return;
    try {
        presenter_.ChooseNoPassword();
        accept();
    } catch (const std::runtime_error& e) {
        kav::dialogs::ShowSaveFailure(prompter_, e);
    }
}

}  // namespace kav::mainwindow
