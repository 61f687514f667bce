/*
 * Sends commands and packets to the WiFi module as UDP datagrams and waits for the reply head the
 * caller expects. Exchange and ExchangeBytes both end in Run, which alternates Send and
 * TakeWaiting; text and packets differ there only in how they are logged. The reply state is
 * shared by the whole channel and outlives an exchange, so after a failure the caller can still
 * read from it whether the module refused or stayed silent.
 */
#include "config/link/videoproc/protocol/wifi/wifi_channel.h"

#include "config/link/videoproc/protocol/util/frame_log.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace kav::vp {

namespace {

// An empty address means every local address. Anything else must be a dotted IPv4 address, since
// names are not resolved. Send calls this too, so a malformed destination throws at the first
// send, not in the constructor.
sockaddr_in Endpoint(const std::string& address, uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (address.empty()) {
        to.sin_addr.s_addr = htonl(INADDR_ANY);
    } else if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) {
        throw std::system_error(EINVAL, std::generic_category(), "not an IPv4 address: " + address);
    }
    return to;
}

// Reads errno, so it must be called directly after the failed system call.
[[noreturn]] void Fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

WifiModuleChannel::WifiModuleChannel(const std::string& localAddress, win::Clock& clock,
                                     WifiChannelOptions options)
    : clock_(clock), options_(std::move(options)) {
    socket_ = link::UniqueFd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket_) Fail("WiFi module socket");
    const int on = 1;
    // Has to be set before bind to have an effect on it.
    if (::setsockopt(socket_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        Fail("WiFi module socket");
    const sockaddr_in local = Endpoint(localAddress, options_.localPort);
    if (::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        Fail("WiFi module socket bind");
    // Without this option the kernel rejects a send to a broadcast address.
    if (::setsockopt(socket_.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        Fail("WiFi module broadcast");
}

bool WifiModuleChannel::Exchange(std::string_view command, std::string_view expectedHead,
                                 std::chrono::milliseconds wait) {
    const auto bytes = CommandBytes(command);
    return Run(bytes, true, expectedHead, wait);
}

bool WifiModuleChannel::ExchangeBytes(std::span<const uint8_t> packet, std::string_view expectedHead,
                                      std::chrono::milliseconds wait) {
    return Run(packet, false, expectedHead, wait);
}

// Returns true as soon as the expected head is in. Any other head, a refusal included, lets the
// wait run on and leads to the second try, so a failure takes up to kTries times the wait. The
// last head received in the final try stays in reply_.
bool WifiModuleChannel::Run(std::span<const uint8_t> bytes, bool text, std::string_view expectedHead,
                            std::chrono::milliseconds wait) {
    // Replies to an earlier command that came after its wait belong to nobody.
    TakeWaiting();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Only the head is cleared; data of an earlier reply may remain, so a reader must check
        // the head first.
        reply_.signData.clear();
        Send(bytes, text);
        const auto deadline = clock_.Steady() + wait;
        while (true) {
            // Reading comes before the deadline check, so a datagram that arrived during the last
            // sleep still counts.
            TakeWaiting();
            if (reply_.signData == expectedHead) return true;
            if (clock_.Steady() >= deadline) break;
            // The last sleep is cut to the time left: with 4 ms to go it lasts 4 ms, not the full
            // poll step.
            clock_.SleepFor(
                std::min<std::chrono::steady_clock::duration>(kPollStep, deadline - clock_.Steady()));
            if (options_.pump) options_.pump();
        }
    }
    return false;
}

void WifiModuleChannel::Send(std::span<const uint8_t> bytes, bool text) {
    const sockaddr_in to = Endpoint(options_.destination, options_.modulePort);
    const ssize_t sent = ::sendto(socket_.get(), bytes.data(), bytes.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
    (void)sent;  // a datagram that could not go out is a try without answer
    if (!options_.log) return;
    if (text) {
        LogTextFrame(options_.log,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     bytes.size(), true, clock_);
    } else {
        LogHexFrame(options_.log, bytes, bytes.size(), true, clock_);
    }
}

void WifiModuleChannel::TakeWaiting() {
    // Larger than any UDP payload over IPv4, so no datagram is cut short.
    std::vector<uint8_t> buffer(65536);
    while (true) {
        const ssize_t n = ::recv(socket_.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        // Ends the loop when nothing is waiting, and on any other receive error. An empty datagram
        // gives 0 and is still taken.
        if (n < 0) return;
        const std::span<const uint8_t> datagram(buffer.data(), static_cast<std::size_t>(n));
        reply_.Take(datagram);
        if (options_.log) {
            // The log gets its own copy without line ends; reply_ has already taken the bytes as
            // received.
            std::string text(datagram.begin(), datagram.end());
            for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
                text.erase(at, 2);
            LogTextFrame(options_.log, text, text.size(), false, clock_);
        }
    }
}

}  // namespace kav::vp
