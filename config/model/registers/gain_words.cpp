/*
 * Packs a colour's gain into its two register-1 words and recovers the gain and the gain reset
 * from them. The working word sits in group 1 and the preset word in group 0. The reset has no bit
 * of its own: it shows only in the preset gain.
 */
#include "config/model/registers/gain_words.h"

#include "config/model/registers/register_block.h"

namespace kav::cfg {

namespace {

std::uint16_t GainOf(std::span<const std::uint8_t> block, int group, int colour, TGainField field) {
    return static_cast<std::uint16_t>((GetWord(block, RegisterWordOffset(group, colour)) & field.mask) >>
                                      field.shift);
}

}  // namespace

void PutCurrentGainWords(std::span<std::uint8_t> block, int colour, std::uint16_t base, std::uint8_t gain,
                         bool gainReset, std::int64_t gainMax, TGainField field) {
    // The gain is added, so the base must have its field bits clear or a carry would spill
    // upwards. With bits 5-0, gain 63 adds 0x3F.
    const auto working = static_cast<std::uint16_t>(base + ((gain << field.shift) & field.mask));
    const auto preset =
        static_cast<std::uint16_t>(base + (gainReset ? 0 : ((gainMax << field.shift) & field.mask)));
    PutWord(block, RegisterWordOffset(1, colour), working);
    PutWord(block, RegisterWordOffset(0, colour), preset);
}

bool GainResetFromPreset(std::span<const std::uint8_t> block, int colour, std::int64_t gainMax,
                         TGainField field) {
    return GainOf(block, 0, colour, field) != gainMax;
}

std::uint8_t WorkingGain(std::span<const std::uint8_t> block, int colour, TGainField field) {
    return static_cast<std::uint8_t>(GainOf(block, 1, colour, field));
}

}  // namespace kav::cfg
