#pragma once
// The WiFi-module firmware file (".REL"): a 43-byte header with its own XOR check, the module image and
// a closing sum over everything before it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kav::vp {

inline constexpr uint8_t kRelFileType = 4;
inline constexpr uint8_t kRelFileVersion = 0x10;
inline constexpr std::size_t kRelMinimumSize = 48;
inline constexpr std::size_t kRelHeaderSize = 43;

struct tag_RELfileinfo {
    uint8_t Filetype = 0;
    uint8_t FileVersion = 0;
    uint8_t ProductType = 0;
    uint8_t ChipType = 0;
    uint8_t Reserved0 = 0;
    uint8_t Reserved1 = 0;
    uint8_t Reserved2 = 0;
    uint8_t Reserved3 = 0;
    uint16_t ControllerType = 0;  // the module type
    std::string Firmwaredatetime;
    std::string FirmwareVersion;
    uint8_t EncryptSeed = 0;
    uint8_t HeaderCheckSum = 0;
    std::vector<uint8_t> REL_data;  // the whole file, once accepted
    uint32_t REL_f_Len = 0;
    std::vector<uint8_t> Bin_data;  // the module image
    uint32_t Bin_f_Len = 0;
    uint32_t REL_CheckSum = 0;

    bool operator==(const tag_RELfileinfo&) const = default;
};

// Result codes of ParseQIVWifiFirmware.
enum class RelParseResult : uint16_t {
    kAccepted = 0,
    kTooShort = 1,        // under 48 bytes
    kWrongType = 2,       // file type not 4 or version not 0x10
    kHeaderCheckSum = 3,  // XOR of bytes 0 to 37 differs from byte 38
    kTruncated = 4,       // shorter than header, image and sum
    kCheckSum = 5,        // sum over header and image differs from the stored one
};

// Reads and checks a WiFi-module firmware file. On a failure after the size check the record keeps
// what was read up to the failing step.
RelParseResult ParseQIVWifiFirmware(std::span<const uint8_t> bytes, tag_RELfileinfo& info);

}  // namespace kav::vp
