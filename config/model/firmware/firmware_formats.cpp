/*
 * Decodes firmware images and packages from byte spans into records, checking sizes before the
 * fields are read. The header reader is the common base: the aggregate parser runs it on each
 * application sub-file it can cut out, and the package parser on the first image. Sums and digests
 * are compared with the data before a result is accepted. The functions keep no state, so
 * everything passes through arguments and return values.
 */
#include "config/model/firmware/firmware_formats.h"

#include <algorithm>
#include <cstdio>

#include "common/md5/md5.h"

namespace kav::cfg {
namespace {

// Does no bounds check, like Le32; callers make sure beforehand that all the bytes exist.
uint16_t Le16(std::span<const uint8_t> d, std::size_t at) {
    return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}
uint32_t Le32(std::span<const uint8_t> d, std::size_t at) {
    // The top byte is widened to unsigned first, since 0x80 or more shifted by 24 does not fit an
    // int. The bytes 78 56 34 12 give 0x12345678.
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

}  // namespace

TMd5 FirmwareMD5(std::span<const uint8_t> data) {
    return common::Md5Of(std::as_bytes(data));
}

std::string FirmwareMD5Text(std::span<const uint8_t> data) {
    std::string text;
    char buf[3];
    for (uint8_t b : FirmwareMD5(data)) {
        // The width of two keeps leading zeros, so 0x0A becomes "0A" and the text has a fixed
        // length; buf holds two digits and the terminator.
        std::snprintf(buf, sizeof buf, "%02X", b);
        text += buf;
    }
    return text;
}

// The fields are filled before the data sum is checked, so after a false result h may hold values
// that must not be relied on. The 64 bytes required up front cover the last field read, which ends
// at byte 57.
bool ReadFcgHeader(std::span<const uint8_t> data, bool check, TFcgHeader& h) {
    if (data.size() < kFcgHeaderSize) return false;
    h.unknownType = false;
    h.fileType = data[16];
    h.fileVersion = data[17];
    const bool known = (h.fileType == kFileTypeSingle || h.fileType == kFileTypeAggregate) &&
                       h.fileVersion == kFcgHeaderVersion;
    if (!known) {
        h.unknownType = true;
        return false;
    }
    if (h.fileType == kFileTypeAggregate && data.size() < kAcgTableEnd) return false;
    h.controllerType = Le16(data, 18);
    h.controllerClass = data[20];
    h.byte21 = data[21];
    h.byte22 = data[22];
    h.version = Le32(data, 23);
    char text[16];
    // Bytes are printed from 26 down to 23 because the number is little-endian: a version of
    // 0x12345678 reads "V12345678".
    std::snprintf(text, sizeof text, "V%02X%02X%02X%02X", data[26], data[25], data[24], data[23]);
    h.versionText = text;
    h.highRefresh = (data[23] & 0x02) != 0;
    h.location = data[27];
    h.byte28 = data[28];
    h.byte29 = data[29];
    h.byte30 = data[30];
    h.functionCode = Le16(data, 29);
    h.dataLength = Le32(data, 31);
    h.dataSum = Le32(data, 35);
    h.createTime.assign(reinterpret_cast<const char*>(data.data() + 39), 19);
    if (check) {
        uint32_t sum = 0;
        // Capped at the real size, so a dataLength beyond the file cannot take the loop past the
        // buffer. Bytes after the stated length are not summed, and the sum wraps at 32 bits.
        const std::size_t end =
            std::min<std::size_t>(data.size(), kFcgHeaderSize + std::size_t{h.dataLength});
        for (std::size_t i = kFcgHeaderSize; i < end; ++i)
            sum += data[i];
        if (sum != h.dataSum) return false;
    }
    return true;
}

int FirmwareModeCode(const std::string& versionText) {
    if (versionText.size() < 9) return -1;
    int code = 0;
    // Positions 6 to 8 follow the "V" and five digits: "V12340001" gives 1. The text is
    // hexadecimal, so a letter there is possible and yields -1.
    for (std::size_t i = 6; i < 9; ++i) {
        const char c = versionText[i];
        if (c < '0' || c > '9') return -1;
        code = code * 10 + (c - '0');
    }
    return code;
}

bool ParseAcgImage(std::span<const uint8_t> data, tag_AcgInfo& info) {
    if (data.size() < kAcgTableEnd || data[16] != kFileTypeAggregate || data[17] != kFcgHeaderVersion)
        return false;
    // Old contents are dropped only after the basic checks. A later failure can leave info partly
    // filled, so it counts only when the result is true.
    info = tag_AcgInfo{};
    info.Acg_Filetype = data[16];
    info.Acg_FileVersion = data[17];
    info.Acg_controllertype = Le16(data, 18);
    info.Acg_controllerclass = data[20];
    info.Acg_FirmwareLocation = data[27];
    info.Acg_FunctionCode = Le16(data, 29);
    // Eight entries of 16 bytes follow the 64-byte header and end at 192, which is kAcgTableEnd; a
    // first byte other than 1 marks an entry to skip.
    for (std::size_t e = 0; e < 8; ++e) {
        const std::size_t at = kFcgHeaderSize + 16 * e;
        if (data[at] != 1) continue;
        const uint8_t type = data[at + 1];
        const uint32_t length = Le32(data, at + 4);
        const uint64_t offset = Le32(data, at + 8);
        TAnsiCharArray file;
        // Offsets count from the end of the table: offset 0 with length 100 means bytes 192 to
        // 291. The 64-bit offset keeps the sum from wrapping.
        if (offset + kAcgTableEnd + length <= data.size()) {
            const auto first = data.begin() + static_cast<std::ptrdiff_t>(offset + kAcgTableEnd);
            file.assign(first, first + length);
            if (type == kSubFileApplication) {
                TFcgHeader sub;
                if (!ReadFcgHeader(file, true, sub)) return false;
                if (sub.location != info.Acg_FirmwareLocation ||
                    sub.controllerType != info.Acg_controllertype ||
                    sub.controllerClass != info.Acg_controllerclass)
                    return false;
            }
        }
        // The four lists grow together, also when the data lies outside the file and stays empty,
        // so one index means the same sub-file in each.
        info.Acg_f_type.push_back(type);
        info.Acg_f_Len.push_back(length);
        info.Acg_f_Destination.push_back(Le32(data, at + 12));
        info.Acg_f_data.push_back(std::move(file));
        ++info.Acg_f_Count;
    }
    return true;
}

bool ParseFcgPackage(std::span<const uint8_t> data, bool check, std::vector<tag_FcgInfo>& list,
                     TFcgHeader& header) {
    if (data.empty() || data[0] == 0) return false;
    const std::size_t count = data[0];
    std::vector<tag_FcgInfo> read;
    std::size_t pos = 1;
    for (std::size_t e = 0; e < count; ++e) {
        // Each entry starts with 21 bytes: location (1), length (4) and digest (16). Since pos
        // never exceeds the size, subtracting cannot wrap, whereas adding a large length to pos
        // might.
        if (data.size() - pos < 21) return false;
        tag_FcgInfo info;
        info.Fcg_Location = data[pos];
        info.Fcg_Length = Le32(data, pos + 1);
        TMd5 digest{};
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(pos + 5), 16, digest.begin());
        pos += 21;
        if (data.size() - pos < info.Fcg_Length) return false;
        const auto image = data.subspan(pos, info.Fcg_Length);
        if (FirmwareMD5(image) != digest) return false;
        info.Fcg_Data.assign(image.begin(), image.end());
        pos += info.Fcg_Length;
        if (e == 0) {
            TFcgHeader first;
            if (!ReadFcgHeader(info.Fcg_Data, check, first) || first.fileType != kFileTypeSingle ||
                first.fileVersion != kFcgHeaderVersion) {
                header.unknownType = first.unknownType;
                return false;
            }
            // Set before the later entries are checked, so header can be filled even though the
            // result is false; list is not touched until everything has passed.
            header = first;
        }
        read.push_back(std::move(info));
    }
    // One entry with a 100-byte image needs exactly 1 + 21 + 100 = 122 bytes.
    if (pos != data.size()) return false;  // bytes that no entry accounts for
    for (auto& info : read)
        list.push_back(std::move(info));
    return true;
}

}  // namespace kav::cfg
