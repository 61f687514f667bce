/*
 * Maps integers to enumerations, mostly through InRange. The ranges passed to it start at 1
 * because each fallback there is the enumerator with ordinal 0, so 0 and unknown values give the
 * same result. A new enumerator needs the upper bound raised, or it reads as the fallback.
 */
#include "config/model/common/converters.h"

namespace kav::cfg {

namespace {

// `value` as an enumeration when it lies in [low, high], else `fallback`.
template <typename E>
E InRange(int64_t value, int64_t low, int64_t high, E fallback) {
    // Compared in 64 bits before the cast: 257 narrowed to a byte first would pass as 1.
    return value >= low && value <= high ? static_cast<E>(value) : fallback;
}

}  // namespace

Tx_Mode IntToTxMode(int64_t value) {
    return InRange(value, 1, 2, Sync_Mode);
}

Rxc_Connect IntToRxcConnect(int64_t value) {
    return InRange(value, 1, 1, Standard_Connect);
}

Rxc_Sort IntToRxcSort(int64_t value) {
    return InRange(value, 1, 10, Custom);
}

TRxc_DisplayMode IntToDisplayMode(int64_t value) {
    return InRange(value, 1, 2, Display_Video);
}

TRxc_DisplayMode_HR IntToDisplayModeHR(int64_t value) {
    return InRange(value, 1, 4, Display_RefreshRate_HR);
}

// The default here has ordinal 1, so 0 needs its own test to stay distinct from unknown values.
TRxc_BrightMode_HR IntToBrightModeHR(int64_t value) {
    if (value == 0) return BrightMode_Low;
    if (value == 2) return BrightMode_High;
    return BrightMode_Normal;
}

TRxc_OEMin_Mode IntToOEMinMode(int64_t value) {
    return InRange(value, 1, 2, OEMin_Recommended);
}

TGamma_Type IntToGammaType(int64_t value) {
    return InRange(value, 1, 1, GammaType_Normal);
}

TGamma_Ad_Type IntToGammaAdType(int64_t value) {
    return InRange(value, 1, 4, GammaAd_Custom);
}

TGamma_Mode IntToGammaMode(int64_t value) {
    return InRange(value, 1, 1, Gamma_Reduction);
}

TGamma_Quality IntToGammaQuality(int64_t value) {
    return InRange(value, 1, 1, Quality_Soft);
}

TBrightness_Mode IntToBrightnessMode(int64_t value) {
    return InRange(value, 1, 2, Brightness_Manual);
}

uint8_t GammaAdTypeToInt(TGamma_Ad_Type value) {
    return static_cast<uint8_t>(value) & 0x7F;
}

}  // namespace kav::cfg
