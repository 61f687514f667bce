#pragma once
// Colour-multiplex orders and row decoders that scan documents refer to.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/win/gettext.h"

namespace kav::cfg {

struct RgbMuxValues {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    bool operator==(const RgbMuxValues&) const = default;
};

// Position of the colour order with these sources among the six options; 0 when absent.
int RgbMuxIndex(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
// The sources of the option at a position; positions outside 0..5 give position 0.
RgbMuxValues GetRgbMux(int position);
// Red from bits 0-1, green from bits 2-3, blue from bits 4-5.
RgbMuxValues UnpackRgbMux(std::uint8_t value);

struct TDecodeType {
    std::string_view Name;    // catalog key, translated where it is shown
    std::uint32_t Decode;     // "Decode" code of a scan
    std::uint32_t ExtraTime;  // added to the line time by the high-refresh timing
};

inline constexpr std::array<TDecodeType, 10> DecodeTypes = {{
    {win::N_("No decode"), 0, 0},
    {win::N_("138 decode"), 1, 0},
    {win::N_("74HC595 decode"), 2, 512},
    {win::N_("RT5958 decode"), 3, 512},
    {win::N_("SM5266P decode"), 4, 0},
    {win::N_("9739 anode"), 8, 0},
    {win::N_("9736 anode"), 9, 0},
    {win::N_("9737 anode"), 10, 0},
    {win::N_("9735 anode"), 11, 0},
    {win::N_("2018 anode"), 12, 0},
}};

// Position of a decoder code in the table; 0 when absent.
int DecodeTypeIndex(std::int64_t code);

}  // namespace kav::cfg
