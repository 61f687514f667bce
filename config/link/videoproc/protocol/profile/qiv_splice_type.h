#pragma once
// Splicing types of a video processor with several LED outputs (the `DeviceMode` of a device record
// and the "Splic_Type" of the catalog).
#include <cstdint>

namespace kav::vp {

enum class QIVSpliceType : uint16_t {
    None = 0,        // matches no type
    Cross = 1,       // 2 x 2
    Vertical = 2,    // outputs stacked top to bottom
    Horizontal = 3,  // outputs side by side
    Copy = 4,        // every output shows the same picture
};

// Bit of a splicing type in a model's "Range_Splic_Mode" mask (type 1 is bit 0).
constexpr uint16_t QIVSpliceTypeBit(QIVSpliceType type) {
    return type == QIVSpliceType::None ? 0 : static_cast<uint16_t>(1u << (static_cast<uint16_t>(type) - 1));
}

}  // namespace kav::vp
