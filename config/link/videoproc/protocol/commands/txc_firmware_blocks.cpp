/*
 * Finds where a built-in sending card keeps its firmware and parameters, using the model's catalog
 * entry, and hands an image to the flash writer with that layout. The layout lookup comes first,
 * so an unknown model or card type ends the write before anything is passed on.
 */
#include "config/link/videoproc/protocol/commands/txc_firmware_blocks.h"

#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"

namespace kav::vp {

namespace {

constexpr std::int64_t kDefaultChunk = 512;

// Narrows the catalog's integer to the 32 bits of the layout fields.
std::uint32_t Attr(pugi::xml_node node, const char* name, std::uint32_t def) {
    return static_cast<std::uint32_t>(QIVAttrInt(node, name, def));
}

}  // namespace

// The defaults of a fresh layout serve as fallbacks, so a missing address or sector attribute
// leaves that field at its preset value instead of failing the lookup.
std::optional<QIVTxcFlashLayout> QIVTxcFlashLayoutOf(pugi::xml_node model, std::uint16_t controllerType) {
    if (!model) return std::nullopt;
    const TQIVTxControllerMatch match = FindQIVTxController(model, controllerType);
    if (!match) return std::nullopt;
    const pugi::xml_node card = match.controller;
    QIVTxcFlashLayout layout;
    // The chunk length is read from the model node; the addresses and sector counts come from the
    // card found inside it.
    layout.chunk = static_cast<std::uint32_t>(QIVAttrInt(model, "Package_Data_Len", kDefaultChunk));
    layout.paramAddress = Attr(card, "PARA1_Addr", layout.paramAddress);
    layout.paramSectors = Attr(card, "PARA1_Sector", layout.paramSectors);
    static constexpr const char* kAddr[4] = {"APP0_Addr", "APP1_Addr", "APP2_Addr", "APP3_Addr"};
    static constexpr const char* kSectors[4] = {"APP0_Sector", "APP1_Sector", "APP2_Sector", "APP3_Sector"};
    for (int i = 0; i < 4; ++i) {
        layout.appAddress[i] = Attr(card, kAddr[i], layout.appAddress[i]);
        layout.appSectors[i] = Attr(card, kSectors[i], layout.appSectors[i]);
    }
    return layout;
}

bool WriteQIVTxcFirmware(TQIVCall& call, std::uint16_t addr, std::span<const std::uint8_t> image,
                         std::uint32_t appIndex, std::uint16_t controllerType, pugi::xml_node model,
                         const std::string& prefix, const std::string& prefix2) {
    const auto layout = QIVTxcFlashLayoutOf(model, controllerType);
    if (!layout) return false;
    // Passing the layout in place of type and model selects the other overload, so this is no
    // recursion.
    return WriteQIVTxcFirmware(call, addr, image, appIndex, *layout, prefix, prefix2);
}

}  // namespace kav::vp
