#include "testing/forked_child.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace kav::testing {

ChildEnd RunForked(const std::function<int()>& body, std::optional<ChildIdentity> identity,
                   std::chrono::steady_clock::duration limit) {
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        if (identity && (::setgroups(0, nullptr) != 0 || ::setgid(identity->gid) != 0 ||
                         ::setuid(identity->uid) != 0))
            ::_exit(126);
        int code = 125;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    ChildEnd end;
    int status = 0;
    const bool ended = WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, limit);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        end.timedOut = true;
    }
    if (WIFEXITED(status)) {
        end.exited = !end.timedOut;
        end.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signaled = !end.timedOut;
        end.signal = WTERMSIG(status);
    }
    return end;
}

namespace {

// A user name no other test of this run takes: the process id and a count.
std::string FreshUserName() {
    static std::atomic<int> count{0};
    return "kavt" + std::to_string(::getpid()) + "x" + std::to_string(count++);
}

}  // namespace

TestUser::TestUser() : name_(FreshUserName()) {
    if (::geteuid() != 0) {
        why_ = "a second user can only be made as root";
        return;
    }
    const std::string add =
        "useradd --no-create-home --user-group --shell /usr/sbin/nologin --home-dir /nonexistent " + name_ +
        " >/dev/null 2>&1";
    if (std::system(add.c_str()) != 0) {
        why_ = "useradd could not make the user " + name_;
        return;
    }
    const passwd* entry = ::getpwnam(name_.c_str());
    if (entry == nullptr) {
        why_ = "the new user " + name_ + " is not in the user list";
        return;
    }
    identity_ = {entry->pw_uid, entry->pw_gid};
    made_ = true;
}

TestUser::~TestUser() {
    if (!made_) return;
    // Left behind only when userdel fails; the name is never used again.
    const std::string remove = "userdel " + name_ + " >/dev/null 2>&1";
    std::system(remove.c_str());
}

}  // namespace kav::testing
