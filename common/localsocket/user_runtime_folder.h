#pragma once
// Where this user's local sockets live. A socket in a shared folder under a predictable name can be
// taken first by another user, who then keeps the program from listening; so sockets go into a folder
// only this user can make and enter: $XDG_RUNTIME_DIR when it is such a folder, else
// "~/.cache/kavrinova/run" made with mode 0700.
#include <filesystem>
#include <string>

namespace kav::common {

// True when `folder` is a real folder (not a link) of this user that no one else may enter.
bool IsPrivateFolder(const std::filesystem::path& folder);

// The folder, made when missing; empty when no such folder can be had (the caller then does not
// listen rather than listen somewhere others reach).
std::filesystem::path UserRuntimeFolder();

// A short name for `folder` that is the same for every spelling of it (16 hexadecimal digits of the
// SHA-256 of its canonical path), for names of sockets and locks that belong to one program folder.
std::string FolderKey(const std::filesystem::path& folder);

// The socket file of a local socket `name`: a name holding a '/' is a path already, any other lies in
// UserRuntimeFolder(). Empty when there is no private folder or the path is too long for a socket.
std::string LocalSocketPath(const std::string& name);

}  // namespace kav::common
