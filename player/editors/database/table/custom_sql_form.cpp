/*
 * Builds the dialog's controls in code and passes text between them and dialog_, which holds the
 * entry being worked on. The owner fills dialog_ first; showEvent then lets it prepare and copies
 * its name and query into the controls. OK hands the typed text back and Delete asks for removal,
 * and both then accept. Accepting and rejecting both end in done, which closes dialog_ before the
 * result is set.
 */
#include "player/editors/database/table/custom_sql_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::editors::database {

using kav::dialogs::Q;
using kav::win::_;

TfrmCustomSql::TfrmCustomSql(kav::win::Prompter& prompter, QWidget* parent,
                             kav::model::TableConnectionLimits limits)
    : QDialog(parent), prompter_(prompter), dialog_([&] {
          CustomSqlHost host;
          host.tell = [this](const std::string& text) { prompter_.Inform(text, _("Prompt")); };
          host.translate = [](const std::string& text) { return _(text.c_str()); };
          host.limits = limits;
          return host;
      }()) {
    setObjectName("frmCustomSql");
    setWindowTitle(Q(_("Custom sql")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    form->addRow(Q(_("Name")), Edit1);
    layout->addLayout(form);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    layout->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    Button3 = new QPushButton(Q(_("Delete")), this);
    Button3->setObjectName("Button3");
    buttons->addWidget(Button3);
    buttons->addStretch(1);
    Button1 = new QPushButton(Q(_("OK")), this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(Q(_("Cancel")), this);
    Button2->setObjectName("Button2");
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    resize(420, 260);

    connect(Button1, &QPushButton::clicked, this, [this] {
        dialog_.Button1Click(Edit1->text().toStdString(), Memo1->toPlainText().toStdString());
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] {
        dialog_.Button3Click();
        accept();
    });
}

void TfrmCustomSql::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Comes before the controls are filled, so that they show the name and query as FormShow
    // leaves them.
    dialog_.FormShow();
    Edit1->setText(Q(dialog_.Customname));
    Memo1->setPlainText(Q(dialog_.sql));
    Button3->setEnabled(dialog_.DeleteEnabled());
}

void TfrmCustomSql::done(int result) {
    dialog_.FormClose();
    QDialog::done(result);
}

}  // namespace kav::editors::database
