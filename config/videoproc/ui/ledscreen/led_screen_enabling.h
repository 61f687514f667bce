#pragma once
// Which controls of the LED-screen page the user may operate, from the console's enabling, the
// splicing mode and equal or unequal splicing.
#include <array>
#include <cstdint>

namespace kav::vp {

struct TLedOutputEnabled {
    bool w = false, h = false, x = false, y = false;

    bool operator==(const TLedOutputEnabled&) const = default;
};

struct TLedScreenEnabled {
    bool send = false;  // both "Send" buttons
    bool frequency = false;
    bool mode = false;  // cbb_Splic_mode
    bool equal = false, unequal = false;
    bool ledW = false, ledH = false;
    std::array<TLedOutputEnabled, 4> out{};

    bool operator==(const TLedScreenEnabled&) const = default;
};

// The enabling of the page (EnableLEDScreenControls). `was` is what the page had: an unknown mode
// or status leaves some controls as they were.
TLedScreenEnabled EnableLEDScreenControls(bool on, std::uint16_t mode, std::uint16_t unequal,
                                          const TLedScreenEnabled& was);

}  // namespace kav::vp
