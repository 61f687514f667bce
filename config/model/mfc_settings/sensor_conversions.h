#pragma once
// Conversions between the multi-function-card settings record, the monitor window's list positions
// and the values the card reports.
#include <cstdint>

#include "config/model/common/enums.h"

namespace kav::cfg {

// Temperature sensor kind: position 0 is kind 1, any other kind 2.
constexpr uint8_t TempTypeFromIndex(uint8_t index) {
    return index == 0 ? 1 : 2;
}
constexpr uint8_t TempTypeToIndex(uint8_t type) {
    return type == 1 ? 0 : 1;
}

// The humidity sensor is always kind 2, shown at position 0.
constexpr uint8_t HumTypeFromIndex(uint8_t /*index*/) {
    return 2;
}
constexpr uint8_t HumTypeToIndex(uint8_t /*type*/) {
    return 0;
}

// Temperature unit: 1 Celsius (position 0), 2 Fahrenheit (position 1).
constexpr uint8_t TempUnitFromIndex(uint8_t index) {
    return index == 1 ? 2 : 1;
}
constexpr uint8_t TempUnitToIndex(uint8_t unit) {
    return unit == 1 ? 0 : 1;
}

// Output switched on smoke alarm: the list offers "none" and "power".
constexpr TMfcIO_Type AlarmPowerFromIndex(uint8_t index) {
    return index >= 1 && index <= 3 ? static_cast<TMfcIO_Type>(index) : MfcIO_None;
}
constexpr uint8_t AlarmPowerToIndex(TMfcIO_Type type) {
    return type == MfcIO_Power ? 1 : 0;
}

// Role of a relay output.
constexpr TMfcIO_Type MfcIOTypeFromIndex(uint8_t index) {
    return index == 0 || index == 2 || index == 3 ? static_cast<TMfcIO_Type>(index) : MfcIO_Power;
}
constexpr uint8_t MfcIOTypeToIndex(TMfcIO_Type type) {
    return type == MfcIO_Power || type == MfcIO_Fan || type == MfcIO_AirConditioner
               ? static_cast<uint8_t>(type)
               : 0;
}

// Values reported by the card.
constexpr uint8_t TempTypeFromDevice(uint8_t value) {
    return value == 1 ? 1 : 2;
}
constexpr uint8_t HumTypeFromDevice(uint8_t /*value*/) {
    return 2;
}
constexpr bool BriSensorFromDevice(uint8_t /*value*/) {
    return true;
}

constexpr double CelsiusToFahrenheit(double celsius) {
    return celsius * 1.8 + 32;
}
constexpr double FahrenheitToCelsius(double fahrenheit) {
    return (fahrenheit - 32) / 1.8;
}

}  // namespace kav::cfg
