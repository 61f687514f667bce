#pragma once
// The user accounts of [User] in the settings file, as the logon form offers them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav::dialogs {

struct LogonUser {
    std::string name;
    // The clear password; nullopt when the stored value cannot be opened (it then never matches).
    std::optional<std::string> password;
};

// UserName0 .. UserName<Numb-1> with UserPass0 .. of [User]; sealed passwords are opened with the
// installation's key file, clear ones of older files are taken as they are. Accounts without a name
// are left out.
std::vector<LogonUser> ReadLogonUsers(const std::filesystem::path& settingsIni,
                                      const std::filesystem::path& keyFile);

// Compares in time that does not depend on where the texts differ.
bool PasswordsEqual(std::string_view a, std::string_view b);

// True when `typed` is the user's password.
bool PasswordMatches(const LogonUser& user, std::string_view typed);

}  // namespace kav::dialogs
