#pragma once
// Building blocks of the device's flash and memory: erase (0x70), write (0x71), read (0x72), memory
// write (0x60), the loops over ranges and chunks, the EDID and user-mode settings kept in flash, and
// the firmware image of a sending card built into the device.
#include <cstdint>
#include <span>
#include <string>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/param_triples.h"
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

bool EraseQIVFlash(TQIVCall& call, std::uint16_t addr, std::uint32_t flashAddress, QIVEraseKind kind,
                   bool tolerate);
// True after a good exchange; the bytes only when the reply holds length + 1 bytes.
bool ReadQIVFlash(TQIVCall& call, std::uint16_t addr, std::uint32_t flashAddress, std::uint32_t length,
                  bool tolerate, QIVBytes& bytes);
// Chunks of at most `chunk` bytes from memAddress; stops at the first failure.
bool WriteQIVMemory(TQIVCall& call, std::uint16_t addr, std::uint32_t memAddress,
                    std::span<const std::uint8_t> data, std::uint32_t chunk, bool tolerate);
// The one-byte 0xAA mark; the mark with the data length; a block of bytes (pause 50 ms). Each shows
// prefix + ", please wait ..." and on failure prefix + " failed!".
bool WriteQIVFlashMark(TQIVCall& call, std::uint16_t addr, std::uint32_t flashAddress,
                       const std::string& prefix);
bool WriteQIVFlashMarkLength(TQIVCall& call, std::uint16_t addr, std::uint32_t flashAddress,
                             std::uint32_t dataLength, const std::string& prefix);
bool WriteQIVFlashData(TQIVCall& call, std::uint16_t addr, std::uint32_t flashAddress,
                       std::span<const std::uint8_t> bytes, const std::string& prefix);

// Erases sectorCount sectors from flashAddress in the largest aligned steps, with progress.
bool EraseQIVFlashRange(TQIVCall& call, std::uint16_t addr, const std::string& prefix,
                        std::uint32_t flashAddress, std::uint32_t sectorCount, bool showPercent);
// Erases eraseSectors sectors at eraseAddress (text prefix2), then writes the data in chunks at
// writeAddress (text prefix) with the reply wait readWaitMs (doubled on WiFi).
bool WriteQIVFlash(TQIVCall& call, std::uint16_t addr, bool tolerate, std::uint16_t readWaitMs,
                   bool showPercent, std::uint32_t eraseSectors, std::span<const std::uint8_t> data,
                   std::uint32_t eraseAddress, std::uint32_t writeAddress, std::uint32_t chunk,
                   const std::string& prefix, const std::string& prefix2);
// WriteQIVFlash erasing and writing at the same address with the link's present reply wait.
bool WriteQIVFlashArea(TQIVCall& call, std::uint16_t addr, bool showPercent, std::uint32_t eraseSectors,
                       std::span<const std::uint8_t> data, std::uint32_t flashAddress, std::uint32_t chunk,
                       const std::string& prefix, const std::string& prefix2);
bool WriteQIVFlashByte(TQIVCall& call, std::uint16_t addr, std::uint32_t eraseSectors,
                       std::uint32_t flashAddress, std::uint8_t byte, std::uint32_t chunk,
                       const std::string& prefix, const std::string& prefix2);
// Reads `length` bytes in chunks; each chunk must arrive whole.
bool ReadQIVFlashRange(TQIVCall& call, std::uint16_t addr, QIVBytes& bytes, std::uint32_t length,
                       std::uint32_t flashAddress, bool showPercent, std::uint32_t chunk);

// The EDID settings kept in flash: `words` words at flashAddress whose first is the 0xAA 0xAA mark.
bool QueryQIVEdidFlash(TQIVCall& call, cfg::tag_QIVEDIDParas& out, std::uint16_t words,
                       std::uint32_t flashAddress, std::uint16_t addr);
// A user mode kept in flash (generation 0): length bytes at flashAddress; mode number modePlusOne - 1.
bool ReadQIVUserModeFlash(TQIVCall& call, const std::string& prefix, std::uint16_t addr,
                          std::uint32_t flashAddress, std::uint32_t length, std::uint8_t modePlusOne,
                          cfg::tag_UserParameters& out);

// Where a sending card built into the device keeps its images: the parameter sector that names the
// image to start, and the four image areas (the card's catalog entry may give other values).
struct QIVTxcFlashLayout {
    std::uint32_t chunk = 512;
    std::uint32_t paramAddress = 0x7F000;
    std::uint32_t paramSectors = 1;
    std::uint32_t appAddress[4] = {0x80000, 0x100000, 0x140000, 0xC0000};
    std::uint32_t appSectors[4] = {64, 64, 64, 64};
};
// Writes the image into area appIndex (an unknown index: 0x80000, 64 sectors), reads it back to verify, and
// names it in the parameter sector. Any failure shows prefix + " failed!" unless a message is out.
bool WriteQIVTxcFirmware(TQIVCall& call, std::uint16_t addr, std::span<const std::uint8_t> image,
                         std::uint32_t appIndex, const QIVTxcFlashLayout& layout, const std::string& prefix,
                         const std::string& prefix2);

}  // namespace kav::vp
