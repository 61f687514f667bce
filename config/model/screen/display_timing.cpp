/*
 * Computes OE width limits and a visual refresh rate from a screen's display parameters. Both
 * functions scan the RS table in those parameters: one uses the low four bits of each item, the
 * other the row number in bits 8 to 12. Neither keeps state or changes its input.
 */
#include "config/model/screen/display_timing.h"

#include <algorithm>
#include <cmath>

#include "config/model/common/numbers.h"

namespace kav::cfg {

OEMinRecommendation CalcOEMin(std::uint32_t loadWidth, int oeMinMode, std::int64_t foldNum,
                              const TRxc_DPARA& dpara) {
    const auto R = [](double x) { return RoundHalfUp(x); };
    int k = 0;
    // The mask keeps k within 0 to 15; an empty table leaves it 0, which makes the divisor below
    // 1.
    for (int i = 0; i < dpara.RSTableItemCount(); ++i)
        k = std::max(k, dpara.GetRSTableItem(i).RSTableItem & 0x0F);
    const double clk = (static_cast<double>(dpara.Freq_H) + dpara.Freq_L + 2) * 8;
    const double total = static_cast<double>(loadWidth) * static_cast<double>(foldNum) * clk;

    // The floors hold t at 1 or more and the margin m at 2 or more, even for a zero load.
    std::int64_t t = std::max<std::int64_t>(R(total / static_cast<double>(R(std::pow(2.0, k))) / 8), 1);
    const std::int64_t m = std::max<std::int64_t>(R(static_cast<double>(t) * 0.1), 2);

    OEMinRecommendation result;
    // Above 9 the mode raises t first and the upper end follows from the raised value: t 200 and m
    // 20 give 220 for recommended, then (220 + 30) x 1.5 = 375.
    if (dpara.Gray_Scale > 9) {
        switch (oeMinMode) {
            case OEMin_Recommended:
                t += m;
                break;
            case OEMin_Refresh:
                t += R(static_cast<double>(m) / 2);
                break;
            case OEMin_Brightness:
                t += R(static_cast<double>(m) * 1.5);
                break;
            default:
                break;
        }
        result.upper =
            static_cast<std::uint32_t>(R(static_cast<double>(t + R(static_cast<double>(m) * 1.5)) * 1.5));
        result.oeMin = static_cast<std::uint32_t>(t);
        return result;
    }
    // Here the upper end comes first and the mode takes a share of it: t 200 and m 20 give 345, of
    // which recommended is 207.
    const std::int64_t upper = R(static_cast<double>(t + R(static_cast<double>(m) * 1.5)) * 1.5);
    result.upper = static_cast<std::uint32_t>(upper);
    switch (oeMinMode) {
        case OEMin_Recommended:
            result.oeMin = static_cast<std::uint32_t>(R(static_cast<double>(upper) * 0.6));
            break;
        case OEMin_Refresh:
            result.oeMin = static_cast<std::uint32_t>(R(static_cast<double>(upper) * 0.5));
            break;
        case OEMin_Brightness:
            result.oeMin = static_cast<std::uint32_t>(R(static_cast<double>(upper) * 0.7));
            break;
        default:
            result.oeMin = static_cast<std::uint32_t>(t);
            break;
    }
    return result;
}

std::uint32_t CalcVisualRefreshRate(std::uint32_t scanCount, std::uint32_t refreshRate,
                                    const TRxc_DPARA& dpara) {
    const auto n = static_cast<std::uint32_t>(dpara.RSTableItemCount());
    // Whole division comes before the product: 64 items, scan count 16 and rate 60 give 4 x 60 =
    // 240, which a longest run of 2 halves to 120.
    const std::uint32_t a = (scanCount == 0 ? 0 : n / scanCount) * refreshRate;
    // Starting at 1 keeps the final division valid for an empty table; row -1 matches no item, so
    // the first one opens a run.
    std::uint32_t longest = 1, run = 0;
    int previousRow = -1;
    for (std::uint32_t i = 0; i < n; ++i) {
        const int row = (dpara.GetRSTableItem(static_cast<int>(i)).RSTableItem >> 8) & 0x1F;
        run = (row == previousRow) ? run + 1 : 1;
        previousRow = row;
        longest = std::max(longest, run);
    }
    return a / longest;
}

}  // namespace kav::cfg
