#pragma once
// The smart-scan wizard's card writes: one group of module parameters written into the parameter
// memory of the card under trial and put to use at once. Nothing is saved. The byte pieces are pure.
#include <cstdint>
#include <memory>
#include <vector>

#include "config/link/commands/command_primitives.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/tx.h"

namespace kav::link {

inline constexpr uint32_t kSmartOeAddress = 3;
inline constexpr uint32_t kSmartDaAddress = 4;
inline constexpr uint32_t kSmartRgbMuxAddress = 16;

// One memory write of a step.
struct TSmartPiece {
    uint32_t address = 0;
    std::vector<uint8_t> bytes;
    bool operator==(const TSmartPiece&) const = default;
};

// Module height at 10, the card size at 76, the scan at 2, the module width's low byte at 8.
std::vector<TSmartPiece> ModuleSizePieces(const cfg::ScanJson& scan, uint16_t realWidth, uint16_t realHeight);
// The scan at 2, the module width's low byte at 8, the card width and rows per channel x 4 at 76.
std::vector<TSmartPiece> RowsPerChannelPieces(const cfg::ScanJson& scan, uint16_t realWidth);

// A configuration for the trial: the real one's mode and first sending card, and one screen made from
// the scan description with the chip's default display parameters for a card of `loadWidth`.
std::unique_ptr<cfg::TTx> MakeTrialConfiguration(const cfg::TTx& tx, const cfg::ScanJson& scan,
                                                 uint32_t loadWidth);

// One byte, then bit 0 of control register 1.
bool SmartScanWriteByte(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint8_t value);
bool SmartScanWriteRgbMux(TCommandCall& call, uint16_t expectedSrc, const cfg::ScanJson& scan);
bool SmartScanWriteModuleSize(TCommandCall& call, uint16_t expectedSrc, const cfg::TTx& tx, bool varLength,
                              uint16_t realHeight, uint16_t realWidth, const cfg::ScanJson& scan);
bool SmartScanWriteRowsPerChannel(TCommandCall& call, uint16_t expectedSrc, const cfg::TTx& tx,
                                  bool varLength, uint16_t realWidth, const cfg::ScanJson& scan);

}  // namespace kav::link
