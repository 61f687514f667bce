/*
 * Serves a SimQIVSystem over a TCP stream from one background thread. The constructor binds and
 * listens, then starts the thread; Run polls the listener and the current connection, gathers the
 * received bytes, cuts them into frames and passes each to the system, whose replies are escaped
 * and sent back. The system is held by reference and called from that thread, so it must outlive
 * the endpoint.
 */
#include "sim/videoproc/sim_qiv_tcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "config/link/frame/serial_framing.h"
#include "sim/common/sim_frames.h"

namespace kav::sim {

SimQIVTcpEndpoint::SimQIVTcpEndpoint(SimQIVSystem& system, const std::string& address, std::uint16_t port)
    : system_(system) {
    listener_ = link::UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener_) throw std::system_error(errno, std::generic_category(), "tcp socket");
    const int on = 1;
    ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1)
        throw std::system_error(EINVAL, std::generic_category(), "tcp address");
    if (::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(listener_.get(), 4) != 0)
        throw std::system_error(errno, std::generic_category(), "tcp listen");
    // With port 0 the kernel chooses, so the bound address is read back to learn the port that
    // Port() reports.
    socklen_t length = sizeof local;
    ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
    // Started last, since Run uses the listener as soon as it begins.
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

SimQIVTcpEndpoint::~SimQIVTcpEndpoint() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void SimQIVTcpEndpoint::Run(std::stop_token stop) {
    link::UniqueFd connection;
    link::FrameAssembler assembler;
    std::vector<std::uint8_t> pending;
    std::vector<std::uint8_t> frame;
    std::uint8_t buffer[4096];
    while (!stop.stop_requested()) {
        handling_ = false;
        // poll skips an entry with a negative descriptor, so the array keeps its two entries while
        // no client is connected.
        pollfd p[2] = {{listener_.get(), POLLIN, 0}, {connection ? connection.get() : -1, POLLIN, 0}};
        if (::poll(p, 2, 20) <= 0) continue;
        if (p[0].revents & POLLIN) {
            connection = link::UniqueFd(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
            pending.clear();
            continue;
        }
        if (!(p[1].revents & (POLLIN | POLLHUP))) continue;
        handling_ = true;
        const ssize_t n = ::recv(connection.get(), buffer, sizeof buffer, 0);
        // Zero means the peer has closed and a negative value is an error; both drop the
        // connection, and the loop waits for the next client.
        if (n <= 0) {
            connection.Close();
            continue;
        }
        pending.insert(pending.end(), buffer, buffer + n);
        // A single read may hold several requests, so frames are taken until TakeFrame yields none
        // or the bytes run out.
        while (!pending.empty() && TakeFrame(pending, assembler, frame)) {
            const auto replies = system_.Handle(frame);
            const auto delay = system_.ReplyDelay();
            // Sleeping here holds up the whole endpoint: later frames and new connections wait as
            // well.
            if (delay.count() > 0 && !replies.empty()) std::this_thread::sleep_for(delay);
            for (const auto& reply : replies) {
                const auto wire = link::EscapeSerialFrame(reply);
                ::send(connection.get(), wire.data(), wire.size(), MSG_NOSIGNAL);
            }
        }
    }
}

}  // namespace kav::sim
