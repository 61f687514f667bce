/*
 * Moves the user accounts between the [User] section of the settings file and memory. Reading
 * takes the logon switch from the section and leaves the account list to ReadLogonUsers. Saving
 * first collects the old entries, then writes the accounts under consecutive indexes from 0, and
 * last removes the keys left over from a longer list. The position in the list is the index in the
 * key names, so deleting an account renumbers those after it.
 */
#include "player/dialogs/usermanage/user_accounts.h"

#include <algorithm>

#include "common/passwords/password_seal.h"
#include "platform/win/ini_file.h"

namespace kav::dialogs {
namespace {

constexpr std::string_view kUser = "User";

}  // namespace

UserAccounts ReadUserAccounts(const std::filesystem::path& settingsIni,
                              const std::filesystem::path& keyFile) {
    UserAccounts accounts;
    accounts.logonAtStart = win::IniFile(settingsIni).ReadBool(kUser, "UserCheck", false);
    accounts.users = ReadLogonUsers(settingsIni, keyFile);
    return accounts;
}

void SaveUserAccounts(const UserAccounts& accounts, const std::filesystem::path& settingsIni,
                      const std::filesystem::path& keyFile) {
    win::IniFile ini(settingsIni);
    const common::PasswordSealer sealer(keyFile);
    // Limits what a damaged Numb can cause: -5 becomes 0 and 1000 becomes 64, so the loops over
    // old entries stay short. A missing Numb counts as 1.
    const int before = std::clamp(ini.ReadInteger(kUser, "Numb", 1), 0, static_cast<int>(kMaxUserAccounts));
    // Stored values by name, for accounts whose password cannot be opened here.
    std::vector<std::pair<std::string, std::string>> stored;
    // Must run before the first write: the new entries reuse the same key names and would
    // overwrite values that are still needed below.
    for (int i = 0; i < before; ++i) {
        const std::string index = std::to_string(i);
        stored.emplace_back(ini.ReadString(kUser, "UserName" + index, ""),
                            ini.ReadString(kUser, "UserPass" + index, ""));
    }
    const size_t count = std::min(accounts.users.size(), kMaxUserAccounts);
    ini.WriteBool(kUser, "UserCheck", accounts.logonAtStart);
    ini.WriteInteger(kUser, "Numb", static_cast<int64_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const LogonUser& user = accounts.users[i];
        const std::string index = std::to_string(i);
        ini.WriteString(kUser, "UserName" + index, user.name);
        // A password without a value is one that could not be opened, which is different from an
        // empty one; there is nothing to seal, so the stored text is used again.
        if (user.password) {
            ini.WriteString(kUser, "UserPass" + index, sealer.Seal(*user.password));
        } else {
            // Looks up by name because indexes shift: after account 1 of three is deleted, the
            // value read from UserPass2 is written to UserPass1.
            const auto kept = std::find_if(stored.begin(), stored.end(),
                                           [&](const auto& entry) { return entry.first == user.name; });
            ini.WriteString(kUser, "UserPass" + index, kept != stored.end() ? kept->second : std::string());
        }
    }
    // With three accounts before and two now, this removes UserName2 and UserPass2. It does
    // nothing when the list kept its length or grew.
    for (int i = static_cast<int>(count); i < before; ++i) {
        const std::string index = std::to_string(i);
        ini.DeleteKey(kUser, "UserName" + index);
        ini.DeleteKey(kUser, "UserPass" + index);
    }
    ini.UpdateFile();
}

// An empty account list matches no password, and the check also keeps front() from being called on
// an empty vector.
bool IsAdministratorPassword(const UserAccounts& accounts, std::string_view typed) {
    return !accounts.users.empty() && PasswordMatches(accounts.users.front(), typed);
}

}  // namespace kav::dialogs
