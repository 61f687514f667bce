#pragma once
// Two network namespaces made for one test and joined by a veth pair, so that real frames and
// datagrams cross a wire without touching the machine's own interfaces. Needs root and the ip tool;
// everything made is removed again however the test ends.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "testing/wait_until.h"

namespace kav::testing {

inline bool HaveIpTool() {
    for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
        if (std::filesystem::exists(path)) return true;
    }
    return false;
}

inline int RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Moves the calling thread into the named namespace; sockets it opens afterwards live there.
inline bool EnterNamespace(const std::string& name) {
    const int fd = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool entered = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return entered;
}

// Runs `work` on a thread that has entered the named namespace.
inline bool InNamespace(const std::string& name, const std::function<void()>& work) {
    bool entered = false;
    std::thread thread([&] {
        entered = EnterNamespace(name);
        if (entered) work();
    });
    thread.join();
    return entered;
}

struct VethNames {
    std::string sender;        // namespace of the first end
    std::string receiver;      // namespace of the second end
    std::string senderLink;    // interface of the first end
    std::string receiverLink;  // interface of the second end
};

// IPv4 addresses with prefix length ("10.77.0.1/24"), given to the two ends when wanted.
struct VethAddresses {
    std::string sender;
    std::string receiver;
};

inline VethNames DefaultVethNames() {
    const std::string suffix = std::to_string(::getpid());
    return {"kavtx" + suffix, "kavrx" + suffix, "kvtx" + suffix, "kvrx" + suffix};
}

class NamespacePair {
  public:
    explicit NamespacePair(VethNames names = DefaultVethNames(), std::optional<VethAddresses> addresses = {})
        : names_(std::move(names)) {
        Remove();
        const auto& n = names_;
        ok_ = RunQuietly("ip netns add " + n.sender) == 0 && RunQuietly("ip netns add " + n.receiver) == 0 &&
              RunQuietly("ip link add " + n.senderLink + " netns " + n.sender + " type veth peer name " +
                         n.receiverLink + " netns " + n.receiver) == 0;
        if (ok_ && addresses) {
            ok_ = RunQuietly("ip -n " + n.sender + " addr add " + addresses->sender + " dev " +
                             n.senderLink) == 0 &&
                  RunQuietly("ip -n " + n.receiver + " addr add " + addresses->receiver + " dev " +
                             n.receiverLink) == 0 &&
                  RunQuietly("ip -n " + n.sender + " link set lo up") == 0 &&
                  RunQuietly("ip -n " + n.receiver + " link set lo up") == 0;
        }
        ok_ = ok_ && RunQuietly("ip -n " + n.sender + " link set " + n.senderLink + " up") == 0 &&
              RunQuietly("ip -n " + n.receiver + " link set " + n.receiverLink + " up") == 0;
        // The kernel activates a link's queue only when it reports the link up, a moment after "set
        // up" on a busy machine; a frame sent before then is dropped.
        ok_ = ok_ && WaitUp(n.sender, n.senderLink) && WaitUp(n.receiver, n.receiverLink);
    }
    ~NamespacePair() { Remove(); }
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;

    bool ok() const { return ok_; }
    const std::string& sender() const { return names_.sender; }
    const std::string& receiver() const { return names_.receiver; }
    const std::string& senderLink() const { return names_.senderLink; }
    const std::string& receiverLink() const { return names_.receiverLink; }

    // Makes the first end a wire of `rate` (as tc writes it, "50mbit"). A veth hands every frame to
    // its other end within the sender's own call, as fast as the sender makes them, so a sender
    // without pauses overruns any capture that falls behind, and the capture loses the newest frames.
    // Paced, the sender waits for the line as it does on a real adapter; the queue holds more than
    // a socket's send buffer, so it never drops.
    bool PaceSenderLink(const std::string& rate) const {
        return RunQuietly("tc -n " + names_.sender + " qdisc add dev " + names_.senderLink +
                          " root tbf rate " + rate + " burst 64kb limit 16mb") == 0;
    }

    // Polls the link's operational state until it is up or the deadline passes: after "set up" (of the
    // link or of its peer) the kernel reports it a moment later.
    static bool WaitUp(const std::string& ns, const std::string& link) {
        const std::string check = "ip -n " + ns + " link show dev " + link + " | grep -q 'state UP'";
        return WaitUntil([&] { return RunQuietly(check) == 0; });
    }

    // The same until the kernel reports the link down (itself, or its peer and so its carrier).
    static bool WaitDown(const std::string& ns, const std::string& link) {
        const std::string check =
            "ip -n " + ns + " link show dev " + link + " | grep -qE 'state (DOWN|LOWERLAYERDOWN)'";
        return WaitUntil([&] { return RunQuietly(check) == 0; });
    }

  private:
    void Remove() {
        RunQuietly("ip netns del " + names_.sender);
        RunQuietly("ip netns del " + names_.receiver);
    }

    VethNames names_;
    bool ok_ = false;
};

}  // namespace kav::testing
