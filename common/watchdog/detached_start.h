#pragma once
// Starting a companion program that outlives its starter: the player starts its watchdog and the
// watchdog restarts the player this way.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kav::common {

// Variables set in a started program's environment over the ones it inherits.
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

// Starts `program` directly (no shell) with `arguments`, detached from this process (its own session,
// not our child), inheriting no descriptors but standard input, output and error, and this process's
// environment with `environment` set over it. The new process id; 0 when the program could not be
// started.
pid_t StartDetachedProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const EnvironmentChanges& environment = {});

}  // namespace kav::common
