#pragma once
// Two network namespaces joined by a veth pair, for tests and benchmarks that put real frames on a wire
// without touching the machine's own interfaces. Needs root and the ip tool.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace kav::common::testing_support {

inline bool HaveIpTool() {
    for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
        if (std::filesystem::exists(path)) return true;
    }
    return false;
}

inline int RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Two namespaces joined by a veth pair, removed again however the test ends.
class NamespacePair {
  public:
    NamespacePair()
        : suffix_(std::to_string(::getpid())),
          sender_("kavtx" + suffix_),
          receiver_("kavrx" + suffix_),
          senderLink_("kvtx" + suffix_),
          receiverLink_("kvrx" + suffix_) {
        Remove();
        ok_ = RunQuietly("ip netns add " + sender_) == 0 && RunQuietly("ip netns add " + receiver_) == 0 &&
              RunQuietly("ip link add " + senderLink_ + " netns " + sender_ + " type veth peer name " +
                         receiverLink_ + " netns " + receiver_) == 0 &&
              RunQuietly("ip -n " + sender_ + " link set " + senderLink_ + " up") == 0 &&
              RunQuietly("ip -n " + receiver_ + " link set " + receiverLink_ + " up") == 0;
    }
    ~NamespacePair() { Remove(); }

    bool ok() const { return ok_; }
    const std::string& sender() const { return sender_; }
    const std::string& receiver() const { return receiver_; }
    const std::string& senderLink() const { return senderLink_; }
    const std::string& receiverLink() const { return receiverLink_; }

  private:
    void Remove() {
        RunQuietly("ip netns del " + sender_);
        RunQuietly("ip netns del " + receiver_);
    }
    std::string suffix_, sender_, receiver_, senderLink_, receiverLink_;
    bool ok_ = false;
};

// Runs `work` on a thread that has entered the named namespace; sockets it opens stay in there.
inline bool InNamespace(const std::string& name, const std::function<void()>& work) {
    bool entered = false;
    std::thread thread([&] {
        const int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        entered = ::setns(fd, CLONE_NEWNET) == 0;
        ::close(fd);
        if (entered) work();
    });
    thread.join();
    return entered;
}

}  // namespace kav::common::testing_support
