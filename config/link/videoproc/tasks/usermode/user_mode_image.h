#pragma once
// The user modes of a generation-0 device as its flash keeps them: one 4096-byte sector per mode from
// the model's mode signal address, the 0xAA mark when the mode holds parameters, and the 244-byte
// save image (61 entries of four bytes) the PC writes into the device's memory before the update.
#include <array>
#include <cstddef>
#include <cstdint>

#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

inline constexpr std::uint32_t kQIVModeSectorSize = 4096;
inline constexpr std::size_t kQIVModeImageSize = 244;
inline constexpr std::uint8_t kQIVModeMark = 0xAA;
// Item of the status query (0xA1) that answers the mode status byte.
inline constexpr std::uint8_t kQIVStatusItemMode = 6;

// Where mode m's sector starts.
constexpr std::uint32_t QIVModeSectorAddress(std::uint32_t signal, std::uint8_t mode) {
    return signal + static_cast<std::uint32_t>(mode) * kQIVModeSectorSize;
}

using QIVModeImage = std::array<std::uint8_t, kQIVModeImageSize>;
// The save image of the console's parameters.
QIVModeImage BuildQIVModeSaveImage(const cfg::TQIV_para& para);

// The mode status byte: bit 6 busy loading, bit 7 a mode active, bits 0-3 the active mode.
struct QIVModeStatus {
    bool busy = false;
    bool active = false;
    std::uint8_t mode = 0;
};
constexpr QIVModeStatus DecodeQIVModeStatus(std::uint16_t value) {
    return {((value >> 6) & 1U) != 0, ((value >> 7) & 1U) != 0, static_cast<std::uint8_t>(value & 0x0F)};
}
// Loading mode m has ended with m active.
constexpr bool QIVModeLoaded(QIVModeStatus s, std::uint8_t mode) {
    return !s.busy && s.active && s.mode == mode;
}

}  // namespace kav::vp
