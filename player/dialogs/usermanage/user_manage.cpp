/*
 * Applies edits to the account list in memory and answers each with a UserEdit value that tells
 * whether it was done or why not. Each edit makes its checks before it changes anything, so a
 * refused one leaves the list as it was. UserEditText turns the answer into a message for the
 * dialog. Names stay unique among added users, which SaveUserAccounts relies on when it finds an
 * unopened password by name.
 */
#include "player/dialogs/usermanage/user_manage.h"

#include <algorithm>

#include "platform/win/gettext.h"

namespace kav::dialogs {

using kav::win::N_;

namespace {

// Leading and trailing blanks do not count in a name.
std::string_view Trimmed(std::string_view text) {
    // For " Night " first is 1 and last is 5, so five characters from position 1 remain. The
    // result is a view into `text` and is valid only as long as that is.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Emptiness is tested first, so two empty fields are refused as an empty password although they
// are equal.
UserEdit CheckPassword(std::string_view password, std::string_view confirmation) {
    if (password.empty()) return UserEdit::EmptyPassword;
    if (!PasswordsEqual(password, confirmation)) return UserEdit::PasswordsDiffer;
    return UserEdit::Done;
}

}  // namespace

// N_ only marks the texts for translation; the caller translates them when it shows them.
std::string_view UserEditText(UserEdit result) {
    switch (result) {
        case UserEdit::Done:
            return {};
        case UserEdit::EmptyName:
            return N_("Please enter a user name");
        case UserEdit::NameTaken:
            return N_("This user name already exists");
        case UserEdit::EmptyPassword:
            return N_("Please enter a password");
        case UserEdit::PasswordsDiffer:
            return N_("The two passwords are different");
        case UserEdit::TooManyUsers:
            return N_("No more users can be added");
        case UserEdit::NoSuchUser:
            return N_("Please select a user");
        case UserEdit::AdministratorStays:
            return N_("The administrator cannot be deleted");
    }
    return {};
}

UserEdit UserManagePresenter::AddUser(std::string_view rawName, std::string_view password,
                                      std::string_view confirmation) {
    // Trimming comes before the other checks, so "Night " cannot slip in beside "Night". Line
    // breaks are not trimmed and are refused below, even at the end of the name.
    const std::string_view name = Trimmed(rawName);
    if (name.empty()) return UserEdit::EmptyName;
    // A line break would end the settings line and start a key of its own.
    if (name.find_first_of("\r\n") != std::string_view::npos) return UserEdit::EmptyName;
    auto& users = accounts_.users;
    // The comparison is exact, so "admin" and "Admin" count as different names.
    if (std::any_of(users.begin(), users.end(), [&](const LogonUser& u) { return u.name == name; }))
        return UserEdit::NameTaken;
    if (users.size() >= kMaxUserAccounts) return UserEdit::TooManyUsers;
    if (const UserEdit check = CheckPassword(password, confirmation); check != UserEdit::Done) return check;
    users.push_back(LogonUser{std::string(name), std::string(password)});
    return UserEdit::Done;
}

// Later accounts move down by one, so an index taken before a deletion may afterwards mean another
// user. In an empty list, index 0 gives NoSuchUser.
UserEdit UserManagePresenter::DeleteUser(std::size_t index) {
    if (index >= accounts_.users.size()) return UserEdit::NoSuchUser;
    if (index == 0) return UserEdit::AdministratorStays;
    accounts_.users.erase(accounts_.users.begin() + static_cast<std::ptrdiff_t>(index));
    return UserEdit::Done;
}

UserEdit UserManagePresenter::ChangePassword(std::size_t index, std::string_view password,
                                             std::string_view confirmation) {
    if (index >= accounts_.users.size()) return UserEdit::NoSuchUser;
    if (const UserEdit check = CheckPassword(password, confirmation); check != UserEdit::Done) return check;
    // Also gives a value to an account whose password could not be opened, so the next save seals
    // the new one instead of keeping the stored text.
    accounts_.users[index].password = std::string(password);
    return UserEdit::Done;
}

}  // namespace kav::dialogs
