#pragma once
// What the splicing computation reads of the connected model's device profile: the whole-screen
// limits, the limits of the loaded splicing node and the image minima. The field names are the
// profile's; the console copies them from its current profile.
#include <array>
#include <cstdint>
#include <functional>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/profile/qiv_range.h"

namespace kav::vp {

struct TSplicingProfile {
    uint16_t QIV_Type = 0;
    uint16_t QIV_Protocol = 0;
    bool Enable_OutFreq = false;

    // The whole screen.
    uint16_t Range_LED_W_Max = 0, Range_LED_W_Min = 0, Range_LED_H_Max = 0, Range_LED_H_Min = 0;
    uint16_t Range_LED_W_Increment = 0, Range_LED_H_Increment = 0;
    int32_t Range_LED_Area_Max = 0;                       // pixels
    uint16_t Range_ResolutionFull = 0;                    // pixel clock of one output, MHz
    uint16_t Range_LED_HTotal = 0, Range_LED_VTotal = 0;  // blanking
    uint16_t Range_LED_Freq = 0, Range_LED_Freq_Max = 0, Range_LED_Freq_Min = 0;
    uint16_t Range_LED_OutCount = 1;

    // The loaded splicing node.
    uint16_t Splic_LED_W_Max = 0, Splic_LED_W_Min = 0, Splic_LED_H_Max = 0, Splic_LED_H_Min = 0;
    int32_t Splic_LED_Area_Max = 0;
    uint16_t Splic_Out_W_Max = 0, Splic_Out_W_Min = 0, Splic_Out_H_Max = 0, Splic_Out_H_Min = 0;
    uint16_t Splic_Out_W_Increment = 0, Splic_Out_H_Increment = 0;
    uint16_t Splic_Out_ResoFull = 0;

    // Images.
    uint16_t Range_WinCount = 0;
    std::array<uint16_t, 4> Range_Win_W_Min{};  // Range_Win1_W_Min .. Range_Win4_W_Min
    std::array<uint16_t, 4> Range_Win_H_Min{};
    std::array<uint16_t, 4> Range_Win_X_Min{};
    std::array<uint16_t, 4> Range_Win_Y_Min{};
};

// Loads the splicing node of the profile's model and `mode` that covers `width` into the profile
// (LoadSplicingLimits) and sets the LED-screen edit ranges for the mode; the console supplies it.
using TSplicingReload = std::function<void(TSplicingProfile& profile, uint16_t mode, uint16_t width)>;

// A copy of the splicing fields of the connected model's profile.
TSplicingProfile SplicingProfileOf(const tag_QIVRange& profile);

// The reload of the console: the catalog's splicing node covering the width is loaded into `current`
// (the connected model's profile), copied into the computation's profile, and the LED-screen edit
// ranges are set for the mode.
TSplicingReload CatalogSplicingReload(tag_QIVRange& current, pugi::xml_node classList,
                                      std::function<void(uint16_t mode)> setEditRanges);

}  // namespace kav::vp
