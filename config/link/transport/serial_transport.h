#pragma once
// The serial link to a sending card or a video processor: open and close a port with the settings of
// a TSerialPort, and run one request-reply exchange with the serial framing.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "config/link/frame/phy1_packet.h"
#include "config/link/transport/exchange_context.h"
#include "config/link/transport/serial_ports.h"
#include "config/model/common/send_result.h"
#include "config/model/linksettings/link_settings.h"

namespace kav::link {

inline constexpr uint32_t kSerialPollMs = 5;
inline constexpr uint32_t kSerialCloseWaitMs = 400;

// Opens the port named by szComPort when it is one of the listed ports; false otherwise or when it
// cannot be opened and configured. An open port is closed first.
bool OpenSerialLink(TSerialPort& port, const std::filesystem::path& sysfsRoot = kSysClassTty,
                    const std::filesystem::path& devRoot = kDevRoot);

// Closes the port when one is open and lets the device settle for 400 ms; true.
bool CloseSerialLink(TSerialPort& port, win::Clock& clock);

// Collects one framed reply in up to timeoutMs / pollMs rounds; empty when none ended in time, when
// interrupted (interruptible) or when it overflowed the assembly buffer. Throws std::system_error on a
// read error.
std::vector<uint8_t> ReadSerialReply(const UniqueFd& port, uint32_t timeoutMs, uint32_t pollMs,
                                     bool interruptible, const ExchangeContext& ctx);

// One exchange on the sending card's port, or on the video processor's port in QIV_Mode or while the
// video-processor console is shown. Returns the judged result; Status is the reply's first data byte.
cfg::TSendResult SerialExchange(TCommunication& link, TPhy1Packet& packet, std::span<const uint8_t> data,
                                TPhy1Packet& reply, uint16_t expectedSrc, bool checkSrc, uint8_t& status,
                                bool interruptible, bool staleRetry, const ExchangeContext& ctx);

}  // namespace kav::link
