#pragma once
// Building blocks of identity, configuration, clock and schedule: the bar code (0xA2), part versions,
// the extended command (0xB1), the EDID write (0x86), the device clock (0x87) and the schedule
// write and read.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "config/link/videoproc/protocol/commands/param_triples.h"
#include "config/link/videoproc/protocol/commands/reply_data.h"
#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/model/qiv/qiv_records.h"
#include "config/model/qiv/qiv_task.h"

namespace kav::vp {

// The 16-character bar code; selector 31 asks with 0x1F, 0, 0. Failure clears the text.
bool ReadQIVBarCode(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t selector,
                    std::string& text);
// The version of one firmware part by `command`: date, software and hardware versions; the short
// form sets Firmware_Version "V" + yymmdd and no function byte, the dated form the long text.
bool ReadQIVPartVersion(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t command,
                        cfg::tag_QIVVersion& version);
bool ReadQIVPartVersionDated(TQIVCall& call, std::uint16_t addr, const std::string& prefix,
                             std::uint8_t command, cfg::tag_QIVVersion& version);
// Command 0xB1: error 0 and the answer's payload, or the error code (1 refused, 2 word, 3 byte).
bool ExchangeQIVExtended(TQIVCall& call, std::uint16_t addr, const std::string& prefix,
                         QIVExtendedError& error, QIVBytes& bytes, std::span<const std::uint8_t> data,
                         std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                         std::uint16_t word);
// Command 0x86: b0, b1, w1, w2, w3, 0, 0; pause 50 ms; status 0.
bool WriteQIVCommand86(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t b0,
                       std::uint8_t b1, std::uint16_t w1, std::uint16_t w2, std::uint16_t w3);
// Command 0x87 with the PC's local date and time in packed BCD.
bool SetQIVClock(TQIVCall& call, std::uint16_t addr, const std::string& prefix);
// The task list with its directory, by the given command (the tasks use 0x88).
bool WriteQIVSchedule(TQIVCall& call, std::uint16_t addr, const std::string& prefix,
                      const cfg::TQIV_TaskList& list, std::uint8_t command);
// The schedule by the given command (the tasks use 0x89).
bool ReadQIVSchedule(TQIVCall& call, std::uint16_t addr, const std::string& prefix, cfg::tag_QIVSchedule& out,
                     std::uint8_t command);

// The local date and time of a wall-clock time.
QIVDateTime LocalDateTime(std::chrono::system_clock::time_point t);

}  // namespace kav::vp
