/*
 * Keeps register words per colour, filled from the chip's catalog entry, and moves them into and
 * out of a 45-byte block. The second class extends the first: its constructor, copy, build and
 * parse steps each run the register-1 step first and then add the register-2 words as group 2.
 */
#include "config/model/registers/chip_word_model.h"

#include "config/model/registers/register_fields.h"

namespace kav::cfg {

TPWM_Reg1WordModel::TPWM_Reg1WordModel(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                       std::uint32_t max_chncount, const TColourWords& reg1Defaults)
    : TPWM_Model(AOwner, AOwnerDpara, chiptypenode, max_chncount),
      reg1_Red(reg1Defaults[0]),
      reg1_Green(reg1Defaults[1]),
      reg1_Blue(reg1Defaults[2]) {
    // Each row names the group, the attribute, the default and the member to fill. The initializer
    // list has already stored the same defaults, so the words are defined before any read.
    const TRegisterField<TPWM_Reg1WordModel> fields[] = {
        {"reg1", "reg1_Red", reg1Defaults[0], &TPWM_Reg1WordModel::reg1_Red},
        {"reg1", "reg1_Green", reg1Defaults[1], &TPWM_Reg1WordModel::reg1_Green},
        {"reg1", "reg1_Blue", reg1Defaults[2], &TPWM_Reg1WordModel::reg1_Blue},
    };
    ReadRegisterFields(*this, chiptypenode, fields);
    SetGClkSettings(3, 3, 6);
    Decrease = 0;
    Normal_Mode = true;
}

// Copies the three words, Decrease and Normal_Mode and nothing else of the base model, so a
// derived class has to copy its further state itself.
void TPWM_Reg1WordModel::CopyReg1Words(const TPWM_Reg1WordModel& s) {
    reg1_Red = s.reg1_Red;
    reg1_Green = s.reg1_Green;
    reg1_Blue = s.reg1_Blue;
    Decrease = s.Decrease;
    Normal_Mode = s.Normal_Mode;
}

// The block depends on the words alone; scan and parameters are accepted only to fit the virtual
// signature.
TRegisterBlock TPWM_Reg1WordModel::BuildRegdata(const ScanJson& /*scan*/, const TRxc_DPARA& /*dpara*/) const {
    TRegisterBlock block = NewRegisterBlock(kRegisterBlockLength45);
    PutGroupWords(block, 1, reg1_Red, reg1_Green, reg1_Blue);
    return block;
}

// Only the words are replaced; Decrease and Normal_Mode keep their values across a readback.
void TPWM_Reg1WordModel::ParseRegdata(std::span<const std::uint8_t> params) {
    const auto block = ReadbackBlock(params, kRegisterBlockLength45);
    GetGroupWords(block, 1, reg1_Red, reg1_Green, reg1_Blue);
}

TPWM_Reg12WordModel::TPWM_Reg12WordModel(TScreen& AOwner, TRxc_DPARA& AOwnerDpara,
                                         pugi::xml_node chiptypenode, std::uint32_t max_chncount,
                                         const TColourWords& reg1Defaults, const TColourWords& reg2Defaults)
    : TPWM_Reg1WordModel(AOwner, AOwnerDpara, chiptypenode, max_chncount, reg1Defaults),
      reg2_Red(reg2Defaults[0]),
      reg2_Green(reg2Defaults[1]),
      reg2_Blue(reg2Defaults[2]) {
    const TRegisterField<TPWM_Reg12WordModel> fields[] = {
        {"reg2", "reg2_Red", reg2Defaults[0], &TPWM_Reg12WordModel::reg2_Red},
        {"reg2", "reg2_Green", reg2Defaults[1], &TPWM_Reg12WordModel::reg2_Green},
        {"reg2", "reg2_Blue", reg2Defaults[2], &TPWM_Reg12WordModel::reg2_Blue},
    };
    ReadRegisterFields(*this, chiptypenode, fields);
}

void TPWM_Reg12WordModel::CopyReg12Words(const TPWM_Reg12WordModel& s) {
    CopyReg1Words(s);
    reg2_Red = s.reg2_Red;
    reg2_Green = s.reg2_Green;
    reg2_Blue = s.reg2_Blue;
}

TRegisterBlock TPWM_Reg12WordModel::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    TRegisterBlock block = TPWM_Reg1WordModel::BuildRegdata(scan, dpara);
    const std::uint16_t bits = Reg2BlockBits();
    // The extra bits are merged on the way out and the members stay unchanged: 0x1200 with bits
    // 0x0001 would go out as 0x1201. With the default of 0 the words go out as stored.
    PutGroupWords(block, 2, reg2_Red | bits, reg2_Green | bits, reg2_Blue | bits);
    return block;
}

void TPWM_Reg12WordModel::ParseRegdata(std::span<const std::uint8_t> params) {
    TPWM_Reg1WordModel::ParseRegdata(params);
    // The base call keeps its block to itself, so the same parameters are unpacked again for group
    // 2.
    const auto block = ReadbackBlock(params, kRegisterBlockLength45);
    GetGroupWords(block, 2, reg2_Red, reg2_Green, reg2_Blue);
}

}  // namespace kav::cfg
