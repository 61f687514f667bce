#pragma once
// The start-up logon form: the operator picks a user of [User] and types the password. Modal result
// 1 when the password matches (the user becomes the settings' current user), 2 on Cancel.
#include <QDialog>
#include <filesystem>
#include <vector>

#include "player/dialogs/logon/logon_users.h"
#include "player/foundation/settings/settings_store.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav::dialogs {

class TfrmLogon : public QDialog {
  public:
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;

    // Lists the users of `settingsIni`; `keyFile` opens their sealed passwords (default: the
    // installation's key file).
    TfrmLogon(foundation::KavrinovaSettings& settings, const std::filesystem::path& settingsIni,
              QWidget* parent = nullptr, std::filesystem::path keyFile = {});

    QComboBox* cbbUser = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void btnCancelClick();

  protected:
    void reject() override;

  private:
    foundation::KavrinovaSettings& settings_;
    std::vector<LogonUser> users_;
};

}  // namespace kav::dialogs
