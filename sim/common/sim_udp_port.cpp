/*
 * Answers framed requests on a UDP socket from one background thread. The constructor binds the
 * socket and learns its port before the thread starts; the thread then polls, gathers each
 * sender's datagrams into a frame, calls the handler and sends the replies back to that sender.
 * Busy() combines the thread's atomic flag with the socket's unread bytes.
 */
#include "sim/common/sim_udp_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "config/link/frame/serial_framing.h"

namespace kav::sim {

link::UniqueFd BindUdpSocket(const std::string& address, std::uint16_t port, const std::string& what,
                             bool emptyIsAny) {
    link::UniqueFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket) throw std::system_error(errno, std::generic_category(), what + " socket");
    const int on = 1;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // inet_pton returns 0 for malformed text without setting errno, so EINVAL is given explicitly;
    // an empty address without emptyIsAny ends here too.
    if (!(emptyIsAny && address.empty()) && ::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1)
        throw std::system_error(EINVAL, std::generic_category(), what + " address");
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        throw std::system_error(errno, std::generic_category(), what + " bind");
    return socket;
}

SimUdpPort::SimUdpPort(SimFrameHandler handler, const std::string& address, std::uint16_t port)
    : handler_(std::move(handler)), socket_(BindUdpSocket(address, port, "udp")) {
    // For port 0 the kernel picks the port at bind, so the number is read back from the socket.
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

SimUdpPort::~SimUdpPort() {
    // The thread uses the socket and the handler, so it is joined before they are destroyed; when
    // idle it notices the request within its 20 ms poll.
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void SimUdpPort::Run(std::stop_token stop) {
    // One assembler per sender, since a request may come in several datagrams.
    std::map<std::pair<std::uint32_t, std::uint16_t>, link::FrameAssembler> assemblers;
    // Larger than the biggest IPv4 UDP payload (65507 bytes), so no datagram is cut short.
    std::uint8_t buffer[65536];
    while (!stop.stop_requested()) {
        handling_ = false;
        pollfd p{socket_.get(), POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        handling_ = true;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(socket_.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n <= 0) continue;
        auto& assembler = assemblers[{from.sin_addr.s_addr, from.sin_port}];
        // An unfinished frame waits in its sender's assembler; the top of the loop then clears
        // handling_, so Busy() does not count it.
        if (!assembler.Feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)))) continue;
        const auto frame = link::UnescapeSerialBytes(assembler.Frame());
        assembler.Reset();
        const auto replies = handler_.handle(frame);
        const auto delay = handler_.replyDelay();
        if (delay.count() > 0 && !replies.empty()) {
            handling_ = false;
            std::this_thread::sleep_for(delay);
        }
        for (const auto& reply : replies) {
            const auto wire = link::EscapeSerialFrame(reply);
            ::sendto(socket_.get(), wire.data(), wire.size(), 0, reinterpret_cast<const sockaddr*>(&from),
                     sizeof from);
        }
    }
}

bool SimUdpPort::Busy() const {
    // On a UDP socket FIONREAD gives the size of the next datagram, so an empty one does not count
    // as waiting.
    int unread = 0;
    return handling_ || (::ioctl(socket_.get(), FIONREAD, &unread) == 0 && unread > 0);
}

}  // namespace kav::sim
