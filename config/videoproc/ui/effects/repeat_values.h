#pragma once
// The values the console sends once the user has stopped changing them (a picture or audio value,
// the VGA start): the working-copy field of each, the profile range that bounds its edit, the
// parameter address by protocol generation and the status text of its write.
#include <array>
#include <cstdint>
#include <optional>

#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/model/qiv/qiv_para.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"

namespace kav::vp {

// One repeat timer per value (the order of the console's timers).
enum class TQIVRepeatValue : std::uint8_t {
    Bright,
    Contrast,
    Saturation,
    Dycontrast,
    Sharpness,
    ColorTemp_R,
    ColorTemp_G,
    ColorTemp_B,
    Audio_Volume,
    Audio_Volume_H,
    Audio_Volume_L,
    VGA_X,
    VGA_Y,
};
inline constexpr std::size_t kQIVRepeatValueCount = 13;

struct TQIVRepeatRow {
    TQIVRepeatValue value;
    // The working-copy field: unsigned, or signed for the VGA start.
    std::uint16_t cfg::TQIV_para::*word = nullptr;
    std::int16_t cfg::TQIV_para::*signedWord = nullptr;
    // The profile's bounds of the value's edit.
    std::uint16_t tag_QIVRange::*min = nullptr;
    std::uint16_t tag_QIVRange::*max = nullptr;
    std::int16_t tag_QIVRange::*signedMin = nullptr;
    std::int16_t tag_QIVRange::*signedMax = nullptr;
    TQIVParamColumns address;
    const char* text;  // "%s": the translated "video processor"
};

const TQIVRepeatRow& QIVRepeatRowOf(TQIVRepeatValue value);
const std::array<TQIVRepeatRow, kQIVRepeatValueCount>& QIVRepeatRows();

// The value's edit bounds in the profile.
struct TQIVValueBounds {
    int min = 0;
    int max = 0;
};
TQIVValueBounds QIVRepeatBounds(const TQIVRepeatRow& row, const tag_QIVRange& profile);

// The value stored in the working copy, and storing one (cut to the field's 16 bits).
int QIVRepeatStored(const TQIVRepeatRow& row, const cfg::TQIV_para& record);
void QIVRepeatStore(const TQIVRepeatRow& row, cfg::TQIV_para& record, int value);

}  // namespace kav::vp
