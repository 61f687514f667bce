/*
 * Implements PlayerProcesses for one executable path, which is fixed at construction and handed to
 * the shared process helpers on each call. The search for a running player is done here, by
 * comparing the user and executable of the listed processes.
 */
#include "watchdog/player_processes.h"

#include <unistd.h>

#include <system_error>

#include "common/watchdog/detached_start.h"
#include "common/watchdog/process_handle.h"
#include "platform/win/process_list.h"

namespace kav::watchdog {
namespace {

// canonical resolves symbolic links but fails when the file does not exist; the path is then used
// as given.
std::filesystem::path CanonicalOrSame(const std::filesystem::path& path) {
    std::error_code ec;
    auto canonical = std::filesystem::canonical(path, ec);
    return ec ? path : canonical;
}

class SystemProcesses final : public PlayerProcesses {
  public:
    SystemProcesses(std::filesystem::path playerPath, std::chrono::milliseconds grace)
        : playerPath_(std::move(playerPath)), grace_(grace) {}

    pid_t Start(const std::string& pipeName) override {
        return kav::common::StartDetachedProcess(playerPath_, {pipeName});
    }

    bool IsPlayer(pid_t pid) override { return kav::common::RunsOwnProgram(pid, playerPath_); }

    bool AnyPlayerRunning() override {
        // Resolved anew on each call, so a link that has since been pointed elsewhere is followed.
        const auto player = PlayerFile();
        const uid_t me = getuid();
        for (const auto& process : kav::win::ListProcesses()) {
            if (process.uid == me && process.exePath == player) return true;
        }
        return false;
    }

    // The path goes along with the id because the kernel may give an ended player's id to another
    // program.
    bool End(pid_t pid) override { return kav::common::EndOwnProcess(pid, playerPath_, grace_); }

  private:
    // The executable as the kernel names it for running processes.
    std::filesystem::path PlayerFile() const { return CanonicalOrSame(playerPath_); }

    // Set at construction, read only.
    std::filesystem::path playerPath_;
    std::chrono::milliseconds grace_;
};

}  // namespace

std::unique_ptr<PlayerProcesses> SystemPlayerProcesses(std::filesystem::path playerPath,
                                                       std::chrono::milliseconds grace) {
    return std::make_unique<SystemProcesses>(std::move(playerPath), grace);
}

}  // namespace kav::watchdog
