/*
 * Runs the serial link code against pseudo-terminals that are listed in a temporary sysfs and
 * device folder. The code under test opens the slave by its listed name, while the test reads
 * requests and writes answers on the master. Where a peer thread answers, a PeerClock holds the
 * exchange in its sleep until the bytes are in place; tests without an answer use a ManualClock
 * and can check the exact virtual time. Ports must be opened through the fixture before an
 * exchange can use them.
 */
#include "config/link/transport/serial_transport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "config/link/frame/serial_framing.h"
#include "config/link/transport/serial_device.h"
#include "config/link/transport/tests/peer_clock.h"
#include "testing/temp_program_folder.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// A pseudo-terminal standing in for a serial port: the exchange opens the slave through a fake sysfs
// and /dev, the peer talks on the master.
class PtyPort {
  public:
    // The slave can be opened only after grantpt and unlockpt, so these come before the open at
    // the end. The "device" folder under sys makes the port count as listed, and the link under
    // dev leads from the listed name to the real slave path.
    PtyPort(const fs::path& root, const std::string& name) {
        master_ = UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        EXPECT_TRUE(master_.valid());
        EXPECT_EQ(::grantpt(master_.get()), 0);
        EXPECT_EQ(::unlockpt(master_.get()), 0);
        slavePath_ = ::ptsname(master_.get());
        fs::create_directories(root / "sys" / name / "device");
        fs::create_directories(root / "dev");
        fs::create_symlink(slavePath_, root / "dev" / name);
        devicePath_ = (root / "dev" / name).string();
        // A second handle on the slave only to see when written bytes have reached its input.
        watch_ = UniqueFd(::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        // Holding this handle also keeps a slave end open after the code under test closes its
        // own; on Linux, reads on the master would otherwise fail with EIO.
        EXPECT_TRUE(watch_.valid());
    }

    const std::string& devicePath() const { return devicePath_; }
    int master() const { return master_.get(); }

    // Reads from the master until `count` bytes arrived (a peer-side wait, bounded).
    Bytes ReadRequest(std::size_t count) {
        // The limit of 5 seconds applies to each poll, not to the whole call. On a time-out or
        // read error the bytes so far are returned, so the result can be shorter than `count`; it
        // can also be longer, because a read takes whatever is there.
        Bytes got;
        while (got.size() < count) {
            pollfd p{master_.get(), POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) break;
            uint8_t buffer[4096];
            const ssize_t n = ::read(master_.get(), buffer, sizeof buffer);
            if (n <= 0) break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

    // Writes to the master and waits until the bytes can be read on the slave.
    void Answer(const Bytes& bytes) {
        ASSERT_EQ(::write(master_.get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // Only polls and never reads, so the bytes remain for the exchange. Input still unread
        // from an earlier answer would end this wait at once.
        pollfd p{watch_.get(), POLLIN, 0};
        ::poll(&p, 1, 5000);
    }

    // Returns what is buffered now without waiting for more. The master stays non-blocking
    // afterwards, and the read that finds nothing returns -1 and ends the loop.
    Bytes Drain() {
        Bytes got;
        uint8_t buffer[4096];
        ::fcntl(master_.get(), F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = ::read(master_.get(), buffer, sizeof buffer)) > 0;)
            got.insert(got.end(), buffer, buffer + n);
        return got;
    }

  private:
    UniqueFd master_;
    UniqueFd watch_;
    std::string slavePath_;
    std::string devicePath_;
};

// Sequence 0x37 and command 0x5A are what a reply must repeat to be accepted; the defaults of
// Reply() match them.
TPhy1Packet Request() {
    TPhy1Packet p;
    p.SetDst_addr(kSendDeviceAddress);
    p.SetSrc_addr(kPcAddress);
    p.SetController_Class(0);
    p.SetSeq_Num(0x37);
    p.SetCommand(0x5A);  // escaped on the wire
    return p;
}

const Bytes kRequestData = {0x01, 0xA5, 0x02};

// With its defaults this is the good answer to Request(), so a case changes just the field it is
// about. The first data byte is the status that the exchange hands back: data {0x03} gives status
// 0x03.
Bytes Reply(uint8_t seq = 0x37, uint16_t src = kSendDeviceAddress, uint8_t version = 0x10,
            uint8_t command = 0x5A, Bytes data = {0x00, 0x42, 0xA6}) {
    TPhy1Packet p;
    p.SetDst_addr(kPcAddress);
    p.SetSrc_addr(src);
    p.SetVersion(version);
    p.SetSeq_Num(seq);
    p.SetCommand(command);
    PackPhy1Frame(p, data);
    return EscapeSerialFrame(p.Frame());
}

Bytes Corrupt(Bytes wire) {
    // The bit is flipped after packing, so the check no longer fits the content. The position is
    // counted from the end and relies on the default reply data; other data could put an escaped
    // byte there.
    wire[wire.size() - 3] ^= 0x01;  // a data byte that needs no escaping
    return wire;
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The step is rounded up, so the last piece may be shorter: 10 bytes in 4 parts give 3, 3, 3 and
// 1. There can also be fewer pieces than asked for: 9 bytes in 4 parts give three pieces of 3.
// `parts` must not be zero.
std::vector<Bytes> Split(const Bytes& wire, std::size_t parts) {
    std::vector<Bytes> out;
    const std::size_t step = (wire.size() + parts - 1) / parts;
    for (std::size_t i = 0; i < wire.size(); i += step)
        out.emplace_back(wire.begin() + i, wire.begin() + std::min(wire.size(), i + step));
    return out;
}

class SerialTransportTest : public ::testing::Test {
  protected:
    // Both port settings name the same terminal, but each has to be opened on its own. Tests can
    // therefore tell which of the two an exchange picked by leaving one closed.
    SerialTransportTest() : pty_(dir_.path(), "ttyKAV0") {
        link_.tagSerialPort.szComPort = pty_.devicePath();
        link_.tagQIVPort.szComPort = pty_.devicePath();
    }

    bool Open(TSerialPort& port) { return OpenSerialLink(port, dir_ / "sys", dir_ / "dev"); }

    // Must stay declared before pty_, whose constructor builds its folders inside this directory.
    kav::testing::TempDir dir_;
    PtyPort pty_;
    TCommunication link_;
};

TEST_F(SerialTransportTest, ListsPortsFromSysfsSorted) {
    fs::create_directories(dir_ / "sys" / "ttyS10" / "device");
    fs::create_directories(dir_ / "sys" / "ttyS2" / "device");
    fs::create_directories(dir_ / "sys" / "ttyS3" / "device");
    kav::testing::WriteFileText(dir_ / "sys" / "ttyS3" / "type", "0\n");  // placeholder port
    fs::create_directories(dir_ / "sys" / "tty1");                        // a console, no device
    // The second argument only forms the names that are returned: ttyKAV0 is listed although its
    // node is not in the real /dev.
    const auto ports = ListComPorts(dir_ / "sys", "/dev");
    // The order is by text, not by number, so ttyS10 comes before ttyS2. The port of type 0 and
    // the console without a device folder are left out.
    EXPECT_EQ(ports, (std::vector<std::string>{"/dev/ttyKAV0", "/dev/ttyS10", "/dev/ttyS2"}));
    EXPECT_TRUE(ListComPorts(dir_ / "missing", "/dev").empty());
}

TEST_F(SerialTransportTest, OpensOnlyListedPorts) {
    EXPECT_TRUE(Open(link_.tagSerialPort));
    EXPECT_TRUE(SerialDeviceConnected(link_.tagSerialPort.ComPort));
    // Neither a path missing from sysfs nor a blank name may be opened.
    TSerialPort other;
    other.szComPort = (dir_ / "dev" / "ttyOTHER").string();
    EXPECT_FALSE(Open(other));
    other.szComPort = "  ";
    EXPECT_FALSE(Open(other));
    win::ManualClock clock;
    EXPECT_TRUE(CloseSerialLink(link_.tagSerialPort, clock));
    EXPECT_FALSE(link_.tagSerialPort.ComPort.valid());
    // Closing waits 400 ms, which pass in virtual time here.
    EXPECT_EQ(clock.slept(), std::chrono::milliseconds(400));
}

TEST(SerialDeviceTest, EffectiveBaudRates) {
    // Rates outside the accepted set, here 38400 and 0, fall back to 115200.
    const std::pair<uint32_t, uint32_t> cases[] = {{9600, 9600},     {57600, 57600},  {230400, 230400},
                                                   {115200, 115200}, {38400, 115200}, {0, 115200}};
    for (const auto& [configured, effective] : cases)
        EXPECT_EQ(EffectiveBaud(configured), effective) << configured;
}

// The status starts as 0xEE in the test, so an expected 0xEE means that the exchange must leave it
// untouched.
struct ExchangeCase {
    const char* name;
    std::vector<Bytes> pieces;  // what the peer answers, one write each
    cfg::TSendResult expected;
    uint8_t expectedStatus;
};

class SerialExchangeTest : public SerialTransportTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(SerialExchangeTest, OneExchangeWithPeer) {
    const auto& c = GetParam();
    ASSERT_TRUE(Open(link_.tagSerialPort));
    testing::PeerClock clock;
    ExchangeContext ctx{clock};
    TPhy1Packet packet = Request();
    TPhy1Packet expectedRequest = Request();
    PackPhy1Frame(expectedRequest, kRequestData);
    const Bytes expectedWire = EscapeSerialFrame(expectedRequest.Frame());

    Bytes received;
    std::thread peer([&] {
        received = pty_.ReadRequest(expectedWire.size());
        for (const auto& piece : c.pieces) {
            // Waits for a new sleep, one that no earlier release has already covered. Each piece
            // is thus read in its own poll and not merged with the next one.
            clock.WaitUntilSleeping();
            pty_.Answer(piece);
            clock.Release();
        }
        // With the pieces used up, the remaining sleeps pass at once, so a case that ends without
        // a valid reply does not wait for the safety limit.
        clock.Open();
    });
    TPhy1Packet reply;
    uint8_t status = 0xEE;
    // The last flag turns off the second read after a stale reply, so StaleSequence ends in a
    // sequence error.
    const auto result = SerialExchange(link_, packet, kRequestData, reply, kSendDeviceAddress, true, status,
                                       true, false, ctx);
    // The peer thread writes `received`, so it must have ended before the comparison below.
    peer.join();
    EXPECT_EQ(received, expectedWire);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(status, c.expectedStatus);
    if (c.expected == cfg::seOK && c.expectedStatus == 0) {
        EXPECT_EQ(Bytes(reply.Data().begin(), reply.Data().end()), (Bytes{0x00, 0x42, 0xA6}));
    }
}

// A frame that loads but fails a check still delivers its status, hence 0x00 in the sequence,
// source, version and command cases. Only the corrupt and the too short frame leave 0xEE.
INSTANTIATE_TEST_SUITE_P(
    Replies, SerialExchangeTest,
    ::testing::Values(
        ExchangeCase{"Clean", {Reply()}, cfg::seOK, 0x00},
        ExchangeCase{"GarbageBeforeLeadIn", {Concat({0x12, 0x34, 0x5B}, Reply())}, cfg::seOK, 0x00},
        ExchangeCase{"SplitInPieces", Split(Reply(), 4), cfg::seOK, 0x00},
        ExchangeCase{"GarbageAndSplit", Split(Concat({0x12, 0xA5, 0x77}, Reply()), 3), cfg::seOK, 0x00},
        ExchangeCase{"NonZeroStatus", {Reply(0x37, kSendDeviceAddress, 0x10, 0x5A, {0x03})}, cfg::seOK, 0x03},
        ExchangeCase{"StaleSequence", {Reply(0x36)}, cfg::seSequenceNumberError, 0x00},
        ExchangeCase{"OtherSource", {Reply(0x37, 0x1234)}, cfg::seSrcAddrError, 0x00},
        ExchangeCase{"OtherVersion", {Reply(0x37, kSendDeviceAddress, 0x11)}, cfg::seVersionError, 0x00},
        ExchangeCase{
            "OtherCommand", {Reply(0x37, kSendDeviceAddress, 0x10, 0x61)}, cfg::seCommandGroupError, 0x00},
        ExchangeCase{"CorruptCheckByte", {Corrupt(Reply())}, cfg::seAnswerError, 0xEE},
        ExchangeCase{
            "TooShort", {{0xA5, 0xA5, 0xA5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x5A}}, cfg::SeNoAnswer, 0xEE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialTransportTest, StaleReplyIsSkippedOnceWhenAsked) {
    ASSERT_TRUE(Open(link_.tagSerialPort));
    testing::PeerClock clock;
    ExchangeContext ctx{clock};
    TPhy1Packet packet = Request();
    std::thread peer([&] {
        pty_.ReadRequest(1);
        clock.WaitUntilSleeping();
        pty_.Answer(Reply(0x36, kSendDeviceAddress, 0x10, 0x5A, {0x09}));
        clock.Release();
        // Returns only after the first release has been used up, so the good reply cannot arrive
        // during the sleep that ends with the stale one.
        clock.WaitUntilSleeping();  // the wait before reading again
        pty_.Answer(Reply());
        clock.Open();
    });
    std::vector<std::string> consoleLines;
    ctx.rawConsoleLog = [&](const std::string& line) { consoleLines.push_back(line); };
    TPhy1Packet reply;
    uint8_t status = 0xEE;
    const auto result =
        SerialExchange(link_, packet, kRequestData, reply, kSendDeviceAddress, true, status, true, true, ctx);
    peer.join();
    EXPECT_EQ(result, cfg::seOK);
    // The stale reply carried 0x09, so a zero shows that its status was replaced.
    EXPECT_EQ(status, 0x00);
    EXPECT_EQ(reply.Seq_Num(), 0x37);
    // The reply that was taken is the one logged as received.
    const auto received = cfg::HexLogLines(reply.Frame(), reply.FrameLen(), false);
    // Only the tail is compared, because the log also holds lines from before the accepted reply,
    // such as the request. The size check keeps the iterator below from going before the start.
    ASSERT_GE(consoleLines.size(), received.size());
    EXPECT_EQ(std::vector<std::string>(consoleLines.end() - received.size(), consoleLines.end()), received);
}

TEST_F(SerialTransportTest, SilentPeerIsNoAnswerAfterReadWait) {
    ASSERT_TRUE(Open(link_.tagSerialPort));
    // Small units make the pauses between writes show up in the slept time.
    link_.tagSerialPort.nSendUnit = 4;
    link_.tagSerialPort.nUnitSleepValue = 3;
    win::ManualClock clock;
    std::vector<std::string> consoleLines;
    std::vector<std::pair<Bytes, bool>> traffic;
    ExchangeContext ctx{clock};
    ctx.rawConsoleLog = [&](const std::string& line) { consoleLines.push_back(line); };
    ctx.qivTrafficLog = [&](std::span<const uint8_t> bytes, bool sent) {
        traffic.emplace_back(Bytes(bytes.begin(), bytes.end()), sent);
    };
    TPhy1Packet packet = Request();
    TPhy1Packet reply;
    uint8_t status = 0xEE;
    EXPECT_EQ(SerialExchange(link_, packet, kRequestData, reply, kSendDeviceAddress, true, status, true,
                             false, ctx),
              cfg::SeNoAnswer);
    EXPECT_EQ(status, 0xEE);
    TPhy1Packet expected = Request();
    PackPhy1Frame(expected, kRequestData);
    const Bytes wire = EscapeSerialFrame(expected.Frame());
    // No peer thread is needed: the terminal buffers the request until it is drained here.
    EXPECT_EQ(pty_.Drain(), wire);
    // The consoles saw the request, and the raw-command console the missing answer.
    auto lines = cfg::HexLogLines(expected.Frame(), expected.FrameLen(), true);
    const auto noAnswer = cfg::TextLogLines("No Answer;", 0, false);
    lines.insert(lines.end(), noAnswer.begin(), noAnswer.end());
    EXPECT_EQ(consoleLines, lines);
    // The traffic log gets the escaped request as one entry although it was written in units of 4,
    // and no entry for the missing answer.
    ASSERT_EQ(traffic.size(), 1u);
    EXPECT_EQ(traffic[0].first, wire);
    EXPECT_TRUE(traffic[0].second);
    // Unit sleeps between the units, then 160 polls of 5 ms.
    const auto units = (wire.size() + 3) / 4;
    // There is no pause after the last unit. A wire of 21 bytes would make (21 + 3) / 4 = 6 units,
    // so 5 pauses of 3 ms plus 800 ms give 815 ms.
    EXPECT_EQ(clock.slept(), std::chrono::milliseconds(3 * (units - 1) + 800));
}

TEST_F(SerialTransportTest, ClosedPortAndInterruption) {
    win::ManualClock clock;
    std::atomic<bool> interrupt = false;
    // The context keeps a pointer to the flag, so setting it later affects the next exchange.
    ExchangeContext ctx{clock, &interrupt};
    TPhy1Packet packet = Request();
    TPhy1Packet reply;
    uint8_t status = 0;
    EXPECT_EQ(SerialExchange(link_, packet, kRequestData, reply, kSendDeviceAddress, true, status, true,
                             false, ctx),
              cfg::seNoneSerialProt);
    ASSERT_TRUE(Open(link_.tagSerialPort));
    interrupt = true;
    EXPECT_EQ(SerialExchange(link_, packet, kRequestData, reply, kSendDeviceAddress, true, status, true,
                             false, ctx),
              cfg::seSendError);
    // An interruption set beforehand stops the exchange before a single byte is written.
    EXPECT_TRUE(pty_.Drain().empty());
}

TEST_F(SerialTransportTest, VideoProcessorPortInQivModeAndConsole) {
    ASSERT_TRUE(Open(link_.tagSerialPort));  // the sending card's port is open, the video processor's not
    win::ManualClock clock;
    TPhy1Packet packet = Request();
    TPhy1Packet reply;
    uint8_t status = 0;
    // QIV mode selects tagQIVPort, which is still closed, so the open tagSerialPort must not be
    // used in its place.
    link_.Tx_Mode = cfg::QIV_Mode;
    ExchangeContext ctx{clock};
    EXPECT_EQ(SerialExchange(link_, packet, kRequestData, reply, kSendDeviceAddress, true, status, true,
                             false, ctx),
              cfg::seNoneSerialProt);
    link_.Tx_Mode = cfg::Sync_Mode;
    // The third member selects the closed port as well, even in Sync mode. The last call differs
    // only in this context and reaches the open port, where nobody answers.
    ExchangeContext console{clock, nullptr, true};
    EXPECT_EQ(SerialExchange(link_, packet, kRequestData, reply, kSendDeviceAddress, true, status, true,
                             false, console),
              cfg::seNoneSerialProt);
    EXPECT_EQ(SerialExchange(link_, packet, kRequestData, reply, kSendDeviceAddress, true, status, true,
                             false, ctx),
              cfg::SeNoAnswer);
}

TEST_F(SerialTransportTest, UsablePortsLeaveOutPortsThatCannotBeOpened) {
    fs::create_directories(dir_ / "sys" / "ttyGONE" / "device");  // listed, but no device node
    win::ManualClock clock;
    // A listed port must also open to be usable, which drops ttyGONE. The terminal stays because
    // nothing is echoed.
    EXPECT_EQ(ListUsableComPorts(false, "", clock, dir_ / "sys", dir_ / "dev"),
              std::vector<std::string>{pty_.devicePath()});
    // These four bytes are the probe that is written to the port.
    EXPECT_EQ(pty_.Drain(), (Bytes{0x01, 0x02, 0xFE, 0xFF}));
}

// The probe: a port that echoes is left out, and so is one that cannot be opened.
TEST_F(SerialTransportTest, ProbeLeavesOutEchoingAndMissingPorts) {
    PtyPort silent(dir_.path(), "ttyKAV1");
    const std::string missing = (dir_ / "dev" / "ttyGONE").string();
    testing::PeerClock echoClock;
    std::thread echo([&] {
        // Reads the four probe bytes and sends them back before opening the clock. The probe's
        // sleeps are held until then, so the echo is there when it looks for one.
        pty_.Answer(pty_.ReadRequest(4));
        echoClock.Open();
    });
    const auto first = ProbeComPorts({pty_.devicePath()}, false, "", echoClock);
    echo.join();
    // EchoList ends each name with a semicolon, also when there is only one.
    EXPECT_EQ(first.EchoList, pty_.devicePath() + ";");
    EXPECT_TRUE(first.FirstFree.empty());

    win::ManualClock clock;
    // The missing port goes to EchoList just like an echoing one. The silent port is first free
    // because it stands before the skipped one in the list.
    const auto second =
        ProbeComPorts({missing, silent.devicePath(), pty_.devicePath()}, true, pty_.devicePath(), clock);
    EXPECT_EQ(second.EchoList, missing + ";");
    EXPECT_EQ(second.FirstFree, silent.devicePath());
    EXPECT_EQ(silent.Drain(), (Bytes{0x01, 0x02, 0xFE, 0xFF}));

    // Skipping the first port makes it the first free one.
    const auto third = ProbeComPorts({pty_.devicePath(), missing}, true, pty_.devicePath(), clock);
    EXPECT_EQ(third.FirstFree, pty_.devicePath());
    EXPECT_EQ(third.EchoList, missing + ";");
}

}  // namespace
}  // namespace kav::link
