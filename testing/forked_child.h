#pragma once
// Runs a piece of a test in a child process made by fork: to be killed midway, or to act as another
// user (root only). The child runs `body` and ends with its result, without running the parent's
// clean-up; the parent waits for it within a time limit and ends it when the limit passes.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "testing/wait_until.h"

namespace kav::testing {

struct ChildEnd {
    bool exited = false;  // ended by itself, with `code`
    int code = -1;
    bool signaled = false;  // ended by `signal`
    int signal = 0;
    bool timedOut = false;  // still ran at the limit and was killed
};

struct ChildIdentity {
    uid_t uid = 0;
    gid_t gid = 0;
};

// `body` runs in the child (as `identity` when given: its groups, group and user are set first, and
// the child ends with 126 when that fails); an exception it throws ends the child with 125.
ChildEnd RunForked(const std::function<int()>& body, std::optional<ChildIdentity> identity = std::nullopt,
                   std::chrono::steady_clock::duration limit = kWaitLimit);

// A child process that runs `body` (as `identity` when given), reports its answer and then stays
// until the object goes, so that whatever it took (a lock, an open file) stays taken meanwhile.
class StayingChild {
  public:
    StayingChild(const std::function<bool()>& body, std::optional<ChildIdentity> identity = std::nullopt);
    // Kills the child and waits for it.
    ~StayingChild();
    StayingChild(const StayingChild&) = delete;
    StayingChild& operator=(const StayingChild&) = delete;

    // What `body` answered; nothing when the child ended or said nothing within `limit`.
    std::optional<bool> Answer(std::chrono::steady_clock::duration limit = kWaitLimit);
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int answerFd_ = -1;  // the reading end of the child's pipe
    std::optional<bool> answer_;
};

// A user made for one test with useradd (its own group, no home folder, no login) and removed again
// with userdel. Only root can make one: without root, or when useradd fails, `available()` is false
// and `why()` says why, for the test to skip.
class TestUser {
  public:
    TestUser();
    ~TestUser();
    TestUser(const TestUser&) = delete;
    TestUser& operator=(const TestUser&) = delete;

    bool available() const { return made_; }
    const std::string& why() const { return why_; }
    const std::string& name() const { return name_; }
    ChildIdentity identity() const { return identity_; }

  private:
    std::string name_;
    std::string why_;
    ChildIdentity identity_;
    bool made_ = false;
};

}  // namespace kav::testing
