#pragma once
// The header of a sending-card firmware image, as it travels in a sending-card slot of a package. The
// image is written to the card whole, header included; its data start at byte 64.
#include <cstdint>
#include <span>
#include <string>

namespace kav::vp {

inline constexpr std::size_t kTxcHeaderSize = 64;
inline constexpr std::size_t kTxcType2MinimumSize = 192;
inline constexpr uint8_t kTxcLayout10 = 0x10;

// What the firmware update task needs of the header.
struct TQIVTxcFirmwareCheck {
    uint8_t fileType = 0;
    uint8_t layout = 0;
    uint16_t controllerType = 0;  // compared with the type the card reports
    uint8_t byteA = 0;
    uint8_t byteB = 0;
    uint8_t byteC = 0;
    std::string versionText;  // "V" and the four version bytes, highest first, in hexadecimal
    uint8_t imageIndex = 0;   // the card's APP area the image is for
    uint8_t byteD = 0;
    uint8_t byteE = 0;
    uint8_t byteF = 0;
    uint32_t dataLength = 0;
    uint32_t checksum = 0;  // wrapping sum of the data bytes
    std::string text;       // 19 characters
    // The file type or layout is not one this program knows (as against a short or damaged image).
    bool unknownForm = false;
};

// The full header read.
struct TQIVTxcFirmwareInfo : TQIVTxcFirmwareCheck {
    bool versionFlag = false;  // bit 1 of the lowest version byte
    uint16_t wordEF = 0;       // byteE + 256 * byteF
};

// Reads the header of a sending-card image and, with `verifyChecksum`, checks the sum of its data.
// False for an image shorter than its header (`info` untouched), for an unknown file type or layout
// (`unknownForm` set), for a file type 2 image under 192 bytes and for a wrong data sum. Data that the
// length names beyond the end of the image are not summed.
bool ParseQIVTxcFirmware(std::span<const uint8_t> image, bool verifyChecksum, TQIVTxcFirmwareInfo& info);

// The same read for the firmware update task, which always checks the sum.
bool CheckQIVTxcFirmware(std::span<const uint8_t> image, bool verifyChecksum, TQIVTxcFirmwareCheck& info);

}  // namespace kav::vp
