#pragma once
// A serial device on termios: raw 8N1 without flow control, non-blocking reads.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/model/linksettings/link_handles.h"

namespace kav::link {

// The rate a configured baud rate opens at: 9600, 57600 and 230400 as they are, every other value
// 115200.
uint32_t EffectiveBaud(uint32_t configured);

// Opens the device at the effective rate of `baud`; an invalid handle when it cannot be opened or
// configured.
UniqueFd OpenSerialDevice(const std::string& path, uint32_t baud);

// True while the handle refers to a configured terminal device.
bool SerialDeviceConnected(const UniqueFd& fd);

// Appends what the device has now (up to `max` bytes) to `out`; false on a read error.
bool ReadSerialAvailable(const UniqueFd& fd, std::vector<uint8_t>& out, std::size_t max = 4096);

}  // namespace kav::link
