#pragma once
// Starting a companion program that outlives its starter: the player starts its watchdog and the
// watchdog restarts the player this way.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kav::common {

// Starts `program` directly (no shell) with `arguments`, detached from this process (its own session,
// not our child), inheriting no descriptors but standard input, output and error. The new process id;
// 0 when the program could not be started.
pid_t StartDetachedProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace kav::common
