/*
 * Answers controller frames on a real network interface from a background thread. The constructor
 * binds a packet socket and then starts the thread, which polls, filters by EtherType, unwraps the
 * request, passes it to the controller and sends each reply back wrapped as a raw frame. Frames of
 * other kinds or that fail to unwrap are skipped without an answer. The atomic flag and counter
 * let other threads watch progress while the loop runs.
 */
#include "sim/controller/sim_raw_ethernet.h"

#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "config/link/frame/raw_ethernet_framing.h"

namespace kav::sim {

SimRawEthernetEndpoint::SimRawEthernetEndpoint(SimController& controller, const std::string& interfaceName)
    : controller_(controller) {
    interfaceIndex_ = static_cast<int>(::if_nametoindex(interfaceName.c_str()));
    if (interfaceIndex_ == 0) throw std::system_error(ENODEV, std::generic_category(), interfaceName);
    // SOCK_RAW delivers frames with their Ethernet header, which is why Run finds the EtherType at
    // bytes 12 and 13.
    socket_ = link::UniqueFd(::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, htons(ETH_P_ALL)));
    if (!socket_) throw std::system_error(errno, std::generic_category(), "packet socket");
    sockaddr_ll local{};
    local.sll_family = AF_PACKET;
    local.sll_protocol = htons(ETH_P_ALL);
    local.sll_ifindex = interfaceIndex_;
    if (::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        throw std::system_error(errno, std::generic_category(), "packet bind");
    // Started last, since Run uses the socket and the interface index at once.
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

SimRawEthernetEndpoint::~SimRawEthernetEndpoint() {
    // The loop sees the stop request only between rounds, so the join can take one poll timeout or
    // one reply delay.
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void SimRawEthernetEndpoint::Run(std::stop_token stop) {
    std::vector<uint8_t> buffer(65536);
    while (!stop.stop_requested()) {
        handling_ = false;
        pollfd p{socket_.get(), POLLIN, 0};
        // The 20 ms limit lets an idle loop notice a stop request; a timeout and a poll error both
        // just start the next round.
        if (::poll(&p, 1, 20) <= 0) continue;
        handling_ = true;
        sockaddr_ll from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(socket_.get(), buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
        // The length check must come before the bytes at 12 and 13 are read. A socket for all
        // protocols is also given frames this host sends on the interface, and those are no
        // requests to the cards.
        if (n < 16 || from.sll_pkttype == PACKET_OUTGOING) continue;
        const std::span<const uint8_t> frame(buffer.data(), static_cast<std::size_t>(n));
        if (frame[12] != 0xFE) continue;
        if (frame[13] == 0x12) {
            ++leadFrames_;
            continue;
        }
        if (frame[13] != link::kRawEtherTypeLow) continue;
        link::TPhy1Packet request;
        if (link::UnwrapPcapFrame(frame, request) != link::Phy1LoadResult::kOk) continue;
        const auto replies = controller_.Handle(request.Frame());
        const auto delay = controller_.NextReplyDelay();
        if (delay.count() > 0 && !replies.empty()) {
            // Cleared before the sleep so that Busy doesn't count the delay as work. One delay
            // covers all replies to the request.
            handling_ = false;
            std::this_thread::sleep_for(delay);
        }
        for (const auto& reply : replies) {
            const auto wire = link::WrapPcapFrame(reply);
            sockaddr_ll to{};
            to.sll_family = AF_PACKET;
            to.sll_ifindex = interfaceIndex_;
            to.sll_halen = 6;
            std::copy(link::kRawDestination.begin(), link::kRawDestination.end(), to.sll_addr);
            ::sendto(socket_.get(), wire.data(), wire.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                     sizeof to);
        }
    }
}

bool SimRawEthernetEndpoint::Busy() const {
    int unread = 0;
    // The flag covers a request already taken from the socket and FIONREAD one still queued; if
    // the ioctl fails, nothing counts as queued.
    return handling_ || (::ioctl(socket_.get(), FIONREAD, &unread) == 0 && unread > 0);
}

}  // namespace kav::sim
