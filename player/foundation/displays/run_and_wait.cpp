/*
 * Starts a program directly with posix_spawnp, without a shell, and blocks until it ends. The
 * command-line overload only splits its text into words and passes them to the vector overload,
 * which does the work.
 */
#include "player/foundation/displays/run_and_wait.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>

// Declared outside the namespace so that it names the C library's variable; the child inherits
// this process's environment through it.
extern char** environ;

namespace kav::foundation {

int RunAndWait(const std::vector<std::string>& arguments, bool show) {
    if (arguments.empty()) return -1;
    std::vector<char*> argv;
    // The pointers borrow the strings in `arguments`, which must stay unchanged until the spawn
    // call returns.
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!show) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID);  // its own session, as a process with its own console
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    // Released before `rc` is tested, so the failure path frees them as well.
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal handler can interrupt the wait; the child is still running then, so the wait is
        // repeated.
        if (errno != EINTR) return -1;
    }
    // A child ended by a signal has no exit code and is reported as -1.
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int RunAndWait(const std::string& commandLine, bool show) {
    std::vector<std::string> arguments;
    for (const QString& word : QProcess::splitCommand(QString::fromStdString(commandLine))) {
        arguments.push_back(word.toStdString());
    }
    return RunAndWait(arguments, show);
}

}  // namespace kav::foundation
