#pragma once
// One running program per program folder and user. The first start takes an advisory lock (flock)
// on a lock file that only its user can open: in the program folder when that folder is the user's
// and no one else may write it (so that one folder has one player of that user whatever its runtime
// folder), else in the user's private socket folder. It listens on a local socket (owner-only) there
// too; a later start of the same user finds the lock held, asks the first one over the socket to
// restore and raise its main window, and reports that another instance runs. Another user can
// neither hold the lock nor be kept from starting by it. The kernel lets go of the lock when its
// process ends, however it ends.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kav::app {

// The fixed instance name; combined with the program folder so that separate installations (and
// tests with their own program folder) do not see each other.
inline constexpr const char* kInstanceGuid = "{AEB085A3-9D40-4443-9455-2A13CE3A863F}";

// "<guid>-<hash of the program folder>": the name of the socket. The lock file is "<guid>.lock" in the
// program folder, or "<key>.lock" beside the socket.
std::string InstanceKey(const std::filesystem::path& programFolder);

class SingleInstance {
  public:
    // `onRaiseRequest` runs on the creating thread's event loop when a later start asks this
    // (registered) instance to come forward. `runtimeFolder` holds the socket (default: the user's
    // private socket folder, common/localsocket).
    explicit SingleInstance(const std::filesystem::path& programFolder,
                            std::function<void()> onRaiseRequest = {},
                            std::filesystem::path runtimeFolder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another instance of this user is registered (it has been asked to come forward);
    // false when this one may run and has registered itself. The lock makes check and register one
    // step. When no lock file can be had at all, the start goes on (false).
    bool CheckRunningInstance();

    bool registered() const;
    std::filesystem::path lockFile() const;  // empty when there is no place for one
    std::string serverName() const;          // full path of the socket; empty without a private folder

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav::app
