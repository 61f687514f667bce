/*
 * Starts a program through two forks, so that the caller is not its parent, and still tells the
 * caller whether the exec worked. The middle process opens a new session, forks the final child,
 * sends its process id through one pipe and exits. The child reports a failed exec through the
 * other pipe. The caller reaps the middle process first and then reads both pipes, so it blocks
 * until the exec has succeeded or failed.
 */
#include "common/watchdog/detached_start.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string_view>

namespace kav::common {
namespace {

// Reads exactly `size` bytes; false at end of file or on an error.
bool ReadAll(int fd, void* data, size_t size) {
    // Loops because one read may return fewer bytes than asked for; an interrupted read is simply
    // repeated.
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// This process's environment ("NAME=value" each), with `changes` set over it.
std::vector<std::string> EnvironmentWith(const EnvironmentChanges& changes) {
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool changed = false;
        for (const auto& change : changes)
            changed = changed || change.first == name;
        // Inherited entries whose name is about to be set are dropped, so the old value does not
        // stay beside the new one.
        if (!changed) variables.emplace_back(text);
    }
    for (const auto& [name, value] : changes)
        variables.push_back(name + "=" + value);
    return variables;
}

}  // namespace

pid_t StartDetachedProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const EnvironmentChanges& environment) {
    // Everything the children use is prepared before fork: after it only async-signal-safe calls run.
    std::string path = program.string();
    std::vector<std::string> args;
    args.push_back(path);
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These pointers refer to the strings in args, which must not be changed or destroyed before
    // the exec. The same holds for envp and variables.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = EnvironmentWith(environment);
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    int pidPipe[2];
    int execPipe[2];  // stays open (close-on-exec) until the exec; carries errno when it fails
    if (pipe2(pidPipe, O_CLOEXEC) != 0) return 0;
    if (pipe2(execPipe, O_CLOEXEC) != 0) {
        close(pidPipe[0]);
        close(pidPipe[1]);
        return 0;
    }

    const pid_t middle = fork();
    if (middle == 0) {
        // The child is forked after this, so it belongs to the new session without leading it and
        // cannot gain a controlling terminal by opening one.
        setsid();
        const pid_t child = fork();
        if (child == 0) {
            // The signal mask and ignored signals survive an exec, so both are reset for the new
            // program.
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            signal(SIGPIPE, SIG_DFL);
            // Closes everything from 3 up except the pipe that reports a failed exec: with keep at
            // 7, that is 3 to 6 and then 8 onward.
            const unsigned keep = static_cast<unsigned>(execPipe[1]);
            if (keep > 3) close_range(3, keep - 1, 0);
            close_range(keep + 1, UINT_MAX, 0);
            execve(path.c_str(), argv.data(), envp.data());
            const int error = errno;
            (void)!write(execPipe[1], &error, sizeof(error));
            // _exit skips the exit handlers and stdio buffers copied from the caller.
            _exit(127);
        }
        (void)!write(pidPipe[1], &child, sizeof(child));
        _exit(child < 0 ? 1 : 0);
    }
    // The caller must close its own write ends, or the reads below would never reach end of file.
    close(pidPipe[1]);
    close(execPipe[1]);
    pid_t child = 0;
    int execError = 0;
    bool started = false;
    if (middle > 0) {
        // Reaping the middle process leaves no zombie behind.
        while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
        // The exec pipe reaches end of file without data only when the exec succeeded.
        started = ReadAll(pidPipe[0], &child, sizeof(child)) && child > 0 &&
                  !ReadAll(execPipe[0], &execError, sizeof(execError));
    }
    close(pidPipe[0]);
    close(execPipe[0]);
    return started ? child : 0;
}

}  // namespace kav::common
