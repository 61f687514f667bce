/*
 * Opens and closes the serial port of a link and runs a request-reply exchange over it.
 * SerialExchange needs a port that OpenSerialLink has opened: it packs and escapes the request,
 * writes it in units through WriteAll, and gives ReadAndJudgeReply a reader built on
 * ReadSerialReply. The helpers report device errors by throwing, and SerialExchange turns those
 * into a result code. Waiting goes through the passed clock, so a test can control the time.
 */
#include "config/link/transport/serial_transport.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "config/link/frame/serial_framing.h"
#include "config/link/transport/reply_judge.h"
#include "config/link/transport/serial_device.h"

namespace kav::link {
namespace {

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Writes all bytes, waiting on the clock while the device's output buffer is full, at most timeoutMs.
void WriteAll(const UniqueFd& fd, std::span<const uint8_t> bytes, uint32_t timeoutMs, win::Clock& clock) {
    const auto deadline = clock.Steady() + std::chrono::milliseconds(timeoutMs);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        // EAGAIN, EWOULDBLOCK, EINTR and a write of 0 bytes go on to the deadline check and are
        // tried again; other errors end the write at once.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "serial write");
        }
        // Checked after a write attempt, so a timeoutMs of 0 still gets one try.
        if (clock.Steady() >= deadline)
            throw std::system_error(ETIMEDOUT, std::generic_category(), "serial write");
        clock.SleepFor(std::chrono::milliseconds(1));
    }
}

}  // namespace

bool OpenSerialLink(TSerialPort& port, const std::filesystem::path& sysfsRoot,
                    const std::filesystem::path& devRoot) {
    const std::string name = Trim(port.szComPort);
    if (name.empty()) return false;
    const auto listed = ListComPorts(sysfsRoot, devRoot);
    // The trimmed name must equal a listed path exactly. A refused name returns before Close, so a
    // port that is already open stays open.
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) return false;
    // Closed before the new open, because the name may be that of the device already held.
    port.ComPort.Close();
    port.ComPort = OpenSerialDevice(name, port.nComBaud);
    // Covers a failed open as well, since an empty handle does not count as connected.
    if (!SerialDeviceConnected(port.ComPort)) {
        port.ComPort.Close();
        return false;
    }
    return true;
}

bool CloseSerialLink(TSerialPort& port, win::Clock& clock) {
    if (port.ComPort) {
        port.ComPort.Close();
        clock.SleepFor(std::chrono::milliseconds(kSerialCloseWaitMs));
    }
    return true;
}

std::vector<uint8_t> ReadSerialReply(const UniqueFd& port, uint32_t timeoutMs, uint32_t pollMs,
                                     bool interruptible, const ExchangeContext& ctx) {
    // Kept across the rounds, so a frame that arrives in pieces over several polls is still put
    // together.
    FrameAssembler assembler;
    std::vector<uint8_t> chunk;
    // A time-out of 800 ms at 5 ms gives 160 rounds. The division rounds down, so a time-out
    // shorter than pollMs gives no round and reads nothing; a pollMs of 0 is caught before it
    // divides.
    const uint32_t rounds = pollMs == 0 ? 0 : timeoutMs / pollMs;
    for (uint32_t round = 0; round < rounds; ++round) {
        if (interruptible && ctx.InterruptRaised()) return {};
        chunk.clear();
        if (!ReadSerialAvailable(port, chunk))
            throw std::system_error(errno, std::generic_category(), "serial read");
        if (assembler.Feed(chunk)) {
            // Feed also returns true when the buffer overflowed, and the caller then sees the same
            // empty result as for a time-out.
            if (assembler.Overflowed()) return {};
            const auto frame = assembler.Frame();
            return {frame.begin(), frame.end()};
        }
        ctx.clock.SleepFor(std::chrono::milliseconds(pollMs));
    }
    return {};
}

cfg::TSendResult SerialExchange(TCommunication& link, TPhy1Packet& packet, std::span<const uint8_t> data,
                                TPhy1Packet& reply, uint16_t expectedSrc, bool checkSrc, uint8_t& status,
                                bool interruptible, bool staleRetry, const ExchangeContext& ctx) {
    if (interruptible && ctx.InterruptRaised()) return cfg::seSendError;
    TSerialPort& port =
        (link.Tx_Mode == cfg::QIV_Mode || ctx.qivConsoleActive) ? link.tagQIVPort : link.tagSerialPort;
    if (!SerialDeviceConnected(port.ComPort)) return cfg::seNoneSerialProt;
    try {
        if (PackPhy1Frame(packet, data) == 0) return cfg::seSendError;
        LogRequestToConsole(ctx, packet);
        const auto wire = EscapeSerialFrame(packet.Frame());
        if (ctx.qivTrafficLog) ctx.qivTrafficLog(wire, true);
        // A unit of 0 means the whole frame in one write, and also keeps the loop's step above
        // zero. With a unit of 8, a wire frame of 20 bytes goes out as 8, 8 and 4.
        const std::size_t unit = port.nSendUnit == 0 ? wire.size() : port.nSendUnit;
        for (std::size_t offset = 0; offset < wire.size(); offset += unit) {
            if (interruptible && ctx.InterruptRaised()) return cfg::seSendError;
            // The pause falls between units, not before the first or after the last.
            if (offset > 0 && port.nUnitSleepValue != 0) {
                ctx.clock.SleepFor(std::chrono::milliseconds(port.nUnitSleepValue));
            }
            const std::size_t n = std::min(unit, wire.size() - offset);
            // The time-out applies to one unit, so a frame in three units may take up to three
            // times as long.
            WriteAll(port.ComPort, std::span(wire).subspan(offset, n), link.nReadWaitTimeOut, ctx.clock);
        }
        // A call of this reader starts a new collection with its own assembler and the full read
        // time-out.
        const ReplyReader read = [&](TPhy1Packet& into) {
            const auto bytes =
                ReadSerialReply(port.ComPort, link.nReadWaitTimeOut, kSerialPollMs, interruptible, ctx);
            if (ctx.qivTrafficLog && !bytes.empty()) ctx.qivTrafficLog(bytes, false);
            return UnescapeSerialFrame(bytes, into);
        };
        const auto result = ReadAndJudgeReply(read, packet, reply, expectedSrc, checkSrc, staleRetry,
                                              link.nReadWaitTimeOut, ctx.clock, status);
        LogReplyToConsole(ctx, reply);
        return result;
    } catch (const std::exception&) {
        // Write time-outs and read errors from the helpers end here, so a lost device reaches the
        // caller as a result code.
        return cfg::seOpenCommError;
    }
}

}  // namespace kav::link
