#pragma once
// The preset and working register-1 words of the chips with a current gain per colour (modes 1, 2, 3
// and 6): both words carry the same base; the working word adds the colour's gain, the preset word
// the chip's maximum gain unless the colour's gain reset is set.
#include <cstdint>
#include <span>

namespace kav::cfg {

// Where the gain sits in a register-1 word.
struct TGainField {
    int shift;
    std::uint16_t mask;  // the field's bits in place
};

// Bits 5-0 (modes 1, 2 and 6).
inline constexpr TGainField kGainBits5To0{0, 0x003F};

// Writes a colour's working word (base + gain) and preset word (base alone when the colour's gain
// reset is set, else base + the chip's maximum gain), each gain shifted and masked into `field`.
void PutCurrentGainWords(std::span<std::uint8_t> block, int colour, std::uint16_t base, std::uint8_t gain,
                         bool gainReset, std::int64_t gainMax, TGainField field = kGainBits5To0);
// A colour's gain reset as read back: the preset word's gain differs from the chip's maximum gain.
bool GainResetFromPreset(std::span<const std::uint8_t> block, int colour, std::int64_t gainMax,
                         TGainField field = kGainBits5To0);
// A colour's gain as read back from its working word.
std::uint8_t WorkingGain(std::span<const std::uint8_t> block, int colour, TGainField field = kGainBits5To0);

}  // namespace kav::cfg
