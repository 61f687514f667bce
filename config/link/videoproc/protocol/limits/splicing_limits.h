#pragma once
// Splicing limits of the connected model: per splicing type, the LED screen size, the size of one
// output, the number of outputs and image windows and the output's pixel clock, loaded from the
// catalog into the device profile; and the classification of a read-back output layout. The console
// calls these on its own thread whenever the splicing type or the LED or output size changes.
#include <cstdint>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

// What the value passed to LoadSplicingLimits measures.
enum class QIVSpliceDimension : uint8_t {
    None = 0,
    LedWidth = 1,
    LedHeight = 2,
};

// The LED-size range the limit loaders fall back to when a splicing type has no catalog data.
inline constexpr uint16_t kQIVFallbackLedWMin = 120;
inline constexpr uint16_t kQIVFallbackLedWMax = 4096;
inline constexpr uint16_t kQIVFallbackLedHMin = 68;
inline constexpr uint16_t kQIVFallbackLedHMax = 2160;
inline constexpr uint16_t kQIVFallbackLedIncrement = 2;

// Finds the catalog's "QIV_Splic" of `spliceType` for model `qivType` (none when the profile offers no
// splicing), keeps it in Splic_Node and takes its LED range and steps into the profile (the fallback
// range when it is missing); then copies the profile's LED limits into the Splic_ limits, except the
// output steps. True when the splicing type was found.
bool LoadSpliceModeNode(tag_QIVRange& profile, pugi::xml_node classList, uint16_t qivType,
                        uint16_t spliceType);

// Loads the limits of `spliceType` into the profile. Of several "QIV_Splic_Range" elements the first
// whose LED range holds `value` (an LED width or height, by `dimension`) is taken. False, with the
// model-wide limits or the last range loaded, when the type has no ranges or the value fits none; false
// with nothing changed when the profile offers no splicing.
bool LoadSplicingLimits(tag_QIVRange& profile, pugi::xml_node classList, uint16_t qivType,
                        uint16_t spliceType, QIVSpliceDimension dimension, int64_t value);

// Splic_Status values of a device record.
enum class QIVSpliceStatus : uint16_t {
    Equal = 0,  // the LED screen divided into equal outputs
    Tiled = 1,  // outputs edge to edge with unequal sizes
    Free = 2,   // any other layout
};

// Classifies the output layout of a freshly read record by the profile's output count and the record's
// splicing type: sets Splic_Status; a tiled row also sets the LED size to the row's extent, and a
// splicing type the output count does not allow becomes the profile's Default_DeviceMode.
void ClassifySplicing(const tag_QIVRange& profile, cfg::TQIV_para& para);

// How many of images 1..min(count, 4) of the shown device's record (as read, not the working copy)
// are open; the image handlers hold this within the splicing type's Splic_WinCount.
int CountOpenImages(const tag_QIVRange& profile, const cfg::TQIV_para& shown, int count);

}  // namespace kav::vp
