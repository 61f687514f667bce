#include "config/model/registers/gclk_word_model.h"

#include "config/model/registers/chip_defaults.h"

namespace kav::cfg {

void TPWM_GClkWordModel::ReadWords(std::uint16_t defaultWord) {
    reg1_Red = reg1_Green = reg1_Blue = defaultWord;
    {
        const ChipDefaults chip(m_ChipTypeNode());
        if (chip.HasEntry()) {
            const pugi::xml_node reg1 = chip.Group("reg1");
            reg1_Red = chip.Word(reg1, "reg1_Red", defaultWord);
            reg1_Green = chip.Word(reg1, "reg1_Green", defaultWord);
            reg1_Blue = chip.Word(reg1, "reg1_Blue", defaultWord);
        }
    }
    SetGClkSettings(3, 3, 6);
    Decrease = 0;
}

void TPWM_GClkWordModel::CopyWords(const TPWM_GClkWordModel& s) {
    reg1_Red = s.reg1_Red;
    reg1_Green = s.reg1_Green;
    reg1_Blue = s.reg1_Blue;
    Decrease = s.Decrease;
}

TRegisterBlock TPWM_GClkWordModel::BuildRegdata(const ScanJson& /*scan*/, const TRxc_DPARA& /*dpara*/) const {
    return BuildRegdata();
}

TRegisterBlock TPWM_GClkWordModel::BuildRegdata() const {
    TRegisterBlock block = NewRegisterBlock(kRegisterBlockLength50);
    PutGClkTimingFigures(block, *this);
    PutWord(block, RegisterWordOffset(1, RegRed), reg1_Red);
    PutWord(block, RegisterWordOffset(1, RegGreen), reg1_Green);
    PutWord(block, RegisterWordOffset(1, RegBlue), reg1_Blue);
    return block;
}

void TPWM_GClkWordModel::ParseRegdata(std::span<const std::uint8_t> params) {
    const auto block = ReadbackBlock(params, kRegisterBlockLength50);
    reg1_Red = GetWord(block, RegisterWordOffset(1, RegRed));
    reg1_Green = GetWord(block, RegisterWordOffset(1, RegGreen));
    reg1_Blue = GetWord(block, RegisterWordOffset(1, RegBlue));
}

}  // namespace kav::cfg
