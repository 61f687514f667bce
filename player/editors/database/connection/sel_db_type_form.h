#pragma once
// TfrmSelDbType: the modal "Select Database Type" dialog. The caller sets `seldatabase` through
// dialog(), shows it modally and reads the element's FFirstConnect afterwards. The logic is
// SelDbType's; the form shows its view and forwards the input.
#include <QComboBox>
#include <QDialog>

#include <functional>

#include "platform/win/prompt.h"
#include "player/editors/database/connection/sel_db_type.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kav::editors::database {

// A combo box that reports the opening of its list before it shows it.
class DropDownCombo : public QComboBox {
  public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;
    void showPopup() override;
};

class TfrmSelDbType : public QDialog {
  public:
    TfrmSelDbType(kav::win::Prompter& prompter, QWidget* parent = nullptr,
                  kav::model::TableConnectionLimits limits = {});

    SelDbType& dialog() { return dialog_; }

    // --- Controls, owned by the form (UI thread)
    QComboBox* cmb_DBstyle = nullptr;
    QLabel* lblSource = nullptr;
    QLineEdit* edt_source = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLineEdit* edt_user = nullptr;
    QLineEdit* edt_password = nullptr;
    QLineEdit* edt_server = nullptr;
    QSpinBox* spedt_port = nullptr;
    QLabel* lblDbname = nullptr;
    DropDownCombo* cmb_dbname = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

  private:
    void ShowView();
    void TakeInput();

    // --- UI thread only
    kav::win::Prompter& prompter_;
    SelDbType dialog_;
    bool showing_ = false;
};

}  // namespace kav::editors::database
