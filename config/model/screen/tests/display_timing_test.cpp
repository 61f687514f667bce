#include "config/model/screen/display_timing.h"

#include <gtest/gtest.h>

#include "config/model/scan/scan_table.h"

namespace kav::cfg {
namespace {

void AddItem(TRxc_DPARA& d, std::uint16_t value) {
    auto item = std::make_unique<TRxc_RSTableItem>();
    item->RSTableItem = value;
    d.AddRSTableItem(std::move(item));
}

TEST(DisplayTiming, CalcOEMin) {
    struct Case {
        const char* what;
        std::uint32_t load;
        int mode;
        std::int64_t fold;
        std::uint8_t freqH, freqL, gray;
        std::uint16_t largestBits;  // low nibble of one RS item; 0 for an empty table
        std::uint32_t oeMin, upper;
    };
    const Case cases[] = {
        // t = 128 x 64 / 8 = 1024, m = 102.
        {"12 bits recommended", 128, OEMin_Recommended, 1, 3, 3, 12, 0, 1126, 1919},
        {"12 bits refresh", 128, OEMin_Refresh, 1, 3, 3, 12, 0, 1075, 1842},
        {"12 bits brightness", 128, OEMin_Brightness, 1, 3, 3, 12, 0, 1177, 1995},
        {"12 bits other mode", 128, 7, 1, 3, 3, 12, 0, 1024, 1766},
        // upper = R((1024 + 153) x 1.5) = 1766.
        {"8 bits recommended", 128, OEMin_Recommended, 1, 3, 3, 8, 0, 1060, 1766},
        {"8 bits refresh", 128, OEMin_Refresh, 1, 3, 3, 8, 0, 883, 1766},
        {"8 bits brightness", 128, OEMin_Brightness, 1, 3, 3, 8, 0, 1236, 1766},
        {"9 bits other mode", 128, 7, 1, 3, 3, 9, 0, 1024, 1766},
        // clk 32, total 16384, 2^3 = 8: t = 256, m = 26.
        {"RS bits and fold", 256, OEMin_Recommended, 2, 1, 1, 12, 0x0503, 282, 482},
        // t = 2, m = 0 -> at least 2.
        {"small m raised to 2", 1, OEMin_Recommended, 1, 0, 0, 12, 0, 4, 11},
        // total 0 -> t at least 1.
        {"t raised to 1", 0, OEMin_Refresh, 1, 3, 3, 12, 0, 2, 8},
    };
    for (const auto& c : cases) {
        TRxc_DPARA d;
        d.Freq_H = c.freqH;
        d.Freq_L = c.freqL;
        d.Gray_Scale = c.gray;
        if (c.largestBits != 0) {
            AddItem(d, 0x0101);
            AddItem(d, c.largestBits);
            AddItem(d, 0x0F02);  // high bits outside the low nibble do not count
        }
        const auto r = CalcOEMin(c.load, c.mode, c.fold, d);
        EXPECT_EQ(r.oeMin, c.oeMin) << c.what;
        EXPECT_EQ(r.upper, c.upper) << c.what;
    }
}

// RS items as the row-scan builder makes them: row in bits 8-12, bit plane and OE slot below.
void FillFromScanTable(TRxc_DPARA& d, std::uint32_t scan, std::uint32_t bits, std::uint32_t refresh) {
    const TScanTable table(scan, bits, refresh);
    for (std::uint32_t i = 0; i < table.stableLen; ++i) {
        const auto& row = table.stable[i];
        AddItem(d, static_cast<std::uint16_t>(((row.abcde << 8) & 0x1F00) + ((row.bit << 4) & 0xF0) +
                                              (row.oe & 0x0F)));
    }
}

TEST(DisplayTiming, CalcVisualRefreshRate) {
    struct Case {
        std::uint32_t scan, bits, refreshFactor, rate, expected;
    };
    const Case cases[] = {
        {16, 12, 1, 60, 60},   // 192 items, runs of 12: 12 x 60 / 12
        {16, 12, 3, 60, 172},  // 368 items, longest run 8: 23 x 60 / 8
        {8, 12, 6, 50, 287},   // 184 items, slices of 4, 4, 4, 3, 4, 4: 23 x 50 / 4
    };
    for (const auto& c : cases) {
        TRxc_DPARA d;
        FillFromScanTable(d, c.scan, c.bits, c.refreshFactor);
        EXPECT_EQ(CalcVisualRefreshRate(c.scan, c.rate, d), c.expected) << c.scan << "/" << c.refreshFactor;
    }
    TRxc_DPARA empty;
    EXPECT_EQ(CalcVisualRefreshRate(16, 60, empty), 0u);
}

}  // namespace
}  // namespace kav::cfg
