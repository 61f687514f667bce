#pragma once
// The video-processor firmware package (".qiv"): a header naming the device model and a table of the
// images of every programmable part of that model. Parsing copies each part's image out of the bytes;
// nothing here opens a file.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/win/clock.h"

namespace kav::vp {

// Package file types.
enum QIVPackageFileType : uint8_t {
    kPackageFixedSlots = 1,    // nine slots at fixed places
    kPackageTypedEntries = 2,  // `filenum` entries, each naming its part kind
};

// Header layouts.
enum QIVPackageLayout : uint8_t {
    kPackageLayout10 = 0x10,
    kPackageLayout11 = 0x11,
    kPackageLayout12 = 0x12,
};

// The slots of a fixed-slot package.
enum QIVPackageSlot : uint8_t {
    kSlotMcu = 0,
    kSlotTxc1 = 1,
    kSlotDsp = 2,
    kSlotLcd = 3,
    kSlotVga = 4,
    kSlotDvi = 5,
    kSlotHdmi = 6,
    kSlotFpga1 = 7,
    kSlotFpga2 = 8,
};
inline constexpr std::size_t kPackageSlotCount = 9;

// The part kinds of a typed-entry package (`QIV_BinType`).
enum QIVBinKind : uint8_t {
    kBinMcu = 0,
    kBinLcd = 1,
    kBinDsp1 = 2,
    kBinDsp2 = 3,
    kBinFpga1 = 4,
    kBinFpga2 = 5,
    kBinFpga3 = 6,
    kBinTxc1 = 7,
    kBinTxc2 = 8,
};

// Shortest byte count that can hold the common header; shorter input is refused untouched.
inline constexpr std::size_t kPackageHeaderSize = 0x31;

// A parsed package. Texts are 8-bit text, one character for each stored byte.
struct tag_QIVfileinfo {
    uint8_t Filetype = 0;
    uint8_t FileVersion = 0;
    std::string Firmwaredatetime;
    std::string FirmwareVersion;
    bool Release = false;
    uint16_t QIV_Type = 0;
    uint16_t filenum = 0;
    std::vector<std::vector<uint8_t>> QIV_data;
    std::vector<uint32_t> QIV_f_Len;
    std::vector<uint32_t> QIV_f_offset;
    std::vector<bool> QIV_valid;  // fixed slots only
    std::vector<std::string> QIV_Version;
    std::vector<std::string> QIV_Date;
    std::vector<uint8_t> QIV_Software;
    std::vector<uint8_t> QIV_Function;
    std::vector<uint8_t> QIV_Hardware;
    std::vector<uint32_t> QIV_FlashAddr;  // typed entries only; 0 = the catalog's address
    std::vector<uint16_t> QIV_Section;    // typed entries only; 0 = computed from the length
    std::vector<uint8_t> QIV_BinType;     // typed entries only

    bool operator==(const tag_QIVfileinfo&) const = default;
};

// True when the bytes are a package of one of the four known forms (fixed slots under layouts 0x10,
// 0x11 and 0x12, typed entries under layout 0x10). Input shorter than the header leaves `info` as it
// was; otherwise `info` is reset first, and an unknown form keeps only `Filetype` and `FileVersion`.
// A typed-entry package whose entry table runs past the end of the bytes is refused the same way.
// Version texts of the newer layouts carry the century of `clock`'s current year.
bool ParseQIVFirmwarePackage(std::span<const uint8_t> bytes, tag_QIVfileinfo& info,
                             const win::Clock& clock = win::SystemClock());

}  // namespace kav::vp
