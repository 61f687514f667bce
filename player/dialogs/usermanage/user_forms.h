#pragma once
// The administrator password prompt (TfrmManagePass: accepted only with the right password) and the
// user-management dialog (TfrmUserManage: OK stores the accounts in [User]).
#include <QDialog>
#include <filesystem>
#include <optional>

#include "platform/win/prompt.h"
#include "player/dialogs/usermanage/user_manage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kav::dialogs {

class TfrmManagePass : public QDialog {
  public:
    explicit TfrmManagePass(UserAccounts accounts, QWidget* parent = nullptr);

    QLineEdit* edtPassword = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();

  private:
    UserAccounts accounts_;
};

class TfrmUserManage : public QDialog {
  public:
    TfrmUserManage(UserAccounts accounts, std::filesystem::path settingsIni, std::filesystem::path keyFile,
                   win::Prompter& prompter, QWidget* parent = nullptr);

    UserManagePresenter& presenter() { return presenter_; }

    QListWidget* lstUsers = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtConfirm = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnChangePassword = nullptr;
    QCheckBox* chkLogon = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnAddClick();
    void btnDeleteClick();
    void btnChangePasswordClick();
    void btnOKClick();

  private:
    void Refill();
    // Shows the outcome of an edit; true when it was done.
    bool Report(UserEdit result);
    std::optional<std::size_t> SelectedUser() const;

    UserManagePresenter presenter_;
    std::filesystem::path settingsIni_;
    std::filesystem::path keyFile_;
    win::Prompter& prompter_;
};

}  // namespace kav::dialogs
