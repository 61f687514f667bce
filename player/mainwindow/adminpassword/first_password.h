#pragma once
// The administrator password at the first guarded open: a fresh installation has none, so the first
// time a setup command asks for it the operator either sets one or says, knowingly, that none is
// wanted. Either answer is stored in [User] of the settings file and the question is not asked again.
#include <filesystem>
#include <string>
#include <string_view>

#include "player/dialogs/usermanage/user_accounts.h"

namespace kav::mainwindow {

// What a guarded open asks before it goes on.
enum class AdminPasswordAsk {
    FirstPassword,  // a fresh installation: set a password or knowingly choose none
    Password,       // the administrator's password
    Nothing,        // none was chosen, and the administrator still has none
};

enum class FirstPasswordResult {
    Done,
    EmptyPassword,
    PasswordsDiffer,
};

// The message shown for a refused password (untranslated; empty for Done).
std::string_view FirstPasswordText(FirstPasswordResult result);

// [User] key: the operator chose to have no administrator password.
inline constexpr std::string_view kNoAdminPasswordKey = "NoAdminPassword";

class FirstPasswordPresenter {
  public:
    FirstPasswordPresenter(std::filesystem::path settingsIni, std::filesystem::path keyFile);

    AdminPasswordAsk Ask() const;

    // Stores the administrator's new password; the accounts file is written only on Done. Throws
    // std::runtime_error when the settings file cannot be written.
    FirstPasswordResult SetPassword(std::string_view password, std::string_view confirmation);
    // Records that no password is wanted. Throws std::runtime_error when the file cannot be written.
    void ChooseNoPassword();

  private:
    std::filesystem::path settingsIni_;
    std::filesystem::path keyFile_;
    kav::dialogs::UserAccounts accounts_;
};

}  // namespace kav::mainwindow
