#pragma once
// Starting a command line as a new process and waiting for it.
#include <string>
#include <vector>

namespace kav::foundation {

// Starts `commandLine` (split into words with shell-like quoting, never run through a shell) and
// waits without limit for it to end. Returns its exit code, or -1 when it cannot be started or did not
// exit normally. Without `show`, its output streams go to /dev/null.
int RunAndWait(const std::string& commandLine, bool show);

// The same with the arguments given one by one.
int RunAndWait(const std::vector<std::string>& arguments, bool show);

}  // namespace kav::foundation
