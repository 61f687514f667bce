#pragma once
// Firmware files: the ".FCG" single image and the ".ACG" aggregate (a 64-byte header, little-endian),
// and the ".MFCG" package of several images with their flash locations and MD5 digests. Readers only:
// pure functions over bytes that never throw.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/model/common/records.h"

namespace kav::cfg {

inline constexpr std::size_t kFcgHeaderSize = 64;
inline constexpr std::size_t kAcgTableEnd = 192;
inline constexpr uint8_t kFcgHeaderVersion = 0x10;
inline constexpr uint8_t kFileTypeSingle = 1;
inline constexpr uint8_t kFileTypeAggregate = 2;
inline constexpr uint8_t kSubFileApplication = 1;
inline constexpr uint8_t kSubFileMcu = 3;

using TMd5 = std::array<uint8_t, 16>;
TMd5 FirmwareMD5(std::span<const uint8_t> data);
// 32 upper-case hexadecimal digits.
std::string FirmwareMD5Text(std::span<const uint8_t> data);

// What the image header says.
struct TFcgHeader {
    uint8_t fileType = 0;
    uint8_t fileVersion = 0;
    uint16_t controllerType = 0;
    uint8_t controllerClass = 0;
    uint8_t byte21 = 0, byte22 = 0;
    uint32_t version = 0;
    std::string versionText;  // "V" and 8 upper-case hexadecimal digits, most significant first
    uint8_t location = 0;
    uint8_t byte28 = 0, byte29 = 0, byte30 = 0;
    uint16_t functionCode = 0;  // bytes 29-30
    uint32_t dataLength = 0;
    uint32_t dataSum = 0;
    std::string createTime;
    bool highRefresh = false;  // bit 1 of byte 23
    bool unknownType = false;  // another file type or a newer header: "upgrade the software"
};

// False for a file shorter than its header (an aggregate: than its table), a wrong data sum when
// `check`, and (with unknownType set) any file type but 1 and 2 or header version but 0x10.
bool ReadFcgHeader(std::span<const uint8_t> data, bool check, TFcgHeader& header);

// The display-mode code of a version text: its last three digits as a decimal number (0 normal,
// 1 high refresh); -1 when they are not digits.
int FirmwareModeCode(const std::string& versionText);

// An aggregate image: type 2, version 0x10, at least 192 bytes; each application sub-file must carry
// a good data sum and the aggregate's location, controller type and class.
bool ParseAcgImage(std::span<const uint8_t> data, tag_AcgInfo& info);

// A ".MFCG" package, read whole before anything is used: the entry count must match the entries
// present exactly (no entry cut short, no bytes left over), every digest must match its data, and
// the first image must be a single image with header version 0x10 (its data sum checked when
// `check`). On success appends one record per entry and fills `header` from the first image; on
// failure `list` is left unchanged.
bool ParseFcgPackage(std::span<const uint8_t> data, bool check, std::vector<tag_FcgInfo>& list,
                     TFcgHeader& header);

}  // namespace kav::cfg
