/*
 * Runs test code in forked children and makes temporary system users for it. RunForked waits for
 * the child and turns its wait status into a ChildEnd; StayingChild keeps the child alive after
 * its body and gets the answer as one byte through a pipe. In both, the child's branch never
 * returns, so the child does not run on into the rest of the parent's test.
 */
#include "testing/forked_child.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace kav::testing {

namespace {

// The user must be changed last: once setuid has given up root, the process may no longer set its
// groups.
bool TakeIdentity(const std::optional<ChildIdentity>& identity) {
    return !identity ||
           (::setgroups(0, nullptr) == 0 && ::setgid(identity->gid) == 0 && ::setuid(identity->uid) == 0);
}

}  // namespace

ChildEnd RunForked(const std::function<int()>& body, std::optional<ChildIdentity> identity,
                   std::chrono::steady_clock::duration limit) {
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        if (!TakeIdentity(identity)) ::_exit(126);
        int code = 125;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    ChildEnd end;
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child still runs; the call that returns its id also
    // reaps it and fills in status.
    const bool ended = WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, limit);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        end.timedOut = true;
    }
    if (WIFEXITED(status)) {
        // A child that ends by itself just after the limit still counts as timed out, though its
        // code is kept.
        end.exited = !end.timedOut;
        end.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signaled = !end.timedOut;
        end.signal = WTERMSIG(status);
    }
    return end;
}

StayingChild::StayingChild(const std::function<bool()>& body, std::optional<ChildIdentity> identity) {
    int fds[2];
    // On failure both members stay -1, so Answer gives nothing and the destructor has nothing to
    // kill or close.
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        // Sent unchanged when the identity could not be taken or body threw; Answer accepts only
        // 'y' and 'n', so it reports no answer.
        char answer = 'x';
        if (TakeIdentity(identity)) {
            try {
                answer = body() ? 'y' : 'n';
            } catch (...) {
            }
        }
        (void)!::write(fds[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(fds[1]);
    // With the parent's copy of the writing end closed, the death of the child can show up as end
    // of file instead of a wait up to the limit.
    answerFd_ = fds[0];
    if (pid_ < 0) {
        ::close(answerFd_);
        answerFd_ = -1;
    }
}

StayingChild::~StayingChild() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (answerFd_ >= 0) ::close(answerFd_);
}

std::optional<bool> StayingChild::Answer(std::chrono::steady_clock::duration limit) {
    // The pipe carries a single byte, so an answer once read is kept for later calls.
    if (answer_ || answerFd_ < 0) return answer_;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
    pollfd p{answerFd_, POLLIN, 0};
    char answer = 0;
    if (::poll(&p, 1, static_cast<int>(ms)) == 1 && ::read(answerFd_, &answer, 1) == 1 &&
        (answer == 'y' || answer == 'n'))
        answer_ = answer == 'y';
    return answer_;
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
    // useradd does not hand back the new ids, so they are looked up by name.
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
