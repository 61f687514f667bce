/*
 * Loads one register-1 word per colour from the catalog and moves the words to and from a 50-byte
 * block. The timing figures in that block are computed while it is built. Reading back therefore
 * restores the words alone.
 */
#include "config/model/registers/gclk_word_model.h"

#include "config/model/registers/register_fields.h"

namespace kav::cfg {

void TPWM_GClkWordModel::ReadWords(std::uint16_t defaultWord) {
    // Set before the read, because a chip without a catalog entry leaves the members untouched.
    reg1_Red = reg1_Green = reg1_Blue = defaultWord;
    const TRegisterField<TPWM_GClkWordModel> fields[] = {
        {"reg1", "reg1_Red", defaultWord, &TPWM_GClkWordModel::reg1_Red},
        {"reg1", "reg1_Green", defaultWord, &TPWM_GClkWordModel::reg1_Green},
        {"reg1", "reg1_Blue", defaultWord, &TPWM_GClkWordModel::reg1_Blue},
    };
    ReadRegisterFields(*this, m_ChipTypeNode(), fields);
    SetGClkSettings(3, 3, 6);
    Decrease = 0;
}

// Leaves out the GCLK levels, which these models compute on demand.
void TPWM_GClkWordModel::CopyWords(const TPWM_GClkWordModel& s) {
    reg1_Red = s.reg1_Red;
    reg1_Green = s.reg1_Green;
    reg1_Blue = s.reg1_Blue;
    Decrease = s.Decrease;
}

// Both arguments go unused: the timing comes from the model's own screen and display parameters.
TRegisterBlock TPWM_GClkWordModel::BuildRegdata(const ScanJson& /*scan*/, const TRxc_DPARA& /*dpara*/) const {
    return BuildRegdata();
}

TRegisterBlock TPWM_GClkWordModel::BuildRegdata() const {
    TRegisterBlock block = NewRegisterBlock(kRegisterBlockLength50);
    PutGClkTimingFigures(block, *this);
    PutGroupWords(block, 1, reg1_Red, reg1_Green, reg1_Blue);
    return block;
}

void TPWM_GClkWordModel::ParseRegdata(std::span<const std::uint8_t> params) {
    const auto block = ReadbackBlock(params, kRegisterBlockLength50);
    GetGroupWords(block, 1, reg1_Red, reg1_Green, reg1_Blue);
}

}  // namespace kav::cfg
