#pragma once
// The records the device search reads from the controllers, as pure decoders over bytes: the version
// record (reply of command 0x82), the clock block of sending devices with an on-board controller and
// the 128-byte information block of a sending device.
#include <cstdint>
#include <optional>
#include <span>

#include "config/model/common/records.h"

namespace kav::link {

inline constexpr uint8_t kCmdReadVersion = 0x82;
inline constexpr uint8_t kCmdCountCards = 0x10;

// The reply data of a version read holds the status byte and data bytes 1..11 at least; data byte 17
// (the MCU version) only in the longer record.
inline constexpr std::size_t kVersionReplyMinimum = 12;
inline constexpr std::size_t kVersionReplyWithMcu = 18;

inline constexpr uint32_t kClockBlockAddress = 0x800;
inline constexpr uint16_t kClockBlockSize = 64;
inline constexpr uint32_t kInfoBlockAddress = 0;
inline constexpr uint16_t kInfoBlockSize = 128;

// Fills the version fields from the reply data (status byte first); `Address` is the request's
// destination plus 1. False, and nothing changed, when the reply is too short to hold the record.
bool DecodeVersionReply(std::span<const uint8_t> data, uint16_t destination, cfg::tag_ReadVersion& version);

// The controller clock of a clock block: year, month, day, hour, minute and second each written as
// two decimal digits in one byte (0x19 is 19); nothing when a byte holds no two decimal digits or the
// date or time does not exist.
std::optional<cfg::TDateTime> DecodeClockBlockTime(std::span<const uint8_t> block);

// Sets MCU_Version ("1.2.3.4" from bytes 25 and 24), RouteSeq, Link_Frm_Config and, when the clock is
// valid, cur_DateTime from a 64-byte clock block. False when the block is not 64 bytes.
bool ApplyClockBlock(std::span<const uint8_t> block, cfg::tag_ReadVersion& version);

// Fills the port records (StartAddr, CardExists and the counts from the card flags) of `info`, whose
// ary_tagPortCardInfo already holds the device's ports, and the video input. False when the block is
// not 128 bytes.
bool DecodeSendDeviceInfo(std::span<const uint8_t> block, uint16_t txcOrd, cfg::tag_TxcInfo& info);

}  // namespace kav::link
