/*
 * Asks for a user and a password and reports the outcome as the modal result. The accounts are
 * read once, in the constructor, and fill the combo box in the same order, so a combo box index is
 * also an index into users_. A match copies the account into the settings and closes the form; a
 * mismatch leaves it open for another try, and cancelling leaves the settings as they were.
 */
#include "player/dialogs/logon/logon_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/passwords/password_seal.h"
#include "platform/win/gettext.h"

namespace kav::dialogs {
namespace {

QString Tr(const char* key) {
    return QString::fromStdString(win::_(key));
}

}  // namespace

TfrmLogon::TfrmLogon(foundation::KavrinovaSettings& settings, const std::filesystem::path& settingsIni,
                     QWidget* parent, std::filesystem::path keyFile)
    : QDialog(parent), settings_(settings) {
    // An empty path is the parameter's default and has to be replaced before the accounts are read
    // with it.
    if (keyFile.empty()) keyFile = common::DefaultPasswordKeyFile();
    users_ = ReadLogonUsers(settingsIni, keyFile);

    setObjectName("frmLogon");
    setWindowTitle(Tr("Logon"));
    cbbUser = new QComboBox(this);
    cbbUser->setObjectName("cbbUser");
    for (const LogonUser& user : users_)
        cbbUser->addItem(QString::fromStdString(user.name));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    btnOK = new QPushButton(Tr("OK"), this);
    btnOK->setObjectName("btnOK");
    // Lets Enter in the password field act as a click on OK.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(Tr("Cancel"), this);
    btnCancel->setObjectName("btnCancel");

    auto* fields = new QFormLayout;
    fields->addRow(Tr("User name"), cbbUser);
    fields->addRow(Tr("Password"), edtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lblMessage);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TfrmLogon::btnOKClick() {
    const int chosen = cbbUser->currentIndex();
    const std::string typed = edtPassword->text().toStdString();
    // The index is -1 when no account is listed. The range tests stand first so that users_ is not
    // indexed in that case.
    if (chosen < 0 || chosen >= static_cast<int>(users_.size()) ||
        !PasswordMatches(users_[static_cast<std::size_t>(chosen)], typed)) {
        lblMessage->setText(Tr("Wrong user name or password!"));
        edtPassword->clear();
        edtPassword->setFocus();
        return;
    }
    const LogonUser& user = users_[static_cast<std::size_t>(chosen)];
    settings_.currentUserName = user.name;
    // Holds a value here, since PasswordMatches refuses an account whose password is nullopt.
    settings_.currentUserPassword = user.password;
    done(kResultOk);
}

void TfrmLogon::btnCancelClick() {
    done(kResultCancel);
}

// The reject() of QDialog would end with 0, which is neither of this form's two results.
void TfrmLogon::reject() {
    // Escape and the close box count as Cancel.
    done(kResultCancel);
}

}  // namespace kav::dialogs
