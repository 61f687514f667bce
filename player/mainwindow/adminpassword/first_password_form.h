#pragma once
// The dialog of the first guarded open when the administrator has no password: set one, or confirm
// that none is wanted. Accepted after either; rejected on Cancel.
#include <QDialog>

#include "platform/win/prompt.h"
#include "player/mainwindow/adminpassword/first_password.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kav::mainwindow {

class FirstPasswordForm : public QDialog {
  public:
    FirstPasswordForm(FirstPasswordPresenter& presenter, win::Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtConfirm = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* btnSet = nullptr;
    QPushButton* btnNone = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnSetClick();
    void btnNoneClick();

  private:
    FirstPasswordPresenter& presenter_;
    win::Prompter& prompter_;
};

}  // namespace kav::mainwindow
