#pragma once
// Building blocks of device control and status: the control command (0xA0), the status query (0xA1)
// and the waits built on it, and the restart (0x84).
#include <cstdint>
#include <string>

#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"

namespace kav::vp {

// Command 0xA0 with the four bytes; no pause; status 0.
bool SendQIVControl(TQIVCall& call, std::uint16_t addr, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                    std::uint8_t b3, bool abortable, bool tolerate);
// Command 0xA1 asking item `query`; value := reply byte 1 when the reply holds two bytes, else 0.
bool QueryQIVStatus(TQIVCall& call, std::uint16_t addr, std::uint8_t query, std::uint16_t& value,
                    std::uint32_t pauseMs, bool tolerate, std::uint16_t retries);
// Asks device `device`'s state up to `count` times, `pauseMs` apart, until bit `bit` is set, showing
// prefix + ", please wait ..." and advancing `steps` by `count` in all. Never set: false; for the
// ready bit 0 also seqivBusyErr and "The %s is busy, please try again later!".
bool WaitQIVStatusBit(TQIVCall& call, const std::string& prefix, std::uint8_t device, unsigned bit,
                      std::uint32_t pauseMs, std::int32_t count, TQIVSteps& steps);
// Control frame b0, b1, b2, kind to device `device` (stale reply tolerated, no text). Refused with
// kind 2 or 4: seqivBusyErr and the busy text.
bool SendQIVControlChecked(TQIVCall& call, std::uint8_t device, std::uint8_t b0, std::uint8_t b1,
                           std::uint8_t b2, std::uint8_t kind);
// Restarts the device (command 0x84) and counts down waitMs in seconds with "prefix, please wait(Ns)...".
bool RestartQIV(TQIVCall& call, std::uint16_t addr, std::uint32_t waitMs, const std::string& prefix);
// As RestartQIV, with the data byte, to the frame's present destination.
bool RestartQIVWith(TQIVCall& call, std::uint8_t code, std::uint32_t waitMs, const std::string& prefix);

}  // namespace kav::vp
