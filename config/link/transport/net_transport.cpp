/*
 * Carries frames between the program and a video processor over LAN or WiFi sockets, and searches
 * for processors on the network. An open call binds a socket to the chosen adapter's address and
 * stores it in the link's network or wireless record; an exchange or search looks that socket up,
 * packs and escapes the frame, sends it in units and collects what comes back. A link must
 * therefore be opened first, or the exchange ends with a send error. Waits for connections and
 * replies are non-blocking tries with sleeps on the injected clock, measured against a deadline.
 */
#include "config/link/transport/net_transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>

#include "config/link/frame/serial_framing.h"
#include "config/link/transport/network_adapters.h"
#include "config/link/transport/reply_judge.h"
#include "config/model/common/text_convert.h"

namespace kav::link {
namespace {

using std::chrono::milliseconds;

std::optional<in_addr> AdapterAddress(const std::string& adapterId) {
    std::string ip;
    try {
        ip = GetAdapterIPAddress(AdapterNameFromDevice(adapterId));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    if (!cfg::IsIPv4Text(ip) || ip == "0.0.0.0") return std::nullopt;
    in_addr address{};
    if (::inet_pton(AF_INET, ip.c_str(), &address) != 1) return std::nullopt;
    return address;
}

sockaddr_in Endpoint(in_addr address, uint16_t port) {
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_addr = address;
    endpoint.sin_port = htons(port);
    return endpoint;
}

bool SetBlocking(int fd, bool blocking) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    return ::fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

// A TCP connection from `local` to host:port, waiting for it on the clock. A port outside 16 bits
// reaches no peer.
UniqueFd ConnectStream(in_addr local, const std::string& host, uint32_t port, win::Clock& clock) {
    in_addr remote{};
    // The range is checked before the cast to 16 bits below; otherwise 65537 would turn into port
    // 1.
    if (port > 0xFFFF || ::inet_pton(AF_INET, host.c_str(), &remote) != 1) return {};
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return {};
    const sockaddr_in from = Endpoint(local, 0);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) return {};
    // Non-blocking for the connect, which can then return at once with EINPROGRESS and leave the
    // waiting to the loop and its clock.
    if (!SetBlocking(fd.get(), false)) return {};
    const sockaddr_in to = Endpoint(remote, static_cast<uint16_t>(port));
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)
        return {};
    const auto deadline = clock.Steady() + milliseconds(kNetConnectWaitMs);
    while (true) {
        pollfd p{fd.get(), POLLIN | POLLOUT, 0};
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0) return {};
        if (ready > 0) {
            // A ready socket may also be a refused one; SO_ERROR tells whether the connection was
            // made.
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return {};
            break;
        }
        if (clock.Steady() >= deadline) return {};  // still pending: no link
        clock.SleepFor(milliseconds(kNetPollMs));
    }
    // Blocking again, so that a send waits for buffer space instead of ending short, which
    // SendUnits takes as failure. Receiving does not depend on this, since it passes MSG_DONTWAIT.
    if (!SetBlocking(fd.get(), true)) return {};
    return fd;
}

// Sends the framed request in units: as broadcast datagrams, or on the connected socket.
bool SendUnits(int fd, bool broadcast, std::span<const uint8_t> wire, uint32_t unit, uint32_t unitSleepMs,
               const ExchangeContext& ctx) {
    // Unit 0 means the whole frame in one piece. With a unit of 100, 250 bytes go as 100, 100 and
    // 50, with the sleep before the second and third piece only.
    const std::size_t step = unit == 0 ? wire.size() : unit;
    sockaddr_in to{};
    if (broadcast) {
        in_addr all{};
        ::inet_pton(AF_INET, kNetBroadcastAddress, &all);
        to = Endpoint(all, kNetDevicePort);
    }
    for (std::size_t offset = 0; offset < wire.size(); offset += step) {
        if (offset > 0 && unitSleepMs != 0) ctx.clock.SleepFor(milliseconds(unitSleepMs));
        const auto piece = wire.subspan(offset, std::min(step, wire.size() - offset));
        // MSG_NOSIGNAL makes a send to a closed connection return an error instead of raising
        // SIGPIPE, which would end the process by default.
        const ssize_t sent = broadcast ? ::sendto(fd, piece.data(), piece.size(), MSG_NOSIGNAL,
                                                  reinterpret_cast<const sockaddr*>(&to), sizeof to)
                                       : ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
        if (sent != static_cast<ssize_t>(piece.size())) return false;
    }
    return true;
}

// A borrowed view of the open link for one exchange; the socket stays owned by the network or
// wireless record, so it must not be closed meanwhile.
struct NetRoute {
    int fd = -1;
    bool broadcast = false;
    uint32_t unit = 0;
    uint32_t unitSleep = 0;
};

// Gives no route when the mode is neither LAN nor WiFi, or when its socket is not open. Only the
// LAN in Net_connect_AP mode broadcasts; the WiFi route is always a connected socket.
std::optional<NetRoute> RouteOf(const TCommunication& link) {
    if (link.QIV_Comm_Mode == cfg::Net_connect) {
        const auto& n = link.tagNetwork;
        if (!n.Network_Skt) return std::nullopt;
        return NetRoute{n.Network_Skt.get(), n.Network_Mode == cfg::Net_connect_AP, n.nSendUnit,
                        n.nUnitSleepValue};
    }
    if (link.QIV_Comm_Mode == cfg::WIFI_connect) {
        const auto& w = link.tagWireless;
        if (!w.Wireless_Skt) return std::nullopt;
        return NetRoute{w.Wireless_Skt.get(), false, w.nSendUnit, w.nUnitSleepValue};
    }
    return std::nullopt;
}

}  // namespace

bool OpenQIVNetLink(TNetwork& network, win::Clock& clock) {
    // Closing first frees the fixed local port for the new bind, and leaves the link closed if a
    // later step fails.
    network.Network_Skt.Close();
    const auto local = AdapterAddress(network.AdapterID);
    if (!local) return false;
    if (network.Network_Mode == cfg::Net_connect_AP) {
        UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        if (!fd) return false;
        // Without SO_BROADCAST the system refuses a send to the broadcast address.
        const int on = 1;
        if (::setsockopt(fd.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) return false;
        const sockaddr_in from = Endpoint(*local, kNetLocalPort);
        if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) return false;
        network.Network_Skt = std::move(fd);
        return true;
    }
    if (network.Network_Mode == cfg::Net_connect_STA) {
        network.Network_Skt = ConnectStream(*local, network.Network_IP, network.Network_Port, clock);
        return network.Network_Skt.valid();
    }
    return false;
}

bool OpenQIVWifiLink(TWireless& wireless, win::Clock& clock) {
    wireless.Wireless_Skt.Close();
    const auto local = AdapterAddress(wireless.AdapterID);
    if (!local) return false;
    // Both WiFi modes open a TCP connection; the mode only selects the address and port, and a
    // mode other than Net_connect_STA takes the AP pair.
    const bool station = wireless.Wireless_Mode == cfg::Net_connect_STA;
    wireless.Wireless_Skt =
        ConnectStream(*local, station ? wireless.Wireless_STA_IP : wireless.Wireless_AP_IP,
                      station ? wireless.Wireless_STA_Port : wireless.Wireless_AP_Port, clock);
    return wireless.Wireless_Skt.valid();
}

bool CloseQIVNetLink(TNetwork& network) {
    network.Network_Skt.Close();
    return true;
}

bool CloseQIVWifiLink(TWireless& wireless) {
    wireless.Wireless_Skt.Close();
    return true;
}

// Returns 1 with the buffer cut to the bytes of one receive, or 0 with an empty buffer on timeout,
// error or a closed connection. At least one try is made, even with a timeout of zero or below.
int ReceiveSocketData(int socket, std::vector<uint8_t>& buffer, int timeoutMs, std::size_t size,
                      win::Clock& clock) {
    buffer.assign(size, 0);
    const auto deadline = clock.Steady() + milliseconds(std::max(timeoutMs, 0));
    while (true) {
        const ssize_t n = ::recv(socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n > 0) {
            buffer.resize(static_cast<std::size_t>(n));
            return 1;
        }
        // errno counts only when the result is negative, so zero is tested first. An empty queue
        // and an interrupted call are tried again until the deadline; other errors end the wait.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
        if (clock.Steady() >= deadline) break;
        clock.SleepFor(milliseconds(kNetPollMs));
    }
    buffer.clear();
    return 0;
}

namespace {

// Milliseconds left until `deadline`; negative once it has passed.
int MillisecondsLeft(win::Clock& clock, std::chrono::steady_clock::time_point deadline) {
    return static_cast<int>(std::chrono::duration_cast<milliseconds>(deadline - clock.Steady()).count());
}

}  // namespace

// Gathers pieces until the assembler reports a frame. With a timeout of 1000 ms and a first piece
// after 400 ms, the next wait gets the remaining 600. Timeout, interruption and overflow look the
// same to the caller: an empty result.
std::vector<uint8_t> ReadNetReply(int socket, uint32_t timeoutMs, uint32_t pollMs, bool interruptible,
                                  const ExchangeContext& ctx) {
    if (pollMs == 0) return {};
    FrameAssembler assembler;
    std::vector<uint8_t> chunk;
    // One deadline for the whole reply: pieces that do not complete a frame do not restart the wait.
    const auto deadline = ctx.clock.Steady() + milliseconds(timeoutMs);
    for (int left = static_cast<int>(timeoutMs); left >= 0; left = MillisecondsLeft(ctx.clock, deadline)) {
        if (interruptible && ctx.InterruptRaised()) return {};
        if (ReceiveSocketData(socket, chunk, left, kNetReceiveSize, ctx.clock) == 0) return {};
        if (assembler.Feed(chunk)) {
            if (assembler.Overflowed()) return {};
            const auto frame = assembler.Frame();
            return {frame.begin(), frame.end()};
        }
    }
    return {};
}

// Sends one framed request and leaves the judging of the answer to ReadAndJudgeReply. Standard
// exceptions thrown on the way do not reach the caller: they become seSendError.
cfg::TSendResult ExchangeQIVNetFrame(TCommunication& link, TPhy1Packet& packet, std::span<const uint8_t> data,
                                     TPhy1Packet& reply, uint16_t expectedSrc, bool checkSrc, uint8_t& status,
                                     bool interruptible, bool staleRetry, const ExchangeContext& ctx) {
    if (interruptible && ctx.InterruptRaised()) return cfg::seSendError;
    const auto route = RouteOf(link);
    if (!route) return cfg::seSendError;
    try {
        if (PackPhy1Frame(packet, data) == 0) return cfg::seSendError;
        const auto wire = EscapeNetFrame(packet.Frame());
        if (ctx.qivTrafficLog) ctx.qivTrafficLog(wire, true);
        if (!SendUnits(route->fd, route->broadcast, wire, route->unit, route->unitSleep, ctx))
            return cfg::seSendError;
        const ReplyReader read = [&](TPhy1Packet& into) {
            const auto bytes = ReadNetReply(route->fd, link.nReadWaitTimeOut, kNetPollMs, interruptible, ctx);
            if (ctx.qivTrafficLog && !bytes.empty()) ctx.qivTrafficLog(bytes, false);
            return UnescapeNetFrame(bytes, into);
        };
        return ReadAndJudgeReply(read, packet, reply, expectedSrc, checkSrc, staleRetry,
                                 link.nReadWaitTimeOut, ctx.clock, status);
    } catch (const std::exception&) {
        return cfg::seSendError;
    }
}

// In Net_connect_AP mode several devices may answer one broadcast, so datagrams are gathered until
// the time runs out, each filed under target. On a connected socket the first data received ends
// the gathering and is filed under ipText.
void ReadAllNetReplies(cfg::Net_Mode mode, const std::string& ipText, int socket,
                       std::vector<tag_ReadInfo>& replies, int timeoutMs, const std::string& target,
                       std::size_t size, win::Clock& clock) {
    std::vector<uint8_t> datagram;
    // Answers are gathered until one deadline, however many come.
    const auto deadline = clock.Steady() + milliseconds(std::max(timeoutMs, 0));
    for (int left = std::max(timeoutMs, 0); left >= 0; left = MillisecondsLeft(clock, deadline)) {
        if (ReceiveSocketData(socket, datagram, left, size, clock) == 0) break;
        replies.push_back({mode == cfg::Net_connect_AP ? target : ipText, datagram});
        if (mode != cfg::Net_connect_AP) break;
    }
}

int CollectNetReplies(cfg::Net_Mode mode, const std::string& ipText, int socket, bool interruptible,
                      std::vector<tag_ReadInfo>& replies, const std::string& target, int timeoutMs,
                      const ExchangeContext& ctx) {
    if (interruptible && ctx.InterruptRaised()) return 0;
    ReadAllNetReplies(mode, ipText, socket, replies, timeoutMs, target, kNetReceiveSize, ctx.clock);
    return 1;
}

cfg::TSendResult SearchQIVNetDevices(TCommunication& link, TPhy1Packet& packet, std::span<const uint8_t> data,
                                     uint8_t command, std::vector<tag_Net_SearchInfo>& results,
                                     bool interruptible, const ExchangeContext& ctx) {
    if (interruptible && ctx.InterruptRaised()) return cfg::seSendError;
    const auto route = RouteOf(link);
    if (!route) return cfg::seSendError;
    try {
        packet.SetCommand(command);
        if (PackPhy1Frame(packet, data) == 0) return cfg::seSendError;
        const auto wire = EscapeNetFrame(packet.Frame());
        if (ctx.qivTrafficLog) ctx.qivTrafficLog(wire, true);
        if (!SendUnits(route->fd, route->broadcast, wire, route->unit, route->unitSleep, ctx))
            return cfg::seSendError;

        // The WiFi link is a connection to one processor: its answer is gathered like the LAN's.
        std::vector<tag_ReadInfo> replies;
        if (link.QIV_Comm_Mode == cfg::WIFI_connect) {
            const TWireless& w = link.tagWireless;
            const bool station = w.Wireless_Mode == cfg::Net_connect_STA;
            // Passing Net_connect_STA whatever the WiFi mode makes the gathering stop after one
            // reply; the AP value would keep it waiting until the deadline.
            CollectNetReplies(cfg::Net_connect_STA, station ? w.Wireless_STA_IP : w.Wireless_AP_IP, route->fd,
                              interruptible, replies, kNetBroadcastAddress,
                              static_cast<int>(link.nReadWaitTimeOut), ctx);
        } else {
            CollectNetReplies(link.tagNetwork.Network_Mode, link.tagNetwork.Network_IP, route->fd,
                              interruptible, replies, kNetBroadcastAddress,
                              static_cast<int>(link.nReadWaitTimeOut), ctx);
        }
        // For other commands the replies are gathered but not judged, so seOK here means only that
        // the request went out.
        if (command != kNetSearchCommand) return cfg::seOK;

        const std::size_t before = results.size();
        cfg::TSendResult last = cfg::SeNoAnswer;
        for (const auto& received : replies) {
            FrameAssembler assembler;
            assembler.Feed(received.pReadData);
            TPhy1Packet working;
            if (ctx.qivTrafficLog) ctx.qivTrafficLog(assembler.Frame(), false);
            const auto load = UnescapeNetFrame(assembler.Frame(), working);
            // The checks run from frame to version, command, sequence number and status, and the
            // first mismatch sets the code. A later bad reply overwrites an earlier code, but one
            // good reply is enough: two bad and one good still give seOK.
            if (load != Phy1LoadResult::kOk || working.DataLen() == 0) {
                last = cfg::seAnswerError;
            } else if (working.Version() != packet.Version()) {
                last = cfg::seVersionError;
            } else if (working.Command() != packet.Command()) {
                last = cfg::seCommandGroupError;
            } else if (working.Seq_Num() != packet.Seq_Num()) {
                last = cfg::seSequenceNumberError;
            } else if (working.StatusByte() != 0) {
                last = cfg::seAnswerError;
            } else {
                tag_Net_SearchInfo info;
                if (ParseNetSearchReply(working, info)) {
                    results.push_back(std::move(info));
                } else {
                    last = cfg::seQIVReadErr;
                }
            }
        }
        return results.size() > before ? cfg::seOK : last;
    } catch (const std::exception&) {
        return cfg::seSendError;
    }
}

}  // namespace kav::link
