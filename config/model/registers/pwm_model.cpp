/*
 * Holds what the register models have in common: the references to screen, display parameters and
 * catalog node, the card limits, and the GCLK settings. The limits are worked out on each call, so
 * they follow later changes of the screen's scan.
 */
#include "config/model/registers/pwm_model.h"

#include "config/model/registers/register_timing.h"

namespace kav::cfg {

TPWM_Model::TPWM_Model(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                       std::uint32_t max_chncount)
    : FOwner(&AOwner),
      FOwnerDpara(&AOwnerDpara),
      Fm_ChipTypeNode(chiptypenode),
      FMax_ChnCount_(max_chncount) {}

std::uint32_t TPWM_Model::Rxc_MaxWidth() const {
    return ScanMaxWidth(Owner().Scan, ScreenScanFigures(Owner()).Fold_Num);
}

std::uint32_t TPWM_Model::Rxc_MaxHeight() const {
    return CardMaxHeight(Owner().Scan, FMax_ChnCount_, ScreenScanFigures(Owner()).Fold_Num);
}

void TPWM_Model::SetGClkSettings(std::uint8_t freqL, std::uint8_t freqH, std::uint8_t freq) {
    OwnerDpara().Freq_L_HR = freqL;
    OwnerDpara().Freq_H_HR = freqH;
    OwnerDpara().Freq_HR = freq;
    // Taken from the display parameters just written, so both sides start with equal levels.
    GClk_LevelL = OwnerDpara().Freq_L_HR;
    GClk_LevelH = OwnerDpara().Freq_H_HR;
}

}  // namespace kav::cfg
