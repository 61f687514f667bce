#pragma once
// Filling the device profile of an identified model from its catalog entry.
#include <cstdint>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/profile/qiv_range.h"

namespace kav::vp {

// Transfer sizes used when no model is known.
inline constexpr uint16_t kQIVDefaultPackageDataLen = 512;
inline constexpr uint16_t kQIVDefaultSendUnitLen = 512;

// The two one-window models whose LED width beyond 1920 depends on a firmware function.
inline constexpr uint16_t kQIVTypeS2K = 23634;
inline constexpr uint16_t kQIVTypeP2K = 23890;
// Their LED and window width without that function.
inline constexpr uint16_t kQIVNarrowLedWidth = 1920;

// Largest LED screen per splicing type, which the console keeps beside the profile to show and check
// the splicing limits. Areas are in units of 10,000 pixels. The initial values are the console's
// defaults.
struct TQIVSplicingMaxima {
    uint32_t Splic_Field_W_Max = 8000, Splic_Field_H_Max = 3840, Splic_Field_Area_Max = 885;
    uint32_t Splic_Vertical_W_Max = 4000, Splic_Vertical_H_Max = 3840, Splic_Vertical_Area_Max = 885;
    uint32_t Splic_Horizontal_W_Max = 16000, Splic_Horizontal_H_Max = 2000, Splic_Horizontal_Area_Max = 885;
    uint32_t Splic_Copy_W_Max = 4000, Splic_Copy_H_Max = 2000, Splic_Copy_Area_Max = 260;

    bool operator==(const TQIVSplicingMaxima&) const = default;
};

// What applying a profile gives besides the profile itself.
struct TQIVProfileApplication {
    bool found = false;    // the model is in the catalog; otherwise the profile is the unconnected one
    uint8_t qivClass = 0;  // device class of the entry's group
    uint16_t packageDataLen = kQIVDefaultPackageDataLen;  // data bytes per frame of large transfers
    uint16_t sendUnitLen = kQIVDefaultSendUnitLen;        // bytes the link sends in one piece
    TQIVSplicingMaxima splicingMaxima;
};

// Replaces `profile` with the profile of model `qivType` as found in the catalog's class list, for a
// device that reported `firmwareFunction` in its identify reply. A model not in the catalog gives the
// unconnected profile, the default splicing maxima and the default transfer sizes. Throws
// cfg::TCatalogError when the entry's source list is not a list of numbers.
TQIVProfileApplication ApplyQIVCatalogProfile(pugi::xml_node classList, uint16_t qivType,
                                              uint8_t firmwareFunction, tag_QIVRange& profile);

// The profile of one model entry (`QIV_Connected` set), with the defaults of the profile reader for
// every attribute the entry lacks.
tag_QIVRange ReadQIVProfile(pugi::xml_node model, uint8_t firmwareFunction);

// The console's splicing maxima of one model entry: the defaults, replaced per splicing type by the
// entry's "QIV_Splic" elements when the model offers splicing.
TQIVSplicingMaxima ReadQIVSplicingMaxima(pugi::xml_node model);

// The EDID limits of a model without EDID groups: every input kind, 640-1920 x 480-1080 at 24-60 Hz,
// pixel clock 165 MHz, no blanking, no frame-rate bands.
tag_QIVRangeEDID DefaultQIVEdidGroup();

// Fills the profile's source names, connector kinds, count and EDID and crop masks from its
// Source_List and Source_Array. False when the list is empty or holds a code beyond the table.
bool BuildQIVSourceList(tag_QIVRange& profile);

}  // namespace kav::vp
