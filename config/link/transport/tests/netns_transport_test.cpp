// Raw-Ethernet and video-processor network exchanges with a peer in a network namespace of the test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pcap/pcap.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "config/link/frame/raw_ethernet_framing.h"
#include "config/link/frame/serial_framing.h"
#include "config/link/transport/net_transport.h"
#include "config/link/transport/network_adapters.h"
#include "config/link/transport/pcap_transport.h"
#include "config/link/transport/tests/netns_fixture.h"
#include "config/link/transport/tests/peer_clock.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using std::chrono::steady_clock;

// Gives these tests the fixture's veth pair: the test body runs in the PC namespace, and what has
// to answer runs through StartPeer in the device namespace. The peer threads work on local
// variables of the test, so a test must join its peer before those variables go away.
class NetnsTransportTest : public testing::NetnsTest {};

// Sets the header fields of a request from the PC. The frame bytes come later from PackPhy1Frame,
// so a test can build the same request twice: once for the bytes it expects and once for the
// exchange to send.
TPhy1Packet Request(uint16_t dst, uint8_t controllerClass, uint8_t seq, uint8_t command) {
    TPhy1Packet p;
    p.SetDst_addr(dst);
    p.SetSrc_addr(kPcAddress);
    p.SetController_Class(controllerClass);
    p.SetSeq_Num(seq);
    p.SetCommand(command);
    return p;
}

// Builds what a device would send back, with the receiver first and the sender second. The packed
// bytes are copied out because the packet is local to this function. Class 1 is the default for
// the raw Ethernet tests; the video-processor tests pass 8.
Bytes ReplyFrame(uint16_t dst, uint16_t src, uint8_t seq, uint8_t command, const Bytes& data,
                 uint8_t controllerClass = 1) {
    TPhy1Packet p;
    p.SetDst_addr(dst);
    p.SetSrc_addr(src);
    p.SetSeq_Num(seq);
    p.SetCommand(command);
    p.SetController_Class(controllerClass);
    PackPhy1Frame(p, data);
    return {p.Frame().begin(), p.Frame().end()};
}

// Captures the first frame of the controller EtherType on the handle (peer side, bounded real wait).
Bytes CaptureRequest(pcap* handle) {
    const kav::testing::Deadline deadline;
    while (!deadline.expired()) {
        pcap_pkthdr* header = nullptr;
        const u_char* bytes = nullptr;
        const int got = pcap_next_ex(handle, &header, &bytes);
        // A negative result is an error or the end of the capture. The empty return then fails the
        // test's comparison with the expected bytes.
        if (got < 0) break;
        // The Ethernet header is 14 bytes long with the EtherType in bytes 12 and 13, so the
        // length is checked before those are read. Frames of other types, which the system may
        // send by itself on a new interface, are passed over.
        if (got == 1 && header->caplen > 14 && bytes[12] == 0xFE && bytes[13] == 0x21) {
            // Copied because the capture library may reuse its buffer at the next call.
            return {bytes, bytes + header->caplen};
        }
        // A result of 0 means that no packet came within the read time-out; the short sleep keeps
        // the loop from spinning if that result comes at once.
        if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

// A data length and the length of the whole Ethernet frame it must give. The two are not a fixed
// distance apart: 89 bytes of data give 116, which is 27 more, while 9 bytes give 80, which is 71
// more. The pair therefore covers a short frame and a long one.
struct RawCase {
    std::size_t dataLength;
    std::size_t wireLength;
};

// Runs the full raw Ethernet exchange for both lengths, with a new link, clock and peer for each.
// The peer first captures the request and then sends two replies, of which just the second is
// addressed to this PC.
TEST_F(NetnsTransportTest, RawEthernetExchangePutsExactBytesOnTheWire) {
    for (const RawCase c : {RawCase{9, 80}, RawCase{89, 116}}) {
        SCOPED_TRACE(c.dataLength);
        TCommunication link;
        link.Tx_Mode = cfg::Nic_Mode;
        link.tagPcap.AdapterID = kPcInterface;
        ASSERT_EQ(OpenPcapLink(link.tagPcap), 1);

        Bytes data(c.dataLength);
        // Rising values make a lost or swapped byte visible. The longest case ends at 0xA0 + 88 =
        // 0xF8, so no value repeats.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(0xA0 + i);
        // Packed apart from the packet given to the exchange, so the comparison does not depend on
        // what the exchange does to its own packet.
        TPhy1Packet expected = Request(0x1003, 1, 0x44, 0x60);
        PackPhy1Frame(expected, data);
        const Bytes expectedWire = WrapPcapFrame(expected.Frame());
        ASSERT_EQ(expectedWire.size(), c.wireLength);

        testing::PeerClock clock(testing::PeerClock::OnceOpen::kRealTime);
        Bytes captured;
        std::thread peer = StartPeer([&] {
            TPcap device;
            device.AdapterID = kDeviceInterface;
            if (OpenPcapLink(device) != 1) {
                // If the device side cannot open, the test's thread must still be let go from its
                // sleep on this clock. `captured` stays empty, and the comparison below reports
                // the failure.
                clock.Open();
                return;
            }
            clock.Release();  // the peer listens: the exchange may send
            captured = CaptureRequest(device.Pcap.get());
            // First a reply meant for another PC address, then the right one.
            SendPcapFrame(device.Pcap.get(),
                          WrapPcapFrame(ReplyFrame(0xF011, 0x1003, 0x44, 0x60, {0x00, 0x01})));
            SendPcapFrame(device.Pcap.get(),
                          WrapPcapFrame(ReplyFrame(0xF010, 0x1003, 0x44, 0x60, {0x00, 0x77})));
            // The capture library hands packets over only after its read time-out; from here the
            // exchange's polls take real time, so a late delivery is still read.
            clock.Open();
        });
        // Wait until the peer's capture is open before the request goes out.
        clock.SleepFor(std::chrono::milliseconds(0));
        TPhy1Packet packet = Request(0x1003, 1, 0x44, 0x60);
        TPhy1Packet reply;
        // A value that neither reply carries as its status, so reading 0x00 afterwards shows that
        // the exchange wrote it.
        uint8_t status = 0xEE;
        ExchangeContext ctx{clock};
        const auto result = PcapExchange(link, packet, data, reply, 0x1003, true, status, false, ctx);
        // `captured` is written by the peer without a lock, so it may be read once the thread has
        // ended.
        peer.join();
        EXPECT_EQ(captured, expectedWire);
        EXPECT_EQ(result, cfg::seOK);
        EXPECT_EQ(status, 0x00);
        // Both replies have the status 0x00. The second byte, 0x77 and not 0x01, proves that the
        // reply to 0xF011 was passed over.
        EXPECT_EQ(Bytes(reply.Data().begin(), reply.Data().end()), (Bytes{0x00, 0x77}));
        EXPECT_TRUE(ClosePcapLink(link.tagPcap));
        EXPECT_EQ(link.tagPcap.Pcap, nullptr);
    }
}

// Walks through the ways an exchange ends without a reply: no open handle, nobody answering, and
// an interrupt that is already raised. An interface that does not exist must fail at the open.
TEST_F(NetnsTransportTest, RawEthernetSilenceAndMissingHandle) {
    TCommunication link;
    win::ManualClock clock;
    ExchangeContext ctx{clock};
    TPhy1Packet packet = Request(0x0001, 1, 0x10, 0x60);
    TPhy1Packet reply;
    uint8_t status = 0;
    // The link has not been opened yet, so the exchange must report the missing handle and not a
    // time-out.
    EXPECT_EQ(PcapExchange(link, packet, {}, reply, 1, true, status, false, ctx), cfg::seNoneSerialProt);
    link.tagPcap.AdapterID = kPcInterface;
    ASSERT_EQ(OpenPcapLink(link.tagPcap), 1);
    EXPECT_EQ(PcapExchange(link, packet, {}, reply, 1, true, status, false, ctx), cfg::SeNoAnswer);
    // The manual clock adds up the sleeps without taking real time. The sum covers both calls so
    // far, so it also shows that the call without a handle did not wait.
    EXPECT_EQ(clock.slept(), std::chrono::milliseconds(800));
    std::atomic<bool> interrupt = true;
    // The same silent link now gives seSendError instead of SeNoAnswer, because the flag is up
    // before the exchange starts.
    ExchangeContext interrupted{clock, &interrupt};
    EXPECT_EQ(PcapExchange(link, packet, {}, reply, 1, true, status, false, interrupted), cfg::seSendError);
    TPcap missing;
    missing.AdapterID = "kvnone0";
    EXPECT_EQ(OpenPcapLink(missing), 0);
    EXPECT_EQ(missing.Pcap, nullptr);
}

// Looks up the test's own interface through the system, then mixes it with made-up sysfs entries
// to see which ones are taken as wired cards.
TEST_F(NetnsTransportTest, AdaptersOfTheNamespace) {
    const auto adapters = ListAdapterInfos();
    const auto it = std::find_if(adapters.begin(), adapters.end(),
                                 [](const TAdapterInfo& a) { return a.AdapterName == kPcInterface; });
    ASSERT_NE(it, adapters.end());
    EXPECT_EQ(it->IPAddress, testing::NetnsTest::kPcIp);
    // Index counts from 1 in list order, so the second adapter has Index 2.
    EXPECT_EQ(it->Index, static_cast<uint32_t>(it - adapters.begin() + 1));
    EXPECT_EQ(GetAdapterIPAddress(kPcInterface), testing::NetnsTest::kPcIp);
    EXPECT_EQ(GetAdapterIPAddress("\\Decive\\NPF_kvpc0"), "");  // callers strip the old prefix
    EXPECT_EQ(GetAdapterIPAddress(AdapterNameFromDevice("\\Decive\\NPF_kvpc0")), testing::NetnsTest::kPcIp);
    EXPECT_EQ(GetAdapterIPAddress("kvnone0"), "");

    // Wired and wireless as the sysfs tree tells them; only interfaces the system reports are kept.
    kav::testing::TempDir sys;
    // All three entries claim type 1, but just kPcInterface exists in this namespace. The other
    // two must therefore be dropped although their files look right.
    for (const char* name : {kPcInterface, "kvwlan0", "kvgone0"}) {
        std::filesystem::create_directories(sys / name);
        kav::testing::WriteFileText(sys / name / "type", "1\n");
    }
    // The entries already present show that the function appends to both lists and does not clear
    // them.
    std::vector<std::string> descriptions = {"kept"};
    std::vector<std::string> devices = {"kept"};
    ListWiredNetworkCards(descriptions, devices, sys.path());
    EXPECT_EQ(devices, (std::vector<std::string>{"kept", kPcInterface}));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"kept", kPcInterface}));
    // A "wireless" folder marks the interface as no wired card. With the lists cleared first, an
    // empty result means that it was left out.
    std::filesystem::create_directories(sys / kPcInterface / "wireless");
    devices.clear();
    descriptions.clear();
    ListWiredNetworkCards(descriptions, devices, sys.path());
    EXPECT_TRUE(devices.empty());
}

// The device side of the video-processor tests: a UDP socket on port 5008.
UniqueFd BindUdp(uint16_t port) {
    UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    // Accepts datagrams on any local address, so the socket does not need to know the device's
    // address. Port and address go in as network byte order.
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) return {};
    return fd;
}

// Receives one datagram (peer side, bounded real wait) and the sender's address.
Bytes ReceiveFrom(int fd, sockaddr_in& from) {
    pollfd p{fd, POLLIN, 0};
    // A wait of more than five seconds ends in an empty vector, so a missing request fails the
    // test instead of hanging it. `from` is then left as it was.
    if (::poll(&p, 1, 5000) <= 0) return {};
    Bytes buffer(4096);
    // Has to hold the size of the address on entry; the call replaces it with the length it wrote.
    socklen_t length = sizeof from;
    const ssize_t n =
        ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    // An error gives -1, which must not reach resize as a huge unsigned size; it becomes an empty
    // result.
    buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return buffer;
}

// Builds the data of a search reply: status 0, the value 3, the length of the fields and a 0,
// followed by the fields. These are the bar code with its length in front, six bytes of MAC, then
// address, subnet mask and gateway with four bytes each, and the port. An empty bar code gives 1 +
// 20 = 21 bytes of fields and 25 bytes in all.
Bytes SearchReplyData(uint8_t lastIp, const std::string& barCode) {
    Bytes fields = {static_cast<uint8_t>(barCode.size())};
    fields.insert(fields.end(), barCode.begin(), barCode.end());
    // `lastIp` ends both the MAC and the address, so one number tells the devices apart: 11 gives
    // 02-00-00-00-00-0B and 10.77.0.11. The port is stored low byte first: 0x90, 0x13 is 0x1390,
    // or 5008.
    const Bytes rest = {0x02, 0x00, 0x00, 0x00, 0x00, lastIp, 10, 77,  0,    lastIp,
                        255,  255,  255,  0,    10,   77,     0,  254, 0x90, 0x13};
    fields.insert(fields.end(), rest.begin(), rest.end());
    Bytes data(4 + fields.size());
    data[1] = 3;
    data[2] = static_cast<uint8_t>(fields.size());
    std::copy(fields.begin(), fields.end(), data.begin() + 4);
    return data;
}

// One search request gets four answers from the peer, one of them with a refusing status, and the
// search must return the other three in the order of arrival.
TEST_F(NetnsTransportTest, UdpSearchAnsweredByThreeProcessors) {
    TCommunication link;
    link.Tx_Mode = cfg::QIV_Mode;
    link.QIV_Comm_Mode = cfg::Net_connect;
    link.tagNetwork.AdapterID = kPcInterface;
    link.tagNetwork.Network_Mode = cfg::Net_connect_AP;
    testing::PeerClock clock(testing::PeerClock::OnceOpen::kRealTime);
    ASSERT_TRUE(OpenQIVNetLink(link.tagNetwork, clock));

    // The packet starts with command 0 while the expected frame has kNetSearchCommand, so the
    // match on the wire shows that the search puts its own command argument into the packet.
    TPhy1Packet packet = Request(kVideoProcessorAddress, 8, 0x05, 0);
    const Bytes requestData = {0x00};
    TPhy1Packet expected = Request(kVideoProcessorAddress, 8, 0x05, kNetSearchCommand);
    PackPhy1Frame(expected, requestData);
    const Bytes expectedWire = EscapeSerialFrame(expected.Frame());

    Bytes received;
    sockaddr_in sender{};
    // Declared outside the peer's function, so the socket stays open after the thread has ended
    // and the search may still be polling.
    UniqueFd device;
    std::atomic<bool> listening = false;
    std::thread peer = StartPeer([&] {
        device = BindUdp(kNetDevicePort);
        listening = true;
        // Comes after the bind. If the test were let go earlier, its datagram could reach a port
        // without a socket and be lost.
        clock.Release();
        // Also fills in `sender`, which the answers below use as their destination.
        received = ReceiveFrom(device.get(), sender);
        const auto answer = [&](const Bytes& frame) {
            const Bytes wire = EscapeSerialFrame(frame);
            ::sendto(device.get(), wire.data(), wire.size(), 0, reinterpret_cast<sockaddr*>(&sender),
                     sizeof sender);
        };
        answer(ReplyFrame(kPcAddress, kVideoProcessorAddress, 0x05, kNetSearchCommand,
                          SearchReplyData(11, ""), 8));
        answer(ReplyFrame(kPcAddress, kVideoProcessorAddress, 0x05, kNetSearchCommand,
                          SearchReplyData(12, "QIV0000000000012"), 8));
        // The address ending in 99 would show up in the results if the search ignored the status
        // byte.
        Bytes refused = SearchReplyData(99, "");
        refused[0] = 1;  // status: not accepted
        answer(ReplyFrame(kPcAddress, kVideoProcessorAddress, 0x05, kNetSearchCommand, refused, 8));
        // This bar code is longer than the result keeps: "XYZ" is missing from the third expected
        // entry. Its MAC and address are still right, so the parser must step over the full stated
        // length and not just the part it keeps.
        answer(ReplyFrame(kPcAddress, kVideoProcessorAddress, 0x05, kNetSearchCommand,
                          SearchReplyData(13, "QIV0000000000013XYZ"), 8));
        clock.Open();  // the search's polls now take real time, so every datagram is read
    });
    clock.SleepFor(std::chrono::milliseconds(0));  // until the device listens
    // Shows that the sleep above really waited for the peer and did not return by itself.
    EXPECT_TRUE(listening);
    std::vector<tag_Net_SearchInfo> results;
    ExchangeContext ctx{clock};
    const auto result = SearchQIVNetDevices(link, packet, requestData, kNetSearchCommand, results, true, ctx);
    peer.join();

    EXPECT_EQ(received, expectedWire);
    // The request must leave from the fixed local port, not from one picked by the system.
    EXPECT_EQ(ntohs(sender.sin_port), kNetLocalPort);
    EXPECT_EQ(result, cfg::seOK);
    ASSERT_EQ(results.size(), 3u);
    const std::string ips[] = {"10.77.0.11", "10.77.0.12", "10.77.0.13"};
    const std::string barCodes[] = {"", "QIV0000000000012", "QIV0000000000013"};
    const std::string macs[] = {"02-00-00-00-00-0B", "02-00-00-00-00-0C", "02-00-00-00-00-0D"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(results[i].szRead_Network_IP, ips[i]);
        EXPECT_EQ(results[i].szRead_BarCode, barCodes[i]);
        EXPECT_EQ(results[i].szRead_Network_Mac, macs[i]);
        EXPECT_EQ(results[i].szRead_Network_Subnet, "255.255.255.0");
        EXPECT_EQ(results[i].szRead_Network_Gateway, "10.77.0.254");
        EXPECT_EQ(results[i].nRead_Network_Port, 5008);
        // The header of the reply is kept with its result, so the source is the device's address.
        EXPECT_EQ(results[i].ReadPHY1Header.Src_addr(), kVideoProcessorAddress);
    }
    EXPECT_TRUE(CloseQIVNetLink(link.tagNetwork));
    EXPECT_FALSE(link.tagNetwork.Network_Skt.valid());
}

// Sends one request cut into small datagrams and checks that, put together, they give the exact
// wire frame. The reply comes back whole, in a single datagram.
TEST_F(NetnsTransportTest, UdpExchangeInUnitsWithVideoProcessor) {
    TCommunication link;
    link.QIV_Comm_Mode = cfg::Net_connect;
    link.tagNetwork.AdapterID = kPcInterface;
    link.tagNetwork.nSendUnit = 8;  // each unit one datagram
    testing::PeerClock clock(testing::PeerClock::OnceOpen::kRealTime);
    ASSERT_TRUE(OpenQIVNetLink(link.tagNetwork, clock));
    const Bytes data = {0xA5, 0x10, 0x20};
    TPhy1Packet expected = Request(kVideoProcessorAddress, 8, 0x09, 0x31);
    PackPhy1Frame(expected, data);
    const Bytes expectedWire = EscapeSerialFrame(expected.Frame());

    std::vector<Bytes> datagrams;
    std::atomic<bool> listening = false;
    std::thread peer = StartPeer([&] {
        UniqueFd device = BindUdp(kNetDevicePort);
        listening = true;
        clock.Release();
        sockaddr_in sender{};
        std::size_t total = 0;
        // Counts bytes and not datagrams, so the loop does not depend on how the sender cuts the
        // frame.
        while (total < expectedWire.size()) {
            Bytes d = ReceiveFrom(device.get(), sender);
            // An empty result means that nothing more came in time; without this exit a lost
            // datagram would keep the loop running.
            if (d.empty()) break;
            total += d.size();
            datagrams.push_back(std::move(d));
        }
        const Bytes wire =
            EscapeSerialFrame(ReplyFrame(kPcAddress, kVideoProcessorAddress, 0x09, 0x31, {0x00, 0x5A}, 8));
        ::sendto(device.get(), wire.data(), wire.size(), 0, reinterpret_cast<sockaddr*>(&sender),
                 sizeof sender);
        clock.Open();  // the exchange's polls now take real time until the reply is read
    });
    clock.SleepFor(std::chrono::milliseconds(0));  // until the device listens
    EXPECT_TRUE(listening);
    TPhy1Packet packet = Request(kVideoProcessorAddress, 8, 0x09, 0x31);
    TPhy1Packet reply;
    uint8_t status = 0xEE;
    ExchangeContext ctx{clock};
    const auto result = ExchangeQIVNetFrame(link, packet, data, reply, kVideoProcessorAddress, true, status,
                                            true, false, ctx);
    peer.join();
    // Division rounded up: a wire frame of 20 bytes would need (20 + 7) / 8 = 3 datagrams.
    // Together with the size limit below, this rules out both larger units and needless extra
    // ones.
    ASSERT_EQ(datagrams.size(), (expectedWire.size() + 7) / 8);
    Bytes joined;
    for (const auto& d : datagrams) {
        EXPECT_LE(d.size(), 8u);
        joined.insert(joined.end(), d.begin(), d.end());
    }
    // Joined in order of arrival, so units that were swapped, repeated or dropped would show here.
    EXPECT_EQ(joined, expectedWire);
    EXPECT_EQ(result, cfg::seOK);
    EXPECT_EQ(status, 0x00);
    EXPECT_EQ(Bytes(reply.Data().begin(), reply.Data().end()), (Bytes{0x00, 0x5A}));
}

// Nobody listens in the device namespace, so the search has to use up its whole wait, end with
// SeNoAnswer and leave the results empty.
TEST_F(NetnsTransportTest, UdpSearchWithoutAnswer) {
    TCommunication link;
    link.QIV_Comm_Mode = cfg::Net_connect;
    link.tagNetwork.AdapterID = kPcInterface;
    win::ManualClock clock;
    ASSERT_TRUE(OpenQIVNetLink(link.tagNetwork, clock));
    TPhy1Packet packet = Request(kVideoProcessorAddress, 8, 0x06, 0);
    std::vector<tag_Net_SearchInfo> results;
    ExchangeContext ctx{clock};
    EXPECT_EQ(SearchQIVNetDevices(link, packet, Bytes{0x00}, kNetSearchCommand, results, true, ctx),
              cfg::SeNoAnswer);
    EXPECT_TRUE(results.empty());
    // Time on the manual clock, so the test itself does not take this long.
    EXPECT_EQ(clock.slept(), std::chrono::milliseconds(800));
}

// Tries three settings that cannot give a link: an interface that does not exist, the loopback
// interface with the number 7 as its mode, and a device port without a listener.
TEST_F(NetnsTransportTest, OpenFailsWithoutAdapterAddress) {
    TNetwork network;
    network.AdapterID = "kvnone0";
    win::ManualClock clock;
    EXPECT_FALSE(OpenQIVNetLink(network, clock));
    network.AdapterID = "lo";
    network.Network_Mode = static_cast<cfg::Net_Mode>(7);
    EXPECT_FALSE(OpenQIVNetLink(network, clock));
    // No listener on the device: the connection is refused.
    network.AdapterID = kPcInterface;
    network.Network_Mode = cfg::Net_connect_STA;
    network.Network_IP = kDeviceIp;
    network.Network_Port = 5999;
    EXPECT_FALSE(OpenQIVNetLink(network, win::SystemClock()));  // the refusal arrives at once
}

TEST_F(NetnsTransportTest, ConnectionStillPendingAfterTheWaitFailsTheOpen) {
    // Nobody has this address on the link: the connection stays pending while the neighbour is
    // looked for, much longer than the wait, which passes at once on the manual clock.
    win::ManualClock clock;
    TNetwork network;
    network.AdapterID = kPcInterface;
    network.Network_Mode = cfg::Net_connect_STA;
    // Lies within the /24 of the veth pair, so the system looks for it on the link instead of
    // refusing it at once for want of a route.
    network.Network_IP = "10.77.0.99";
    network.Network_Port = kNetDevicePort;
    EXPECT_FALSE(OpenQIVNetLink(network, clock));
    // A failed open must not leave a half-connected socket behind in the settings.
    EXPECT_FALSE(network.Network_Skt.valid());
    // Shows that the open waited for the full time before it gave up, and did not fail early for
    // another reason.
    EXPECT_GE(clock.slept(), std::chrono::milliseconds(kNetConnectWaitMs));

    // The WiFi link in station mode has to give up in the same way and leave no socket.
    TWireless wifi;
    wifi.AdapterID = kPcInterface;
    wifi.Wireless_Mode = cfg::Net_connect_STA;
    wifi.Wireless_STA_IP = "10.77.0.99";
    EXPECT_FALSE(OpenQIVWifiLink(wifi, clock));
    EXPECT_FALSE(wifi.Wireless_Skt.valid());
}

// Runs one exchange over TCP with a peer that sends its reply in two parts, with stray bytes in
// front. The clock shared with the peer holds the exchange between its polls, so the first part is
// read before the second is sent.
TEST_F(NetnsTransportTest, TcpExchangeWithVideoProcessor) {
    std::atomic<bool> listening = false;
    testing::PeerClock clock(testing::PeerClock::OnceOpen::kRealTime);
    Bytes received;
    std::thread peer = StartPeer([&] {
        UniqueFd server(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const int on = 1;
        ::setsockopt(server.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(kNetDevicePort);
        ::bind(server.get(), reinterpret_cast<sockaddr*>(&any), sizeof any);
        ::listen(server.get(), 1);
        listening = true;
        clock.Release();
        pollfd p{server.get(), POLLIN, 0};
        // Without a connection in five seconds the peer gives up, and opens the clock first so
        // that the test's thread is not left waiting on it.
        if (::poll(&p, 1, 5000) <= 0) return clock.Open();
        UniqueFd connection(::accept(server.get(), nullptr, nullptr));
        FrameAssembler request;
        // TCP keeps no message borders, and the request goes out in units of 5 bytes, so the peer
        // reads on until the assembler has seen the end of a frame.
        while (!request.Ended()) {
            pollfd q{connection.get(), POLLIN, 0};
            if (::poll(&q, 1, 5000) <= 0) break;
            uint8_t buffer[512];
            const ssize_t n = ::recv(connection.get(), buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.Feed(std::span<const uint8_t>(buffer, static_cast<std::size_t>(n)));
        }
        // The assembler's frame starts at the third byte on the wire, which is why the check at
        // the end skips two bytes of the expected frame.
        received.assign(request.Frame().begin(), request.Frame().end());
        // The reply in two segments with noise before the lead-in.
        Bytes wire = {0x00, 0x13};
        const Bytes framed =
            EscapeSerialFrame(ReplyFrame(kPcAddress, kVideoProcessorAddress, 0x21, 0x30, {0x00, 0xA5}, 8));
        wire.insert(wire.end(), framed.begin(), framed.end());
        // Sends while the exchange sleeps between two polls. The 6 bytes are the two stray ones
        // and the first four of the frame, so the next poll finds a frame that is not complete.
        clock.WaitUntilSleeping();
        ::send(connection.get(), wire.data(), 6, MSG_NOSIGNAL);
        // A real pause that gives the system time to deliver the bytes before the exchange may
        // poll again.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        clock.Release();
        // The exchange sleeping again means that it has read the first part and kept it, so the
        // rest goes out as a separate read.
        clock.WaitUntilSleeping();
        ::send(connection.get(), wire.data() + 6, wire.size() - 6, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        clock.Open();
    });
    clock.SleepFor(std::chrono::milliseconds(0));  // until the device listens
    EXPECT_TRUE(listening);

    TCommunication link;
    link.QIV_Comm_Mode = cfg::Net_connect;
    link.tagNetwork.AdapterID = kPcInterface;
    link.tagNetwork.Network_Mode = cfg::Net_connect_STA;
    link.tagNetwork.Network_IP = kDeviceIp;
    link.tagNetwork.nSendUnit = 5;
    // A port beyond 16 bits names no peer, not the listener at its low 16 bits.
    link.tagNetwork.Network_Port = kNetDevicePort + 0x10000;
    // With the device port at 5008 the number here is 70544, which cut to 16 bits would be 5008
    // again. A connection made that way would also take the place of the real one in the peer's
    // single accept.
    EXPECT_FALSE(OpenQIVNetLink(link.tagNetwork, win::SystemClock()));
    link.tagNetwork.Network_Port = kNetDevicePort;
    // The connection completes at once on the veth pair.
    EXPECT_TRUE(OpenQIVNetLink(link.tagNetwork, win::SystemClock()));
    TPhy1Packet packet = Request(kVideoProcessorAddress, 8, 0x21, 0x30);
    const Bytes data = {0x5A, 0x01};
    TPhy1Packet reply;
    uint8_t status = 0xEE;
    ExchangeContext ctx{clock};
    const auto result = ExchangeQIVNetFrame(link, packet, data, reply, kVideoProcessorAddress, true, status,
                                            true, false, ctx);
    peer.join();
    TPhy1Packet expected = Request(kVideoProcessorAddress, 8, 0x21, 0x30);
    PackPhy1Frame(expected, data);
    const Bytes expectedWire = EscapeSerialFrame(expected.Frame());
    EXPECT_EQ(received, Bytes(expectedWire.begin() + 2, expectedWire.end()));  // from the last lead-in byte
    EXPECT_EQ(result, cfg::seOK);
    EXPECT_EQ(status, 0x00);
    EXPECT_EQ(Bytes(reply.Data().begin(), reply.Data().end()), (Bytes{0x00, 0xA5}));
}

// Checks that the mode picks which address and port the WiFi link uses, then runs a search over
// the station connection. The peer listens on 6001 for the access point and on 6002 for the
// station, and answers on the station's connection.
TEST_F(NetnsTransportTest, WifiLinkConnectsToStationOrAccessPoint) {
    std::atomic<bool> listening = false;
    std::atomic<bool> done = false;
    Bytes searchSeen;
    testing::PeerClock searchClock(testing::PeerClock::OnceOpen::kRealTime);
    std::thread peer = StartPeer([&] {
        UniqueFd ap(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        UniqueFd sta(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        // Both sockets listen, but just the station's is accepted below. The system completes a
        // connection from the listen queue by itself, so the access point open succeeds without an
        // accept.
        for (const auto& [fd, port] : {std::pair{ap.get(), 6001}, std::pair{sta.get(), 6002}}) {
            sockaddr_in any{};
            any.sin_family = AF_INET;
            any.sin_port = htons(static_cast<uint16_t>(port));
            ::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
            ::listen(fd, 2);
        }
        listening = true;
        // Take the station connection and read what the WiFi search sends on it.
        pollfd p{sta.get(), POLLIN, 0};
        if (::poll(&p, 1, 5000) > 0) {
            UniqueFd connection(::accept(sta.get(), nullptr, nullptr));
            FrameAssembler request;
            while (!request.Ended()) {
                pollfd q{connection.get(), POLLIN, 0};
                if (::poll(&q, 1, 5000) <= 0) break;
                uint8_t buffer[512];
                const ssize_t n = ::recv(connection.get(), buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.Feed(std::span<const uint8_t>(buffer, static_cast<std::size_t>(n)));
            }
            searchSeen.assign(request.Frame().begin(), request.Frame().end());
            // The processor answers the search on the connection.
            const Bytes wire = EscapeSerialFrame(ReplyFrame(kPcAddress, kVideoProcessorAddress, 0x07,
                                                            kNetSearchCommand, SearchReplyData(21, ""), 8));
            ::send(connection.get(), wire.data(), wire.size(), MSG_NOSIGNAL);
            searchClock.Open();  // the search's polls now take real time until the answer is read
            // Keeps the connection alive until the test has finished, so the search does not meet
            // a closed socket while it still polls.
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Also reached when no station connection came; the search would otherwise stay blocked on
        // this clock.
        searchClock.Open();
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    // Real sleeps here, because the opens below run on the system clock and searchClock is
    // reserved for the search.
    while (!listening)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    TCommunication link;
    link.QIV_Comm_Mode = cfg::WIFI_connect;
    TWireless& wifi = link.tagWireless;
    wifi.AdapterID = kPcInterface;
    wifi.Wireless_Mode = cfg::Net_connect_AP;
    wifi.Wireless_AP_IP = kDeviceIp;
    wifi.Wireless_AP_Port = 6001;
    wifi.Wireless_STA_IP = kDeviceIp;
    wifi.Wireless_STA_Port = 5999;  // nobody listens
    // The station port has no listener at this point, so success shows that the access point's
    // address and port were used.
    EXPECT_TRUE(OpenQIVWifiLink(wifi, win::SystemClock()));
    wifi.Wireless_Mode = cfg::Net_connect_STA;
    EXPECT_FALSE(OpenQIVWifiLink(wifi, win::SystemClock()));
    // The open access point connection must not survive the failed station open.
    EXPECT_FALSE(wifi.Wireless_Skt.valid());
    wifi.Wireless_STA_Port = 6002;
    EXPECT_TRUE(OpenQIVWifiLink(wifi, win::SystemClock()));

    // A search over WiFi sends its request and gathers the processor's answer.
    ExchangeContext ctx{searchClock};
    TPhy1Packet packet = Request(kVideoProcessorAddress, 8, 0x07, 0);
    std::vector<tag_Net_SearchInfo> results;
    EXPECT_EQ(SearchQIVNetDevices(link, packet, Bytes{0x00}, kNetSearchCommand, results, true, ctx),
              cfg::seOK);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].szRead_Network_IP, "10.77.0.21");
    // The last byte is 21, written in hexadecimal as 15.
    EXPECT_EQ(results[0].szRead_Network_Mac, "02-00-00-00-00-15");
    EXPECT_EQ(results[0].nRead_Network_Port, 5008);
    EXPECT_TRUE(CloseQIVWifiLink(wifi));
    EXPECT_FALSE(wifi.Wireless_Skt.valid());
    // Set before the join, since the peer loops until it sees this flag.
    done = true;
    peer.join();
    TPhy1Packet expected = Request(kVideoProcessorAddress, 8, 0x07, kNetSearchCommand);
    PackPhy1Frame(expected, Bytes{0x00});
    const Bytes wire = EscapeSerialFrame(expected.Frame());
    // The same two leading bytes are missing here as in the TCP test, because the peer collects
    // the request with the same assembler.
    EXPECT_EQ(searchSeen, Bytes(wire.begin() + 2, wire.end()));
}

// No link has been opened, so in all three connection modes the exchange must return seSendError.
// Serial_connect is included although it names no network socket at all.
TEST_F(NetnsTransportTest, NetExchangeWithoutSocket) {
    TCommunication link;
    win::ManualClock clock;
    ExchangeContext ctx{clock};
    TPhy1Packet packet = Request(kVideoProcessorAddress, 8, 0x21, 0x30);
    TPhy1Packet reply;
    uint8_t status = 0;
    for (const auto mode : {cfg::Serial_connect, cfg::Net_connect, cfg::WIFI_connect}) {
        link.QIV_Comm_Mode = mode;
        EXPECT_EQ(ExchangeQIVNetFrame(link, packet, {}, reply, 0, false, status, true, false, ctx),
                  cfg::seSendError);
    }
}

}  // namespace
}  // namespace kav::link
