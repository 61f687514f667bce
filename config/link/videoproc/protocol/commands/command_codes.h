#pragma once
// Command bytes of the video-processor frames and the sub-commands of the parameter command.
#include <cstdint>

namespace kav::vp {

// The frame's command byte.
enum class QIVCommand : std::uint8_t {
    kMemoryWrite = 0x60,
    kFlashErase = 0x70,
    kFlashWrite = 0x71,
    kFlashRead = 0x72,
    kIdentify = 0x82,
    kRestart = 0x84,
    kEdidWrite = 0x86,
    kClock = 0x87,
    kScheduleWrite = 0x88,
    kScheduleRead = 0x89,
    kControl = 0xA0,
    kStatusQuery = 0xA1,
    kBarCode = 0xA2,
    kNetwork = 0xA4,
    kParameter = 0xB0,
    kExtended = 0xB1,
};

// Data byte 0 of a parameter command (kParameter).
enum class QIVSubCommand : std::uint8_t {
    kWriteParameter = 0x31,  // one (index, value) or, with flag bits 6 and 7, a list of triples
    kReadCrop = 0x33,
    kReadRange = 0x36,
    kEdidBlock = 0x39,
    kLedScreenBlock = 0x50,
    kWindowBlock = 0x51,
    kCropBlock = 0x52,
    kUserModeQuery = 0x56,
    kWriteList = 0x57,  // the triple list of generations 1 and 2
};

// Sizes of a flash erase: one, eight or sixteen 4096-byte sectors.
enum class QIVEraseKind : std::uint32_t {
    kOneSector = 1,
    kEightSectors = 2,
    kSixteenSectors = 4,
};

inline constexpr std::uint32_t kQIVFlashSectorSize = 4096;
// Status query item 9: the device state bits (bit 0 ready, bit 3 change finished).
inline constexpr std::uint8_t kQIVStatusItemState = 9;
inline constexpr unsigned kQIVStatusBitReady = 0;
inline constexpr unsigned kQIVStatusBitFinished = 3;

constexpr std::uint8_t ToByte(QIVCommand c) {
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t ToByte(QIVSubCommand c) {
    return static_cast<std::uint8_t>(c);
}

}  // namespace kav::vp
