/*
 * Turns the numbered name and password entries of the settings file into account records and
 * checks a typed password against one of them. An account whose password cannot be opened is still
 * listed, but its nullopt makes PasswordMatches fail before any comparison.
 */
#include "player/dialogs/logon/logon_users.h"

#include <algorithm>

#include "common/passwords/password_seal.h"
#include "platform/win/ini_file.h"

namespace kav::dialogs {
namespace {

constexpr std::string_view kUser = "User";
// The settings never hold more accounts than this.
constexpr int kMaxUsers = 64;

}  // namespace

std::vector<LogonUser> ReadLogonUsers(const std::filesystem::path& settingsIni,
                                      const std::filesystem::path& keyFile) {
    const win::IniFile ini(settingsIni);
    // A missing Numb counts as one account; -5 becomes 0 and 1000 becomes 64.
    const int count = std::clamp(ini.ReadInteger(kUser, "Numb", 1), 0, kMaxUsers);
    std::vector<LogonUser> users;
    if (count == 0) return users;
    const common::PasswordSealer sealer(keyFile);
    for (int i = 0; i < count; ++i) {
        const std::string index = std::to_string(i);
        LogonUser user;
        user.name = ini.ReadString(kUser, "UserName" + index, "");
        // Skipping closes the gap: with UserName0 empty, UserName1 lands at position 0 of the
        // result.
        if (user.name.empty()) continue;
        user.password = sealer.Open(ini.ReadString(kUser, "UserPass" + index, ""));
        users.push_back(std::move(user));
    }
    return users;
}

bool PasswordsEqual(std::string_view a, std::string_view b) {
    const std::size_t length = std::max(a.size(), b.size());
    // The shorter text is padded with zeros below, so "ab" and "ab" plus a zero byte would look
    // equal without this mark for unequal lengths.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned char>(x ^ y);
    }
    return difference == 0;
}

bool PasswordMatches(const LogonUser& user, std::string_view typed) {
    return user.password.has_value() && PasswordsEqual(*user.password, typed);
}

}  // namespace kav::dialogs
