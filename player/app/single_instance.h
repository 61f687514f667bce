#pragma once
// One running program per program folder. The first start takes a lock file and listens on a local
// socket (owner-only); a later start finds the lock held by a live process, asks the first one over
// the socket to restore and raise its main window, and reports that another instance runs. A lock left
// by a process that no longer runs is taken over.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kav::app {

// The fixed instance name; combined with the program folder so that separate installations (and
// tests with their own program folder) do not see each other.
inline constexpr const char* kInstanceGuid = "{AEB085A3-9D40-4443-9455-2A13CE3A863F}";

// "<guid>-<hash of the program folder>": the name of the lock file and the socket.
std::string InstanceKey(const std::filesystem::path& programFolder);

class SingleInstance {
  public:
    // `onRaiseRequest` runs on the creating thread's event loop when a later start asks this
    // (registered) instance to come forward. `runtimeFolder` holds the lock file and the socket
    // (default: the user's runtime folder).
    explicit SingleInstance(const std::filesystem::path& programFolder,
                            std::function<void()> onRaiseRequest = {},
                            std::filesystem::path runtimeFolder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another instance is registered (it has been asked to come forward); false when this
    // one may run and has registered itself. The lock makes check and register one step. When the
    // lock folder cannot be used at all, the start goes on (false).
    bool CheckRunningInstance();

    bool registered() const;
    std::filesystem::path lockFile() const;
    std::string serverName() const;  // full path of the socket

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav::app
