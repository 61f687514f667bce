#pragma once
// The output geometry of a sending card: the resolution block, the "TxcArea" block with the pixel
// increments and the four port rectangles, the frame byte, each optionally twice (the second copy 256
// bytes higher), and the output-control register. The byte builders are pure; the writers send them
// to the device the packet addresses.
#include <array>
#include <cstdint>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/model/common/records.h"
#include "config/model/screen/tx.h"

namespace kav::link {

inline constexpr uint32_t kResolutionAddress = 56;
inline constexpr uint32_t kTxcAreaAddress = 4;
inline constexpr uint32_t kFrameByteAddress = 81;
inline constexpr uint32_t kSecondCopyOffset = 256;
inline constexpr uint32_t kAreaWriteSettleMs = 500;
inline constexpr uint16_t kOldFirmwareMaxHeight = 1024;

std::array<uint8_t, 8> ResolutionBytes(const cfg::TTxc& txc);
std::array<uint8_t, 50> TxcAreaBytes(const cfg::TTxc& txc);
// Bit 0 `flag0`, bit 1 `flag1`, bit 3 when an old-firmware port limit applies to the device.
uint8_t OutputControlValue(bool flag1, bool flag0, bool oldVersionPortLimit, uint8_t versionSub);

// "OldVersionPortLimit" of a controller type in the library's catalog (0 when absent or unknown).
bool OldVersionPortLimit(uint16_t controlType);

// Refused before anything is written when old firmware cannot output the card's height.
bool WriteSendCardArea(TCommandCall& call, uint16_t expectedSrc, const cfg::tag_TxcInfo& info, bool both,
                       uint8_t frameByte, const cfg::TTxc& txc);
bool WriteSendCardOutputControl(TCommandCall& call, uint16_t expectedSrc, const cfg::tag_TxcInfo& info,
                                bool flag1, bool flag0);

}  // namespace kav::link
