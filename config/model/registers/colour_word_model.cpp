/*
 * Fills three register-2 words from the chip's catalog entry, copies them between models, and
 * moves them to and from a 45-byte register block. The constructor settles the words,
 * BuildColourWordBlock writes them as group 2, and ParseColourWordBlock reads that group back.
 * Both directions must therefore agree on block length and group number.
 */
#include "config/model/registers/colour_word_model.h"

#include "config/model/registers/chip_defaults.h"

namespace kav::cfg {

// The initialisers put the defaults in place first, so they stand when "reg2" is absent or holds
// no element.
TPWM_ColourWordModel::TPWM_ColourWordModel(TScreen& AOwner, TRxc_DPARA& AOwnerDpara,
                                           pugi::xml_node chiptypenode, std::uint32_t max_chncount,
                                           const std::array<std::uint16_t, 3>& defaults)
    : TPWM_Model(AOwner, AOwnerDpara, chiptypenode, max_chncount),
      reg2_Red(defaults[0]),
      reg2_Green(defaults[1]),
      reg2_Blue(defaults[2]) {
    {
        const ChipDefaults chip(chiptypenode);
        const pugi::xml_node child = FirstReg2Child(chiptypenode);
        if (child) {
            reg2_Red = chip.Word(child, "reg2_Red", defaults[0]);
            reg2_Green = chip.Word(child, "reg2_Green", defaults[1]);
            reg2_Blue = chip.Word(child, "reg2_Blue", defaults[2]);
        }
    }
    SetGClkSettings(3, 3, 6);
    Decrease = 0;
}

pugi::xml_node TPWM_ColourWordModel::FirstReg2Child(pugi::xml_node chiptypenode) {
    if (!chiptypenode) return {};
    // Text nodes can be children in pugixml too, so the predicate accepts elements only. A missing
    // "reg2" is a null node, and searching it yields null again.
    return chiptypenode.child("reg2").find_child(
        [](pugi::xml_node n) { return n.type() == pugi::node_element; });
}

// Also carries both GCLK levels and Decrease, not just the words.
void TPWM_ColourWordModel::CopyColourWords(const TPWM_ColourWordModel& s) {
    reg2_Red = s.reg2_Red;
    reg2_Green = s.reg2_Green;
    reg2_Blue = s.reg2_Blue;
    GClk_LevelL = s.GClk_LevelL;
    GClk_LevelH = s.GClk_LevelH;
    Decrease = s.Decrease;
}

TRegisterBlock BuildColourWordBlock(const TPWM_ColourWordModel& model) {
    TRegisterBlock block = NewRegisterBlock(kRegisterBlockLength45);
    PutGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
    return block;
}

void ParseColourWordBlock(TPWM_ColourWordModel& model, std::span<const std::uint8_t> params) {
    const auto block = ReadbackBlock(params, kRegisterBlockLength45);
    GetGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
}

}  // namespace kav::cfg
