#pragma once
// The commands every controller understands, their registers and the codes of the parameter blocks.
#include <cstdint>

namespace kav::link {

inline constexpr uint8_t kCmdControlWrite = 0xA0;
inline constexpr uint8_t kCmdStatusRead = 0xA1;
inline constexpr uint8_t kCmdMemoryWrite = 0x60;
inline constexpr uint8_t kCmdMemoryRead = 0x61;
inline constexpr uint8_t kCmdFlashErase = 0x70;
inline constexpr uint8_t kCmdFlashWrite = 0x71;
inline constexpr uint8_t kCmdFlashRead = 0x72;
inline constexpr uint8_t kCmdBlockReload = 0x80;
inline constexpr uint8_t kCmdBlockSave = 0x81;
inline constexpr uint8_t kCmdRestart = 0x84;

// Controller classes as the frame's class byte names them.
inline constexpr uint8_t kClassSendCard = 0;
inline constexpr uint8_t kClassReceivingCard = 1;
inline constexpr uint8_t kClassMultiFunction = 3;
inline constexpr uint8_t kClassVideoProcessor = 8;
inline constexpr uint8_t kClassAny = 0xFF;

// Largest data part of one memory or flash exchange.
inline constexpr uint32_t kPieceSize = 512;
inline constexpr uint32_t kFlashSectorSize = 4096;

// Flash erase size codes.
inline constexpr uint8_t kErase4K = 1;
inline constexpr uint8_t kErase32K = 2;
inline constexpr uint8_t kErase64K = 4;

// Control registers of the sending device.
inline constexpr uint8_t kRouteRegister = 0;
inline constexpr uint8_t kRouteBitMask = 0x08;
inline constexpr uint8_t kRegister0Bit4Mask = 0x10;
inline constexpr uint8_t kControlBitsRegister = 1;
inline constexpr uint8_t kRouteSelectMask = 0xF0;
inline constexpr uint8_t kRegister3 = 3;
inline constexpr uint32_t kSelectRouteWaitMs = 200;

// Parameter block codes of the block reload and save commands.
enum TBlockCode : uint8_t {
    Block_MPARA = 0,
    Block_SPARA = 1,
    Block_DPARA = 2,
    Block_GAM_R = 3,
    Block_GAM_G = 4,
    Block_GAM_B = 5,
    Block_STable = 6,
    Block_ETable = 7,
    Block_RSTable = 8,
    Block_USER = 9,
    Block_RowOrder = 10,
    Block_All = 0x80,
};

}  // namespace kav::link
