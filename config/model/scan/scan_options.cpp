/*
 * Translates between the option positions that a list shows and the colour sources or decoder
 * codes behind them, by searching or indexing the shared tables. Unknown input falls back to
 * position 0.
 */
#include "config/model/scan/scan_options.h"

#include "config/model/common/shared_tables.h"

namespace kav::cfg {

int RgbMuxIndex(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    for (std::size_t i = 0; i < RgbMuxOptions.size(); ++i) {
        const auto& o = RgbMuxOptions[i];
        if (o.Red_Mux == red && o.Green_Mux == green && o.Blue_Mux == blue) return static_cast<int>(i);
    }
    return 0;
}

RgbMuxValues GetRgbMux(int position) {
    if (position < 0 || position >= static_cast<int>(RgbMuxOptions.size())) position = 0;
    const auto& o = RgbMuxOptions[static_cast<std::size_t>(position)];
    return {o.Red_Mux, o.Green_Mux, o.Blue_Mux};
}

// For example 0x24 is 10 01 00 in bit pairs, which gives blue 2, green 1, red 0.
RgbMuxValues UnpackRgbMux(std::uint8_t value) {
    return {static_cast<std::uint32_t>(value & 0x03), static_cast<std::uint32_t>((value >> 2) & 0x03),
            static_cast<std::uint32_t>((value >> 4) & 0x03)};
}

// Codes have gaps, so they are not positions: code 8 is at position 5.
int DecodeTypeIndex(std::int64_t code) {
    for (std::size_t i = 0; i < DecodeTypes.size(); ++i) {
        if (DecodeTypes[i].Decode == code) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace kav::cfg
