/*
 * Builds one table per colour, either from a computed curve or from the custom table. The normal
 * path computes the curve once and scales it three times, so the colours differ by white balance
 * alone.
 */
#include "config/link/cardblocks/card_gamma.h"

#include "config/model/tables/gamma_table.h"

namespace kav::link {

std::array<cfg::TGAM_TABLE, 3> BuildCardGammaTables(const cfg::TRxc_DPARA& d, uint8_t rxcHighRefresh,
                                                    bool classic) {
    std::array<cfg::TGAM_TABLE, 3> rgb{};
    if (d.Gamma_Type != cfg::GammaType_Normal) {
        // A factor of 100 leaves the values unscaled.
        cfg::ScaleGammaTable(d.Custom_GAMR, 100, rgb[0]);
        rgb[1] = rgb[0];
        rgb[2] = rgb[0];
        return rgb;
    }
    const uint8_t gray = rxcHighRefresh == 0 ? d.Gray_Scale : d.Gray_Scale_HR;
    cfg::TGAM_TABLE base{};
    cfg::GetGammaTable(d.GAMMA_R, gray, d.Gamma_Mode, d.Gamma_Quality, classic, base);
    cfg::ScaleGammaTable(base, d.WhiteBlance_R, rgb[0]);
    cfg::ScaleGammaTable(base, d.WhiteBlance_G, rgb[1]);
    cfg::ScaleGammaTable(base, d.WhiteBlance_B, rgb[2]);
    return rgb;
}

}  // namespace kav::link
