/*
 * Decides what the program asks for at the administrator's login and stores the answer. The
 * accounts are read once, in the constructor, while the choice of no password is read from the
 * settings file on each Ask. The administrator is the first account in the list.
 */
#include "player/mainwindow/adminpassword/first_password.h"

#include <optional>

#include "platform/win/gettext.h"
#include "platform/win/ini_file.h"

namespace kav::mainwindow {

using kav::win::N_;

namespace {

constexpr std::string_view kUser = "User";
// The administrator's account name when the settings hold no account at all.
constexpr std::string_view kAdministratorName = "管理员";

}  // namespace

std::string_view FirstPasswordText(FirstPasswordResult result) {
    switch (result) {
        case FirstPasswordResult::Done:
            return {};
        case FirstPasswordResult::EmptyPassword:
            return N_("Please enter a password");
        case FirstPasswordResult::PasswordsDiffer:
            return N_("The two passwords are different");
    }
    return {};
}

// The accounts are read through the members, as the parameters have already been moved from; both
// paths must therefore be declared before accounts_.
FirstPasswordPresenter::FirstPasswordPresenter(std::filesystem::path settingsIni,
                                               std::filesystem::path keyFile)
    : settingsIni_(std::move(settingsIni)),
      keyFile_(std::move(keyFile)),
      accounts_(kav::dialogs::ReadUserAccounts(settingsIni_, keyFile_)) {}

AdminPasswordAsk FirstPasswordPresenter::Ask() const {
    // A password that cannot be opened here is a password all the same.
    const bool none = accounts_.users.empty() ||
                      (accounts_.users.front().password && accounts_.users.front().password->empty());
    // An existing password wins over a stored choice of none.
    if (!none) return AdminPasswordAsk::Password;
    // A password set later in the accounts dialog takes the choice back, as above.
    return win::IniFile(settingsIni_).ReadBool(kUser, kNoAdminPasswordKey, false)
               ? AdminPasswordAsk::Nothing
               : AdminPasswordAsk::FirstPassword;
}

FirstPasswordResult FirstPasswordPresenter::SetPassword(std::string_view password,
                                                        std::string_view confirmation) {
    // Emptiness is tested first, so two empty entries give EmptyPassword although they match.
    if (password.empty()) return FirstPasswordResult::EmptyPassword;
    if (password != confirmation) return FirstPasswordResult::PasswordsDiffer;
    // Without this entry, front() on the empty list would be undefined behaviour.
    if (accounts_.users.empty()) accounts_.users.push_back({std::string(kAdministratorName), std::nullopt});
    accounts_.users.front().password = std::string(password);
    kav::dialogs::SaveUserAccounts(accounts_, settingsIni_, keyFile_);
    win::IniFile ini(settingsIni_);
    // The earlier choice is removed once the accounts are saved, so it cannot come back if the
    // password is later emptied.
    ini.DeleteKey(kUser, kNoAdminPasswordKey);
    ini.UpdateFile();
    return FirstPasswordResult::Done;
}

void FirstPasswordPresenter::ChooseNoPassword() {
    win::IniFile ini(settingsIni_);
    ini.WriteBool(kUser, kNoAdminPasswordKey, true);
    ini.UpdateFile();
}

}  // namespace kav::mainwindow
