/*
 * Exercises the simulated controller system by building request frames, passing them to the
 * controller and decoding what comes back. Most checks call Handle directly, without a socket or
 * thread, and then compare both the reply fields and the simulated card's own memory, flash or
 * event lists. One test sends the same kind of frame, escaped for the wire, through a real UDP
 * socket on loopback. The tests share only the helpers for building requests, loading replies and
 * setting up two devices; each makes its own controller, so queued faults and card contents do not
 * carry over.
 */
#include "sim/controller/sim_controller.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "config/link/frame/phy1_packet.h"
#include "config/link/frame/serial_framing.h"
#include "sim/controller/sim_factory_images.h"
#include "sim/controller/sim_udp.h"

namespace kav::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds a checked frame from the fixed PC-side address 0xF010, which replies must carry as their
// destination. The header fields are set before PackPhy1Frame, which takes the data and completes
// the frame.
Bytes Request(uint16_t dst, uint8_t command, const Bytes& data, uint8_t seq = 0x21, uint8_t cls = 1) {
    link::TPhy1Packet p;
    p.SetDst_addr(dst);
    p.SetSrc_addr(0xF010);
    p.SetSeq_Num(seq);
    p.SetController_Class(cls);
    p.SetCommand(command);
    link::PackPhy1Frame(p, data);
    return {p.Frame().begin(), p.Frame().end()};
}

// A frame that fails to load is reported but does not stop the caller, because EXPECT_EQ is not
// fatal and cannot abort a function that returns a value.
link::TPhy1Packet Load(const Bytes& frame) {
    link::TPhy1Packet p;
    EXPECT_EQ(p.Get_Phy1Packet(frame), link::Phy1LoadResult::kOk);
    return p;
}

// The address cases depend on these sizes: on device 0, port 0 has receiving cards 0 to 3 and two
// multi-function cards, and port 1 has receiving cards 0 to 2 and no multi-function card.
SimConfig TwoDevices() {
    SimConfig config;
    config.sendDevices.resize(2);
    config.sendDevices[0].ports[0] = {4, 2};
    config.sendDevices[0].ports[1] = {3, 0};
    config.videoProcessor = true;
    return config;
}

// Unicast, broadcast and absent addresses are compared by who replies. For example, 0x0FFE covers
// port 0 and is answered by 0x0003, the last of its four cards, while 0x1FFF is answered by
// 0x1002, the last of three on port 1. 0x0004 would be a fifth card, so nothing replies.
TEST(SimControllerTest, AddressesReachTheirCardsAndBroadcastsAnswerFromTheLast) {
    const struct {
        uint16_t dst;
        bool answered;
        uint16_t src;
        uint8_t cls;
    } cases[] = {
        {0xF000, true, 0xF000, 0}, {0xF001, true, 0xF001, 0}, {0xF002, false, 0, 0},
        {0x0002, true, 0x0002, 1}, {0x0FFE, true, 0x0003, 1}, {0x1FFF, true, 0x1002, 1},
        {0x0004, false, 0, 0},     {0x4001, true, 0x4001, 3}, {0x5000, false, 0, 0},
        {0xF100, true, 0xF100, 8}, {0x2000, false, 0, 0},
    };
    SimController controller(TwoDevices());
    for (const auto& c : cases) {
        // The request class stays at its default of 1 for each address, so the class expected in
        // the reply comes from the unit that answers, such as 8 for 0xF100, and not from the
        // request.
        const auto replies = controller.Handle(Request(c.dst, 0xA1, {0}));
        ASSERT_EQ(replies.size(), c.answered ? 1u : 0u) << std::hex << c.dst;
        // Without a reply there is no replies[0] to load, so the field checks must be skipped.
        if (!c.answered) continue;
        const auto reply = Load(replies[0]);
        EXPECT_EQ(reply.Src_addr(), c.src) << std::hex << c.dst;
        EXPECT_EQ(reply.Dst_addr(), 0xF010);
        EXPECT_EQ(reply.Seq_Num(), 0x21);
        EXPECT_EQ(reply.Controller_Class(), c.cls);
        EXPECT_EQ(reply.Command(), 0xA1);
        EXPECT_EQ(reply.Data()[0], 0) << "accepted";
    }
    // Requests to absent addresses count too, so the total is the full table size and not the
    // number of replies.
    EXPECT_EQ(controller.RequestCount(), std::size(cases));
}

TEST(SimControllerTest, BroadcastWritesEveryCardOfThePort) {
    SimController controller(TwoDevices());
    // The first data byte selects register 9 and the last is the value 0x33, which all four cards
    // on port 0 must store.
    controller.Handle(Request(0x0FFE, 0xA0, {9, 0xFF, 0, 0x33}));
    for (std::size_t card = 0; card < 4; ++card)
        EXPECT_EQ(controller.ReceivingCard(0, 0, card)->registers[9], 0x33);
    // Port 1 is outside the broadcast address 0x0FFE, so its register must keep 0.
    EXPECT_EQ(controller.ReceivingCard(0, 1, 0)->registers[9], 0);
}

TEST(SimControllerTest, MemoryFlashAndBlockCommands) {
    SimController controller(TwoDevices());
    SimCard& card = *controller.ReceivingCard(0, 0, 1);
    // Both block fields are 32-bit with the low byte first: address 0x10, then length 5, then
    // exactly five bytes.
    const Bytes write = {0x10, 0, 0, 0, 5, 0, 0, 0, 1, 2, 3, 4, 5};  // address block and payload
    const auto ack = Load(controller.Handle(Request(0x0001, 0x60, write))[0]);
    EXPECT_EQ(ack.DataLen(), 1);
    const auto read = Load(controller.Handle(Request(0x0001, 0x61, {0x10, 0, 0, 0, 5, 0, 0, 0}))[0]);
    // The leading 0 is the status byte, so five bytes read give six bytes of reply data.
    EXPECT_EQ(Bytes(read.Data().begin(), read.Data().end()), (Bytes{0, 1, 2, 3, 4, 5}));

    // Zeros are written first so that the erase has something to change; erased flash reads as
    // 0xFF, and without this step the check could pass on untouched flash.
    card.flash.Write(0x3000, Bytes(8, 0x00));
    controller.Handle(Request(0x0001, 0x70, {0x00, 0x30, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(card.flash.Read(0x3000, 8), Bytes(8, 0xFF));
    EXPECT_EQ(card.erases, (std::vector<std::pair<uint32_t, uint8_t>>{{0x3000, 1}}));
    const auto badErase = Load(controller.Handle(Request(0x0001, 0x70, {0, 0, 0, 0, 3, 0, 0, 0}))[0]);
    EXPECT_EQ(badErase.Data()[0], 1) << "unknown size code refused";

    // Saving block 2 copies the parameter memory to flash one byte past kSimReceivingParamFlash,
    // so the bytes written at memory address 0x10 are expected at offset 1 + 0x10.
    controller.Handle(Request(0x0001, 0x81, {2, 0}));
    controller.Handle(Request(0x0001, 0x80, {0x80, 0}));
    controller.Handle(Request(0x0001, 0x84, {3}));
    EXPECT_EQ(card.savedBlocks, Bytes{2});
    EXPECT_EQ(card.flash.Read(kSimReceivingParamFlash + 1 + 0x10, 5), (Bytes{1, 2, 3, 4, 5}))
        << "saving a parameter block keeps the memory parameters in flash";
    // Memory now holds 9 where flash holds 1. Saving block 7 must leave the 1 in place; if the two
    // were equal, an unwanted copy would go unnoticed.
    controller.Handle(Request(0x0001, 0x60, {0x10, 0, 0, 0, 1, 0, 0, 0, 9}));
    controller.Handle(Request(0x0001, 0x81, {7, 0}));
    EXPECT_EQ(card.flash.Read(kSimReceivingParamFlash + 1 + 0x10, 1), Bytes{1})
        << "a table block leaves them";
    EXPECT_EQ(card.reloadedBlocks, Bytes{0x80});
    EXPECT_EQ(card.restarts, std::vector<Bytes>{{3}});
    const auto unknown = Load(controller.Handle(Request(0x0001, 0x33, {}))[0]);
    EXPECT_EQ(unknown.Data()[0], 1);
    // The length field says 9 but only one byte follows, so the write must be refused with status
    // 1.
    const auto shortWrite = Load(controller.Handle(Request(0x0001, 0x60, {0, 0, 0, 0, 9, 0, 0, 0, 1}))[0]);
    EXPECT_EQ(shortWrite.Data()[0], 1) << "length field and data disagree";
}

// The two controller types keep the same parameter area at different flash addresses, so each is
// run with its own base. In the payload 1920 is 0x0780, sent as 0x80, 0x07, and 1080 is 0x0438,
// sent as 0x38, 0x04.
TEST(SimControllerTest, ASendingDeviceKeepsItsParametersInFlashWhenBlockZeroIsSaved) {
    const struct {
        uint16_t type;
        uint32_t flash;
    } cases[] = {{kSimSendCardType, kSimSendCardParamFlash},
                 {kSimSendCardMcuType, kSimSendCardMcuParamFlash}};
    for (const auto& c : cases) {
        SimConfig config;
        config.sendDevices[0].controllerType = c.type;
        SimController controller(config);
        SimCard& device = *controller.SendDevice(0);
        // Resolution 1920 x 1080 at 50 frames per second, as the PC writes them at address 87.
        controller.Handle(
            Request(0xF000, 0x60, {87, 0, 0, 0, 5, 0, 0, 0, 0x80, 0x07, 0x38, 0x04, 50}, 0x21, 0));
        // Block 2 is saved first, while the flash is still erased, to show that it does not copy
        // the area. After block 0 is saved this could no longer be told apart.
        controller.Handle(Request(0xF000, 0x81, {2, 0}, 0x21, 0));
        EXPECT_EQ(device.flash.Read(c.flash + 1 + 87, 5), Bytes(5, 0xFF)) << c.type << ": another block";
        controller.Handle(Request(0xF000, 0x81, {0, 0}, 0x21, 0));
        EXPECT_EQ(device.flash.Read(c.flash + 1 + 87, 5), (Bytes{0x80, 0x07, 0x38, 0x04, 50})) << c.type;
        EXPECT_EQ(device.flash.Read(c.flash + 1, kSimSendParamAreaSize),
                  device.memory.Read(0, kSimSendParamAreaSize))
            << c.type << ": the whole area";
    }
}

// Each queued fault affects one request, so the same request with sequence number 0x40 can be
// reused and a difference in the reply comes from the fault just queued.
TEST(SimControllerTest, FaultsChangeTheReply) {
    SimController controller(TwoDevices());
    const Bytes request = Request(0xF000, 0xA1, {0}, 0x40, 0);
    controller.QueueFault(SimFault::Drop);
    EXPECT_TRUE(controller.Handle(request).empty());
    EXPECT_EQ(controller.DroppedCount(), 1u);

    controller.QueueFault(SimFault::Corrupt);
    link::TPhy1Packet damaged;
    // The damaged frame is loaded directly, since Load would report the expected check failure as
    // a test error.
    EXPECT_EQ(damaged.Get_Phy1Packet(controller.Handle(request)[0]), link::Phy1LoadResult::kBadCheck);

    // Each row differs from the normal reply (0x40, 0xF000, 0x10, 0xA1, two data bytes, status 0)
    // only where its fault acts. Refuse cuts the data to the status byte alone, with value 1.
    const struct {
        SimFault fault;
        uint8_t seq;
        uint16_t src;
        uint8_t version, command;
        std::size_t dataLen;
        uint8_t status;
    } cases[] = {
        {SimFault::WrongSequence, 0x41, 0xF000, 0x10, 0xA1, 2, 0},
        {SimFault::WrongSource, 0x40, 0xF001, 0x10, 0xA1, 2, 0},
        {SimFault::WrongVersion, 0x40, 0xF000, 0x11, 0xA1, 2, 0},
        {SimFault::WrongCommand, 0x40, 0xF000, 0x10, 0xA0, 2, 0},
        {SimFault::Refuse, 0x40, 0xF000, 0x10, 0xA1, 1, 1},
        {SimFault::NoData, 0x40, 0xF000, 0x10, 0xA1, 0, 0},
    };
    for (const auto& c : cases) {
        controller.QueueFault(c.fault);
        const auto replies = controller.Handle(request);
        ASSERT_EQ(replies.size(), 1u);
        const auto reply = Load(replies[0]);
        EXPECT_EQ(reply.Seq_Num(), c.seq);
        EXPECT_EQ(reply.Src_addr(), c.src);
        EXPECT_EQ(reply.Version(), c.version);
        EXPECT_EQ(reply.Command(), c.command);
        EXPECT_EQ(reply.DataLen(), c.dataLen);
        // NoData gives an empty data area, so there is no status byte to read.
        if (c.dataLen > 0) {
            EXPECT_EQ(reply.Data()[0], c.status);
        }
    }
    // The extra reply comes first and carries 0x3F, one below the request's 0x40; the proper reply
    // follows it, so a link has to skip the first and keep reading.
    controller.QueueFault(SimFault::StaleFirst);
    const auto both = controller.Handle(request);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(Load(both[0]).Seq_Num(), 0x3F);
    EXPECT_EQ(Load(both[1]).Seq_Num(), 0x40);
}

// With 4000 requests, rates of 0.10 and 0.05 should give about 400 drops and 200 corruptions. The
// margins leave room for chance, and the fixed seed makes the outcome repeatable.
TEST(SimControllerTest, RandomFaultRatesAreKeptAndRepeatable) {
    const auto run = [](uint32_t seed) {
        SimController controller(TwoDevices());
        controller.SetRandomFaults(0.10, 0.05, seed);
        std::vector<bool> answered;
        for (int i = 0; i < 4000; ++i)
            answered.push_back(!controller.Handle(Request(0x0001, 0xA1, {0})).empty());
        // The answered list records only whether a reply came back, so a corrupted reply counts as
        // answered; the repeat check therefore compares the pattern of drops.
        return std::make_tuple(controller.DroppedCount(), controller.CorruptedCount(), answered);
    };
    const auto [dropped, corrupted, answered] = run(7);
    EXPECT_NEAR(static_cast<double>(dropped), 400, 80);
    EXPECT_NEAR(static_cast<double>(corrupted), 200, 60);
    EXPECT_EQ(std::get<2>(run(7)), answered) << "the same seed gives the same faults";
}

// Port 0 lets the system choose a free port, so the test must ask the endpoint for the number
// before it can send.
TEST(SimUdpEndpointTest, AnswersFramedRequestsOnLoopback) {
    SimController controller(TwoDevices());
    SimUdpEndpoint endpoint(controller, "127.0.0.1", 0);
    ASSERT_NE(endpoint.Port(), 0);
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(endpoint.Port());
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // A request split over two datagrams, as the link sends it in units.
    const auto wire = link::EscapeSerialFrame(Request(0xF100, 0xA1, {0}, 0x22, 8));
    // The second datagram takes the rest, including the odd byte when the size is odd. Neither
    // half is a whole frame, so a reply proves that the endpoint joined them.
    const std::size_t half = wire.size() / 2;
    ::sendto(fd, wire.data(), half, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::sendto(fd, wire.data() + half, wire.size() - half, 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
    pollfd p{fd, POLLIN, 0};
    // The wait is limited to five seconds, so a missing reply fails the test instead of blocking
    // it in recv.
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    uint8_t buffer[512];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    // recv returns -1 on failure, which would become a huge span length in the cast below, so this
    // must be a fatal check.
    ASSERT_GT(n, 0);
    link::TPhy1Packet reply;
    ASSERT_EQ(link::UnescapeSerialFrame(std::span<const uint8_t>(buffer, static_cast<std::size_t>(n)), reply),
              link::Phy1LoadResult::kOk);
    EXPECT_EQ(reply.Src_addr(), 0xF100);
    EXPECT_EQ(reply.Seq_Num(), 0x22);
}

// A random delay is added to the fixed one: 3 ms plus 10 to 20 ms gives the expected 13 to 23 ms.
TEST(SimControllerTest, RandomDelaysKeepToTheirRateAndRange) {
    SimController controller;
    controller.SetReplyDelay(std::chrono::milliseconds(3));
    controller.SetRandomDelays(0.25, std::chrono::milliseconds(10), std::chrono::milliseconds(20));
    int delayed = 0;
    for (int i = 0; i < 2000; ++i) {
        const auto delay = controller.NextReplyDelay();
        // A result of exactly 3 ms means that no random part was added. The two cases cannot be
        // confused, because the smallest random part is 10 ms.
        if (delay == std::chrono::milliseconds(3)) continue;
        ++delayed;
        EXPECT_GE(delay, std::chrono::milliseconds(13));
        EXPECT_LE(delay, std::chrono::milliseconds(23));
    }
    EXPECT_NEAR(delayed / 2000.0, 0.25, 0.05);
}

TEST(SimControllerTest, VersionCountAndMultiFunctionChain) {
    SimConfig config;
    config.sendDevices[0].ports[1] = {3, 2};
    SimController controller(config);
    // The version record of the first device, and the card count of port 1 from its all-cards address.
    auto version = Load(controller.Handle(Request(0xF000, 0x82, {}, 0x21, 0)).at(0));
    EXPECT_EQ(version.DataLen(), 12);
    // The controller type is a 16-bit value with its low byte first, at bytes 3 and 4 of the reply
    // data.
    EXPECT_EQ(version.Data()[3] | (version.Data()[4] << 8), kSimSendCardType);
    const auto count = Load(controller.Handle(Request(0x1FFE, 0x10, {0, 0, 0, 0}, 0x22, 0xFF)).at(0));
    // The 3 and the 2 are the receiving and multi-function card counts configured for port 1.
    EXPECT_EQ(Bytes(count.Data().begin(), count.Data().end()), (Bytes{0, 3, 0, 2}));
    EXPECT_TRUE(controller.Handle(Request(0x2FFE, 0x10, {0, 0, 0, 0}, 0x23, 0xFF)).empty())
        << "an empty port";
    // A memory write to the first multi-function card travels the chain and the last answers; a read
    // reaches the first alone.
    const auto write =
        Load(controller.Handle(Request(0x5000, 0x60, {0, 0, 0, 0, 1, 0, 0, 0, 0x42}, 0x24, 3)).at(0));
    EXPECT_EQ(write.Src_addr(), 0x5001);
    // The reply comes from the last card, 0x5001, though the write was addressed to 0x5000; this
    // checks that the data arrived there as well.
    EXPECT_EQ(controller.MultiFunctionCard(0, 1, 1)->memory.Read(0, 1), Bytes{0x42});
    const auto read = Load(controller.Handle(Request(0x5000, 0x61, {0, 0, 0, 0, 1, 0, 0, 0}, 0x25, 3)).at(0));
    EXPECT_EQ(read.Src_addr(), 0x5000);
    // A card that ignores a command does not answer it.
    controller.MultiFunctionCard(0, 1, 0)->muted.insert(0x61);
    // The second card does not step in for the muted first one, so the read gets no reply at all.
    EXPECT_TRUE(controller.Handle(Request(0x5000, 0x61, {0, 0, 0, 0, 1, 0, 0, 0}, 0x26, 3)).empty());
}

TEST(SimControllerTest, CardsRunHighRefreshFirmwareOfABrandWithADriverChipsImage) {
    SimConfig config;
    config.sendDevices[0].ports[0] = {2, 0};
    SimController controller(config);
    InstallFactoryImages(controller);
    RunHighRefreshFirmware(controller);
    SetReceivingCardBrand(controller, 0);
    // 514 is 0x0202, which shows up below as the bytes 0x02, 0x02 at the function offset of
    // kSimReceivingApp2. Locations run from 0 to 3, so the next call with 4 is refused.
    EXPECT_TRUE(InstallImage(controller, 2, 514));
    EXPECT_FALSE(InstallImage(controller, 4, 1)) << "the card has four application locations";

    // The version records after the status byte: the firmware location in the low bits of the first
    // byte, the high-refresh flag in bit 1 of the first firmware-version byte.
    const auto device = Load(controller.Handle(Request(0xF000, 0x82, {}, 0x21, 0)).at(0));
    EXPECT_EQ(device.Data()[1] & 0x07, 0) << "brand 0";
    for (const uint16_t address : {0x0000, 0x0001}) {
        const auto card = Load(controller.Handle(Request(address, 0x82, {}, 0x22)).at(0));
        EXPECT_EQ(card.Data()[1] & 0x07, 0) << "runs location 0";
        EXPECT_EQ((card.Data()[6] >> 1) & 1, 1) << "high-refresh firmware";
    }
    // The flash is read directly because the version replies describe the running firmware, not
    // the image added beside it.
    const SimCard& card = *controller.ReceivingCard(0, 0, 1);
    EXPECT_EQ(card.flash.Read(kSimReceivingApp2 + kSimImageFunctionOffset, 4), (Bytes{0, 0, 0x02, 0x02}));
    EXPECT_EQ(card.flash.Read(kSimReceivingApp1 + kSimImageFunctionOffset, 4), (Bytes{0, 0, 1, 0}))
        << "the factory images stay";
}

}  // namespace
}  // namespace kav::sim
