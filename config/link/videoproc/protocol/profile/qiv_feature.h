#pragma once
// Firmware-function conditions of the catalog ("FunCode_..."): a code with bit 7 set makes a feature
// depend on one bit of the function byte a device reports when it is identified.
#include <cstdint>

namespace kav::vp {

// The bit of a function code that makes it a condition, and the bits that name the function bit.
inline constexpr uint16_t kQIVFunCodeConditional = 0x80;
inline constexpr uint16_t kQIVFunCodeBitMask = 0x07;

// True when the code sets no condition (bit 7 clear) or the function bit it names is set.
constexpr bool QIVFunctionConditionMet(uint16_t funCode, uint8_t firmwareFunction) {
    if ((funCode & kQIVFunCodeConditional) == 0) return true;
    return ((firmwareFunction >> (funCode & kQIVFunCodeBitMask)) & 1u) != 0;
}

// A feature with switch `enabled` and condition `funCode` is available on this device.
constexpr bool QIVFeatureAvailable(bool enabled, uint16_t funCode, uint8_t firmwareFunction) {
    return enabled && QIVFunctionConditionMet(funCode, firmwareFunction);
}

// The stricter rule of the LED-width condition: a code without bit 7 grants nothing.
constexpr bool QIVStrictConditionMet(uint16_t funCode, uint8_t firmwareFunction) {
    return (funCode & kQIVFunCodeConditional) != 0 && QIVFunctionConditionMet(funCode, firmwareFunction);
}

}  // namespace kav::vp
