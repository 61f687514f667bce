#pragma once
// Runs a program with its arguments (the first is its path) and waits for it.
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace kav::bench {

// False when the program could not start or did not exit with 0.
inline bool RunProgram(const std::vector<std::string>& arguments) {
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kav::bench
