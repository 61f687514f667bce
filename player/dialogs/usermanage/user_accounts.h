#pragma once
// The user accounts of [User] as the user-management dialog edits them: account 0 is the
// administrator, whose password guards the setup commands; passwords are stored sealed.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/dialogs/logon/logon_users.h"

namespace kav::dialogs {

// The settings hold at most this many accounts.
inline constexpr std::size_t kMaxUserAccounts = 64;

struct UserAccounts {
    bool logonAtStart = false;     // [User] UserCheck: the logon form comes before the main window
    std::vector<LogonUser> users;  // users[0] is the administrator
};

UserAccounts ReadUserAccounts(const std::filesystem::path& settingsIni, const std::filesystem::path& keyFile);

// Writes UserCheck, Numb and each account's UserName<i> and sealed UserPass<i>, and removes the keys
// of accounts beyond the new count. An account whose password could not be opened keeps its stored
// value. Throws std::runtime_error when the file cannot be written.
void SaveUserAccounts(const UserAccounts& accounts, const std::filesystem::path& settingsIni,
                      const std::filesystem::path& keyFile);

// True when `typed` is the administrator's password.
bool IsAdministratorPassword(const UserAccounts& accounts, std::string_view typed);

}  // namespace kav::dialogs
