/*
 * Builds the two dialogs in code and connects their buttons to the account logic. The password
 * prompt compares the typed text with its own copy of the accounts and closes as accepted only on
 * a match. In the management dialog each edit button passes the field texts to the presenter,
 * shows the outcome through Report and, where names changed, rebuilds the list from the presenter.
 * Edits stay in memory until OK saves them; Cancel closes the dialog and drops them. List rows and
 * account indexes must stay the same, because the selected row is used directly as the index.
 */
#include "player/dialogs/usermanage/user_forms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::dialogs {

using kav::win::_;

TfrmManagePass::TfrmManagePass(UserAccounts accounts, QWidget* parent)
    : QDialog(parent), accounts_(std::move(accounts)) {
    setObjectName("TfrmManagePass");
    setWindowTitle(Q(_("Administrator password")));
    setModal(true);
    // The password row alone made a window too narrow for its title.
    KeepTitleInView(this, 320);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtPassword = new QLineEdit(this);
    edtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(Q(_("Password")), edtPassword);
    layout->addLayout(form);
    lblMessage = new QLabel(this);
    layout->addWidget(lblMessage);
    const OkCancelButtons buttons = AddOkCancelRow(this, layout);
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    // Enter in the password field then works like a click on OK.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmManagePass::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A wrong password leaves the prompt open with an emptied, focused field, so the next try can be
// typed straight away.
void TfrmManagePass::btnOKClick() {
    if (IsAdministratorPassword(accounts_, edtPassword->text().toStdString())) {
        accept();
        return;
    }
    lblMessage->setText(Q(_("Password error")));
    edtPassword->clear();
    edtPassword->setFocus();
}

// The prompter is held by reference and must outlive the dialog. The widgets are children of the
// dialog, which deletes them, so the public pointers are valid only as long as it lives.
TfrmUserManage::TfrmUserManage(UserAccounts accounts, std::filesystem::path settingsIni,
                               std::filesystem::path keyFile, win::Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      presenter_(std::move(accounts)),
      settingsIni_(std::move(settingsIni)),
      keyFile_(std::move(keyFile)),
      prompter_(prompter) {
    setObjectName("TfrmUserManage");
    setWindowTitle(Q(_("User management")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lstUsers = new QListWidget(this);
    layout->addWidget(lstUsers);

    auto* form = new QFormLayout;
    edtName = new QLineEdit(this);
    edtPassword = new QLineEdit(this);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtConfirm = new QLineEdit(this);
    edtConfirm->setEchoMode(QLineEdit::Password);
    form->addRow(Q(_("User name")), edtName);
    form->addRow(Q(_("Password")), edtPassword);
    form->addRow(Q(_("Confirm password")), edtConfirm);
    layout->addLayout(form);

    auto* row = new QHBoxLayout;
    btnAdd = new QPushButton(Q(_("Add user")), this);
    btnDelete = new QPushButton(Q(_("Delete user")), this);
    btnChangePassword = new QPushButton(Q(_("Change password")), this);
    for (QPushButton* b : {btnAdd, btnDelete, btnChangePassword})
        row->addWidget(b);
    layout->addLayout(row);
    chkLogon = new QCheckBox(Q(_("Log on at start")), this);
    // Set before `toggled` is connected, so showing the stored state does not count as a change by
    // the operator.
    chkLogon->setChecked(presenter_.accounts().logonAtStart);
    layout->addWidget(chkLogon);
    lblMessage = new QLabel(this);
    layout->addWidget(lblMessage);
    const OkCancelButtons buttons = AddOkCancelRow(this, layout);
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;

    connect(btnAdd, &QPushButton::clicked, this, &TfrmUserManage::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmUserManage::btnDeleteClick);
    connect(btnChangePassword, &QPushButton::clicked, this, &TfrmUserManage::btnChangePasswordClick);
    connect(chkLogon, &QCheckBox::toggled, this, [this](bool on) { presenter_.SetLogonAtStart(on); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmUserManage::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it needs both the list widget and the presenter's accounts.
    Refill();
}

// Adds one row per account in the same order, so row i is account i; sorting or filtering the rows
// would make edits hit the wrong account. clear() also drops the selection.
void TfrmUserManage::Refill() {
    lstUsers->clear();
    const auto& users = presenter_.accounts().users;
    for (size_t i = 0; i < users.size(); ++i) {
        QString caption = Q(users[i].name);
        // The suffix is for display only. Captions can therefore differ from account names, and
        // the code identifies a user by row, never by caption.
        if (i == 0) caption += " (" + Q(_("Administrator")) + ")";
        lstUsers->addItem(caption);
    }
}

// A refusal keeps the typed passwords so that they can be corrected; success empties both fields
// and removes any earlier message.
bool TfrmUserManage::Report(UserEdit result) {
    // The string copy provides the zero-terminated text that c_str() needs, which a string_view
    // does not promise; it lives until the whole expression is done.
    lblMessage->setText(result == UserEdit::Done ? QString()
                                                 : Q(_(std::string(UserEditText(result)).c_str())));
    if (result != UserEdit::Done) return false;
    edtPassword->clear();
    edtConfirm->clear();
    return true;
}

std::optional<std::size_t> TfrmUserManage::SelectedUser() const {
    // The list makes its first row current when it takes the focus, without selecting it: only a row
    // the operator picked counts, so an edit never falls on the administrator unseen.
    const QListWidgetItem* item = lstUsers->currentItem();
    if (item == nullptr || !item->isSelected()) return std::nullopt;
    return static_cast<std::size_t>(lstUsers->row(item));
}

void TfrmUserManage::btnAddClick() {
    if (!Report(presenter_.AddUser(edtName->text().toStdString(), edtPassword->text().toStdString(),
                                   edtConfirm->text().toStdString())))
        return;
    // Reached only after a successful add, so a refused name stays in its field for correction.
    edtName->clear();
    Refill();
    // AddUser appends, so the last row is the new user. Selecting it means that a following delete
    // or password change applies to that user.
    lstUsers->setCurrentRow(lstUsers->count() - 1);
}

void TfrmUserManage::btnDeleteClick() {
    const auto selected = SelectedUser();
    // With no row selected the presenter is not called at all; NoSuchUser brings up "Please select
    // a user".
    if (!Report(selected ? presenter_.DeleteUser(*selected) : UserEdit::NoSuchUser)) return;
    Refill();
}

// The result of Report is not needed: a password change alters no caption, so the list is not
// refilled and the selection stays.
void TfrmUserManage::btnChangePasswordClick() {
    const auto selected = SelectedUser();
    Report(selected ? presenter_.ChangePassword(*selected, edtPassword->text().toStdString(),
                                                edtConfirm->text().toStdString())
                    : UserEdit::NoSuchUser);
}

// When saving throws, the failure is shown and the dialog stays open with its edits, so OK can be
// tried again. Catching here also keeps the exception from passing through Qt's event handling.
void TfrmUserManage::btnOKClick() {
    try {
        SaveUserAccounts(presenter_.accounts(), settingsIni_, keyFile_);
    } catch (const std::exception& error) {
        ShowSaveFailure(prompter_, error);
        return;
    }
    // Reached only once the accounts are saved, so an accepted result means they were stored.
    accept();
}

}  // namespace kav::dialogs
