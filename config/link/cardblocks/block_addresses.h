#pragma once
// Where the receiving card keeps its parameter blocks: addresses in its parameter memory (command
// 0x60) and the limits of the blocks that have one.
#include <cstddef>
#include <cstdint>

namespace kav::link {

// Module parameters (block 0).
inline constexpr uint32_t kAddrIdentityPiece = 0;     // 17 bytes
inline constexpr uint32_t kAddrChMux = 17;            // 24 bytes, Ch0..Ch23
inline constexpr uint32_t kAddrConfOptionPiece = 41;  // Conf_Num, option byte
inline constexpr uint32_t kAddrChMux24 = 43;          // 8 bytes, Ch24..Ch31
inline constexpr uint32_t kAddrDoors1 = 52;           // door header and doors 1-4
inline constexpr uint32_t kAddrDoors2 = 82;           // doors 5-8

// Display parameters.
inline constexpr uint32_t kAddrDpara0 = 14;
inline constexpr uint32_t kAddrSpara = 66;
inline constexpr uint32_t kAddrDpara1 = 90;
inline constexpr uint32_t kAddrSparaWordC = 95;
inline constexpr uint32_t kAddrDpara2 = 96;
inline constexpr uint32_t kAddrRSTableLen = 105;
inline constexpr uint32_t kAddrDpara3 = 107;
inline constexpr uint32_t kAddrDpara4 = 108;
inline constexpr uint32_t kAddrHighRefresh0 = 124;
inline constexpr uint32_t kAddrBright = 128;
inline constexpr uint32_t kAddrNoSignal = 130;
inline constexpr uint32_t kAddrDataOffsets = 191;
inline constexpr uint32_t kAddrPwm = 960;
inline constexpr uint32_t kAddrHighRefresh1 = 967;

// Tables.
inline constexpr uint32_t kAddrGammaR = 0x01000000;
inline constexpr uint32_t kAddrGammaG = 0x02000000;
inline constexpr uint32_t kAddrGammaB = 0x03000000;
inline constexpr uint32_t kAddrSTable = 0x04000000;
inline constexpr uint32_t kAddrETable = 0x05000000;
inline constexpr uint32_t kAddrRSTable = 0x06000000;
inline constexpr uint32_t kAddrRowOrder = 0x06800000;

// Silan driver-chip data.
inline constexpr uint32_t kAddrSilanPm = 0x07000000;
inline constexpr uint32_t kAddrSilanDm0 = 0x07100000;
inline constexpr uint32_t kAddrSilanDm1 = 0x07200000;
inline constexpr uint32_t kAddrSilanDm2 = 0x07300000;
inline constexpr std::size_t kSilanPmLimit = 2048;
inline constexpr std::size_t kSilanDm01Limit = 2048;
inline constexpr std::size_t kSilanDm2Limit = 4096;

// The register block of a chip without PWM registers.
inline constexpr std::size_t kEmptyPwmBlockLength = 21;
// Tables padded on request, and the empty-position bitmap.
inline constexpr std::size_t kPaddedTableLength = 1024;
inline constexpr std::size_t kETableLength = 1024;
inline constexpr std::size_t kMaxETableEntries = 8192;

}  // namespace kav::link
