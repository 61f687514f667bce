/*
 * Interprets window type words and source enable masks, and lays out the outputs. Both source
 * lookups walk the list in position order and count enabled entries, so the count from
 * FindQIVSourceSlot is a valid n for FindNthEnabledSource. They write their output arguments only
 * when they return true.
 */
#include "config/model/qiv/qiv_helpers.h"

namespace kav::cfg {

namespace {

constexpr std::uint16_t kOpenBitProto123 = 0x0800;
constexpr std::size_t kMaskBits = 32;

// The position is tested first because shifting a 32-bit value by 32 or more is undefined; entries
// past position 31 count as disabled.
bool Enabled(std::uint32_t mask, std::size_t position) {
    return position < kMaskBits && (mask >> position & 1u) != 0;
}

}  // namespace

bool IsQIVWindowOpen(std::uint16_t typeWord, std::uint16_t protocol) {
    switch (protocol) {
        case 0:
            return typeWord == 1;
        case 1:
        case 2:
        case 3:
            return (typeWord & kOpenBitProto123) != 0;
        default:
            return false;
    }
}

// With mask 0b1011 and n = 2, positions 0 and 1 are counted, 2 is skipped and slot becomes 3.
bool FindNthEnabledSource(std::int32_t n, std::uint32_t mask, std::span<const std::uint16_t> sources,
                          std::uint16_t& code, std::int32_t& slot) {
    if (mask == 0 || n < 0) return false;
    std::int32_t seen = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!Enabled(mask, i)) continue;
        if (seen == n) {
            code = sources[i];
            slot = static_cast<std::int32_t>(i);
            return true;
        }
        ++seen;
    }
    return false;
}

bool FindQIVSourceSlot(std::uint16_t code, std::uint32_t mask, std::span<const std::uint16_t> sources,
                       std::int32_t& enabledBefore, std::int32_t& slot) {
    if (mask == 0) return false;
    std::int32_t seen = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!Enabled(mask, i)) continue;
        if (sources[i] == code) {
            enabledBefore = seen;
            slot = static_cast<std::int32_t>(i);
            return true;
        }
        ++seen;
    }
    return false;
}

void SetDefaultQIVOutputs(TQIV_para& para, std::int32_t outputCount) {
    // Unused outputs are set to 0 x 0 explicitly, since a new record gives all four a size of 2048
    // x 1080.
    const auto place = [&](std::uint16_t& w, std::uint16_t& h, std::uint16_t& x, std::uint16_t& y, bool on) {
        x = 0;
        y = 0;
        w = on ? para.LED_W : 0;
        h = on ? para.LED_H : 0;
    };
    place(para.Out1_W, para.Out1_H, para.Out1_X, para.Out1_Y, true);
    place(para.Out2_W, para.Out2_H, para.Out2_X, para.Out2_Y, outputCount >= 2);
    place(para.Out3_W, para.Out3_H, para.Out3_X, para.Out3_Y, outputCount >= 3);
    place(para.Out4_W, para.Out4_H, para.Out4_X, para.Out4_Y, outputCount >= 4);
}

}  // namespace kav::cfg
