#pragma once
// The multi-function card's last sensor readings, filled by the card's monitor and read by the
// sensor exports. State 1: the reading is valid; 2: the link failed or no card answered; 3: the card
// is offline; 0: nothing was read yet.
#include <array>
#include <cstdint>

namespace kav::api {

struct SensorReading {
    double value = 0.0;  // degrees Celsius or percent
    std::uint8_t state = 0;
};

struct SensorReadings {
    std::array<SensorReading, 2> temperature{};
    std::array<SensorReading, 2> humidity{};
};

}  // namespace kav::api
