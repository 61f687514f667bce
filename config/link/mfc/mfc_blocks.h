#pragma once
// The memory blocks of a multi-function card as pure encoders and decoders: the configuration block,
// the brightness table, the factory default block, the sensor record decoded from the card's status
// area, and the control writes that switch its relays and power outputs.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "config/model/common/records.h"

namespace kav::link {

inline constexpr uint32_t kMfcConfigAddress = 0;
inline constexpr uint32_t kMfcBrightAddress = 0x1000000;
inline constexpr uint32_t kMfcStatusAddress = 0x2000000;
inline constexpr std::size_t kMfcConfigBlockSize = 177;
inline constexpr std::size_t kMfcBrightBlockSize = 67;
inline constexpr std::size_t kMfcDefaultBlockSize = 1024;
inline constexpr std::size_t kMfcStatusAreaSize = 80;
inline constexpr int kMfcOutputs = 8;
inline constexpr int kMfcBrightLevels = 16;

// The relay masks (bit n-1 for output n) of the outputs enabled with a function.
uint8_t MfcOutputMask(const cfg::tag_MfcConfig& settings, cfg::TMfcIO_Type function);

std::vector<uint8_t> BuildMfcConfigBlock(const cfg::tag_MfcConfig& settings);
// The brightness table from the settings' sixteen sensor values.
std::vector<uint8_t> BuildMfcBrightBlock(const cfg::tag_MfcConfig& settings);
// The brightness table from a comma-separated list of sixteen sensor values (0xFFFF for each missing
// one) and the automatic flag.
std::vector<uint8_t> BuildMfcBrightBlock(bool automatic, std::string_view levels);
std::vector<uint8_t> BuildMfcDefaultBlock();

// The readings a card's status area holds.
struct TMfcSensorData {
    uint8_t InnerTempType = 2;
    bool InnerTempOnline = false;
    double InnerTemp = 0;
    uint8_t OuterTempType = 2;
    bool OuterTempOnline = false;
    double OuterTemp = 0;
    uint8_t InnerHumType = 2;
    bool InnerHumOnline = false;
    double InnerHum = 0;
    uint8_t OuterHumType = 2;
    bool OuterHumOnline = false;
    double OuterHum = 0;
    bool BrightPresent = true;
    bool BrightOnline = false;
    uint32_t BrightReading = 0;
    uint8_t BrightLevel = 0;  // the device's level x 16 - 1, low byte
    bool SmokeOnline = false;
    bool SmokeNormal = true;
    uint8_t RelayState = 0;
    uint8_t RelayState2 = 0;
    bool operator==(const TMfcSensorData&) const = default;
};

// A temperature value of the device: 0.1 degree units of type 2 or 1/16 degree units of type 1, the
// sign in bit 15; rounded to one decimal.
double DecodeMfcTemperature(uint16_t value, uint8_t type);
// Decodes an 80-byte status area; false when it is not 80 bytes.
bool DecodeMfcStatusArea(std::span<const uint8_t> area, TMfcSensorData& data);

// One control write of register 2 (outputs 1-4) or 3 (outputs 5-8) and the pause after it.
struct TMfcRegisterWrite {
    uint8_t reg = 0;
    uint8_t mask = 0;
    uint8_t value = 0;
    uint32_t pauseAfterMs = 0;
    bool operator==(const TMfcRegisterWrite&) const = default;
};
inline constexpr uint8_t kMfcRelayFlag = 1;
inline constexpr uint32_t kMfcRelayPauseMs = 1000;

// The writes that set the outputs chosen by `ioEnabled` to the states of `ioStatus` (bit n-1 each).
std::vector<TMfcRegisterWrite> PlanMfcRelayWrites(uint8_t ioEnabled, uint8_t ioStatus);
// The writes that switch the power outputs on (each pulsed) or off.
std::vector<TMfcRegisterWrite> PlanMfcPowerWrites(const cfg::tag_MfcConfig& settings, bool on);

}  // namespace kav::link
