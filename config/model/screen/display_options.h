#pragma once
// Option lists of the display-parameter pages: gray scale, no-signal behaviour, receiving-card
// brands and channel-expansion models.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/model/screen/tx.h"
#include "platform/win/gettext.h"

namespace kav::cfg {

struct GrayScaleOption {
    std::string_view Text;
    std::uint32_t Levels;
    std::uint32_t Bits;
};
inline constexpr std::array<GrayScaleOption, 11> GrayScaleOptions = {{
    {"64", 64, 6},
    {"128", 128, 7},
    {"256", 256, 8},
    {"512", 512, 9},
    {"1024", 1024, 10},
    {"2048", 2048, 11},
    {"4096", 4096, 12},
    {"8192", 8192, 13},
    {"16384", 16384, 14},
    {"32768", 32768, 15},
    {"65536", 65536, 16},
}};

// The option with `bits` among entries low .. min(high, 10), else the one whose bits equal
// `defaultBits`; `position` counts from low. When nothing is found, position is 0, `item` is left
// alone and the result is false.
bool FindGrayScaleItem(std::uint32_t bits, int low, int high, std::uint32_t defaultBits,
                       GrayScaleOption& item, int& position);

struct NoSignalOption {
    std::string_view Text;
    std::int32_t Value;
};
inline constexpr std::array<NoSignalOption, 2> NoSignalOptions = {
    {{win::N_("Last frame"), 0}, {win::N_("Black screen"), 1}}};

// The option whose value equals values[position] (position within 0 .. high), else "Last frame".
NoSignalOption GetNoSignalOption(std::span<const std::int32_t> values, int high, int position);
// Clears the combo's item list and adds the translated texts of positions 0 .. high.
void FillNoSignalCombo(std::span<const std::int32_t> values, int high, std::vector<std::string>& combo);
// Position of the screen's no-signal value (NoSignal_HR with high refresh, else NoSignal) among the
// non-negative values; when absent the screen takes the value at position 0 and 0 is returned.
int NoSignalIndex(std::span<const std::int32_t> values, int high, const TTx& tx, int screenIndex);

struct RxcBrand {
    std::string_view Name;
    std::uint32_t Code;
    bool OwnBrand;
};
inline constexpr std::array<RxcBrand, 3> RxcBrands = {
    {{"QY", 0, true}, {"LXY", 1, false}, {"Colorlight", 3, false}}};

// The brand at position 0-2; null elsewhere.
const RxcBrand* GetRxcBrand(int position);
// The brand with that code (7 is looked up as 0) and its position; null when absent.
const RxcBrand* FindRxcBrand(std::uint32_t code, int* position = nullptr);

struct ChExController {
    std::uint8_t Code;
    std::string_view Name;
    std::uint32_t Channels;
    std::uint32_t Outputs;
    std::uint32_t DataGroups;
    bool Default;
};
inline constexpr std::array<ChExController, 4> ChExControllers = {{
    {0, "QY-R20", 24, 12, 2, false},
    {1, "QY-R20S", 16, 8, 2, false},
    {2, "QY-R", 16, 8, 2, true},
    {3, "QY-R20X", 32, 16, 2, false},
}};

// Clears the list and adds the four translated names in order.
void ListChExControllers(std::vector<std::string>& strings);
// Position of the model with that channel count, else of the default model (2).
int ChExControllerIndexByOutputs(std::uint32_t channels);
// Position of a code; 0 when absent.
int ChExControllerIndex(std::uint32_t code);
// The model with that code; the first model when absent.
const ChExController& GetChExController(std::uint32_t code);

}  // namespace kav::cfg
