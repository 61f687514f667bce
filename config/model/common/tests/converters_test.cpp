/*
 * Runs one set of probe numbers through the converters that turn a stored integer into an enum
 * value. Cases gives each converter the values it keeps and the value it falls back to, and the
 * first test compares every probe with that rule. GammaAdTypeToInt, which goes the other way, has
 * its own test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/model/common/converters.h"

namespace kav::cfg {
namespace {

struct ConverterCase {
    std::string name;
    std::function<int(int64_t)> convert;
    std::vector<int64_t> kept;  // values returned as themselves
    // For BrightModeHR this is BrightMode_Normal, which is 1. Its kept list therefore needs just 0
    // and 2, as 1 gives 1 either way.
    int fallback;               // what every other value gives
};

std::vector<ConverterCase> Cases() {
    return {
        {"TxMode", [](int64_t v) { return int(IntToTxMode(v)); }, {1, 2}, Sync_Mode},
        {"RxcConnect", [](int64_t v) { return int(IntToRxcConnect(v)); }, {1}, Standard_Connect},
        {"RxcSort", [](int64_t v) { return int(IntToRxcSort(v)); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Custom},
        {"DisplayMode", [](int64_t v) { return int(IntToDisplayMode(v)); }, {1, 2}, Display_Video},
        {"DisplayModeHR",
         [](int64_t v) { return int(IntToDisplayModeHR(v)); },
         {1, 2, 3, 4},
         Display_RefreshRate_HR},
        {"BrightModeHR", [](int64_t v) { return int(IntToBrightModeHR(v)); }, {0, 2}, BrightMode_Normal},
        {"OEMinMode", [](int64_t v) { return int(IntToOEMinMode(v)); }, {1, 2}, OEMin_Recommended},
        {"GammaType", [](int64_t v) { return int(IntToGammaType(v)); }, {1}, GammaType_Normal},
        {"GammaAdType", [](int64_t v) { return int(IntToGammaAdType(v)); }, {1, 2, 3, 4}, GammaAd_Custom},
        {"GammaMode", [](int64_t v) { return int(IntToGammaMode(v)); }, {1}, Gamma_Reduction},
        {"GammaQuality", [](int64_t v) { return int(IntToGammaQuality(v)); }, {1}, Quality_Soft},
        {"BrightnessMode", [](int64_t v) { return int(IntToBrightnessMode(v)); }, {1, 2}, Brightness_Manual},
    };
}

TEST(ConvertersTest, KeepListedValuesAndMapOthersToDefault) {
    // Values around every range edge, plus ones a byte truncation would wrongly bring into range.
    const std::vector<int64_t> probes = {-1, 0, 1, 2, 3, 4, 5, 7, 10, 11, 255, 256, 257, 258, 1LL << 32};
    // 257 cut to a byte would be 1, which most converters keep, so they must compare the full
    // 64-bit number. 1LL << 32 does the same for a cut to 32 bits: it would become 0, which
    // BrightModeHR keeps.
    for (const auto& c : Cases()) {
        for (int64_t probe : probes) {
            bool kept = std::find(c.kept.begin(), c.kept.end(), probe) != c.kept.end();
            int expected = kept ? static_cast<int>(probe) : c.fallback;
            EXPECT_EQ(c.convert(probe), expected) << c.name << "(" << probe << ")";
        }
    }
}

// The top bit is dropped: 0x83 & 0x7F is 3, and 0xFF gives 0x7F although no preset has that
// number.
TEST(ConvertersTest, GammaAdTypeToIntKeepsLowSevenBits) {
    EXPECT_EQ(GammaAdTypeToInt(GammaAd_PresetD), 4);
    EXPECT_EQ(GammaAdTypeToInt(static_cast<TGamma_Ad_Type>(0x83)), 3);
    EXPECT_EQ(GammaAdTypeToInt(static_cast<TGamma_Ad_Type>(0xFF)), 0x7F);
}

}  // namespace
}  // namespace kav::cfg
