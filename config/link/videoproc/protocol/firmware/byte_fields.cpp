/*
 * Builds the decimal and hexadecimal texts for firmware versions and dates; HexVersionText puts
 * the highest byte first, so 0A 1B 2C 3D gives "V3D2C1B0A".
 */
#include "config/link/videoproc/protocol/firmware/byte_fields.h"

namespace kav::vp {

std::string Dec2(uint8_t value) {
    std::string text = std::to_string(value);
    return value <= 9 ? "0" + text : text;
}

std::string Hex2(uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::string HexVersionText(std::span<const uint8_t> bytes, std::size_t at) {
    return "V" + Hex2(bytes[at + 3]) + Hex2(bytes[at + 2]) + Hex2(bytes[at + 1]) + Hex2(bytes[at]);
}

}  // namespace kav::vp
