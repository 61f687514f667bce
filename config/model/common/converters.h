#pragma once
// Integers read from the screen configuration file or reported by a card, turned into enumerations.
// A value outside the listed ones maps to the converter's default; nothing is truncated first.
#include <cstdint>

#include "config/model/common/enums.h"

namespace kav::cfg {

Tx_Mode IntToTxMode(int64_t value);                     // default Sync_Mode
Rxc_Connect IntToRxcConnect(int64_t value);             // default Standard_Connect
Rxc_Sort IntToRxcSort(int64_t value);                   // default Custom
TRxc_DisplayMode IntToDisplayMode(int64_t value);       // default Display_Video
TRxc_DisplayMode_HR IntToDisplayModeHR(int64_t value);  // default Display_RefreshRate_HR
TRxc_BrightMode_HR IntToBrightModeHR(int64_t value);    // default BrightMode_Normal
TRxc_OEMin_Mode IntToOEMinMode(int64_t value);          // default OEMin_Recommended
TGamma_Type IntToGammaType(int64_t value);              // default GammaType_Normal
TGamma_Ad_Type IntToGammaAdType(int64_t value);         // default GammaAd_Custom
TGamma_Mode IntToGammaMode(int64_t value);              // default Gamma_Reduction
TGamma_Quality IntToGammaQuality(int64_t value);        // default Quality_Soft
TBrightness_Mode IntToBrightnessMode(int64_t value);    // default Brightness_Manual

// The ordinal's low 7 bits, as the register byte carries it.
uint8_t GammaAdTypeToInt(TGamma_Ad_Type value);

}  // namespace kav::cfg
