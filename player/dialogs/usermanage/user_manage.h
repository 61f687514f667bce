#pragma once
// The user-management dialog's logic: add and delete users, change passwords, and whether the logon
// form comes first at start. The administrator (the first account) cannot be deleted. Nothing is
// stored until Save.
#include <cstddef>
#include <string>
#include <string_view>

#include "player/dialogs/usermanage/user_accounts.h"

namespace kav::dialogs {

enum class UserEdit {
    Done,
    EmptyName,
    NameTaken,
    EmptyPassword,
    PasswordsDiffer,
    TooManyUsers,
    NoSuchUser,
    AdministratorStays,
};

// The message the dialog shows for a refused edit (untranslated; empty for Done).
std::string_view UserEditText(UserEdit result);

class UserManagePresenter {
  public:
    explicit UserManagePresenter(UserAccounts accounts) : accounts_(std::move(accounts)) {}

    const UserAccounts& accounts() const { return accounts_; }

    UserEdit AddUser(std::string_view name, std::string_view password, std::string_view confirmation);
    UserEdit DeleteUser(std::size_t index);
    UserEdit ChangePassword(std::size_t index, std::string_view password, std::string_view confirmation);
    void SetLogonAtStart(bool on) { accounts_.logonAtStart = on; }

  private:
    UserAccounts accounts_;
};

}  // namespace kav::dialogs
