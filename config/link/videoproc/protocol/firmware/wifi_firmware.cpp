/*
 * Reads a WiFi-module file front to back and stops at the first check that fails, each with its
 * own code. The order matters: size, type, header XOR, then the length, which must be proved to
 * fit before the image and the closing sum are reached through it.
 */
#include "config/link/videoproc/protocol/firmware/wifi_firmware.h"

#include "config/link/videoproc/protocol/firmware/byte_fields.h"
#include "config/model/common/numbers.h"
#include "config/model/common/text_convert.h"

namespace kav::vp {

RelParseResult ParseQIVWifiFirmware(std::span<const uint8_t> bytes, tag_RELfileinfo& info) {
    if (bytes.size() < kRelMinimumSize) return RelParseResult::kTooShort;
    // Starts from an empty record, so an early return leaves nothing behind from a previous file.
    info = tag_RELfileinfo{};
    info.Filetype = bytes[0];
    info.FileVersion = bytes[1];
    if (info.Filetype != kRelFileType || info.FileVersion != kRelFileVersion)
        return RelParseResult::kWrongType;

    info.ProductType = bytes[2];
    info.ChipType = bytes[3];
    info.Reserved0 = bytes[4];
    info.Reserved1 = bytes[5];
    info.Reserved2 = bytes[6];
    info.Reserved3 = bytes[7];
    info.ControllerType = FileLe16(bytes, 8);
    info.FirmwareVersion = cfg::BytesToAnsi(bytes.subspan(10), 8);
    info.Firmwaredatetime = cfg::BytesToAnsi(bytes.subspan(18), 19);
    info.EncryptSeed = bytes[37];
    info.HeaderCheckSum = bytes[38];
    uint8_t x = 0;
    // Byte 38 holds the result and is therefore left out.
    for (std::size_t i = 0; i <= 37; ++i)
        x ^= bytes[i];
    if (x != info.HeaderCheckSum) return RelParseResult::kHeaderCheckSum;

    info.Bin_f_Len = FileLe32(bytes, 39);
    // 64-bit, so that a length near 2^32 counts as too long rather than wrapping.
    if (uint64_t{info.Bin_f_Len} + kRelHeaderSize + 4 > bytes.size()) return RelParseResult::kTruncated;

    const auto image = bytes.subspan(kRelHeaderSize, info.Bin_f_Len);
    // Copied before the closing sum is compared, so after kCheckSum the record already holds the
    // image bytes; callers must go by the result code.
    info.Bin_data.assign(image.begin(), image.end());
    info.REL_CheckSum = FileLe32(bytes, kRelHeaderSize + info.Bin_f_Len);
    // The sum runs over header and image but not over its own four bytes: for an image of 100 it
    // adds bytes 0 to 142 and is stored at 143.
    if (cfg::SumBytes(bytes.first(kRelHeaderSize + info.Bin_f_Len)) != info.REL_CheckSum) {
        return RelParseResult::kCheckSum;
    }
    info.REL_f_Len = static_cast<uint32_t>(bytes.size());
    info.REL_data.assign(bytes.begin(), bytes.end());
    return RelParseResult::kAccepted;
}

}  // namespace kav::vp
