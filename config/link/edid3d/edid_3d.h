#pragma once
// The sending cards' EDID, 3D and input-resolution settings: the EDID written to (or erased from)
// every sending card's flash, the 3D registers, and the input resolution of one card.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"

namespace kav::cfg {
class TTxc;
}

namespace kav::link {

inline constexpr uint32_t kEdidRestartWaitMs = 10000;
inline constexpr uint32_t kResolutionModeAddress = 87;
inline constexpr uint32_t k3DMemoryAddress = 78;
inline constexpr uint8_t kEdidMark = 0xAA;

// The resolution-mode level a pixel clock (MHz) and input height need: 0 any card, 1-3 a card of that
// level or above.
int RequiredResolutionLevel(double pixelClockMhz, uint16_t height);
// The refusal text for a card below `level` (1-3).
std::string ResolutionRefusalText(int level);
// Bit 0 enabled, bit 1 signal 1, bits 4-7 (delay div 5) x 16 kept to 8 bits; the delay byte is
// delay div 80.
uint8_t ThreeDByte(bool enabled, uint8_t signal, uint16_t delayMs);
uint8_t ThreeDDelayByte(uint16_t delayMs);
// Width and height (16 bits little-endian each) and the low byte of the frame rate.
std::array<uint8_t, 5> ResolutionModeBytes(const cfg::TTxc& txc);
// The EDID record in flash: 0xAA and the EDID bytes.
std::vector<uint8_t> EdidFlashRecord(std::span<const uint8_t> edid);

// Per card; the caller addressed the card.
bool WriteTxcResolutionMode(TCommandCall& call, uint16_t expectedSrc, const cfg::TTxc& txc,
                            const std::string& text);
bool WriteEdid(TCommandCall& call, const TControllerLookup& catalog, uint16_t expectedSrc,
               const cfg::tag_TxcInfo& card, uint32_t restartWaitMs, const cfg::TTxc& txc,
               std::span<const uint8_t> edid, const std::string& text);
bool ResetEdid(TCommandCall& call, const TControllerLookup& catalog, uint16_t expectedSrc,
               uint32_t restartWaitMs, bool restartAllowed, uint16_t controllerType, const std::string& text);
bool Write3DSettings(TCommandCall& call, uint16_t expectedSrc, const cfg::TTxc& txc, const std::string& text);

// The requests, over every found sending card from the last to the first.
bool SendEdid(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
              const cfg::TTxc& txc, std::span<const uint8_t> edid);
bool SendResetEdid(TCommandCall& call, const TControllerLookup& catalog, const std::string& label);
bool Send3DSettings(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                    const cfg::TTxc& txc);

}  // namespace kav::link

namespace kav::link {
struct TWorkerJob;
// Worker runners: the card record comes as TFirmwareRequest::Txc and the EDID bytes as its SendChar.
bool RunEdidRequest(TWorkerJob& job, const TControllerLookup& catalog);
bool RunResetEdidRequest(TWorkerJob& job, const TControllerLookup& catalog);
bool Run3DRequest(TWorkerJob& job, const TControllerLookup& catalog);
}  // namespace kav::link
