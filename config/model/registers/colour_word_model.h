#pragma once
// What the colour-word models of modes 4 and 5 share: three register-2 words, one per colour, read
// from the first child element of the chip's "reg2" group, and a block that carries only them.
#include <array>
#include <cstdint>

#include "config/model/registers/pwm_model.h"

namespace kav::cfg {

class TPWM_ColourWordModel : public TPWM_Model {
  public:
    std::uint16_t reg2_Red = 0;
    std::uint16_t reg2_Green = 0;
    std::uint16_t reg2_Blue = 0;

  protected:
    // Takes the built-in words, reads the catalog's where "reg2" has a child element, then applies
    // the constructor tail.
    TPWM_ColourWordModel(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                         std::uint32_t max_chncount, const std::array<std::uint16_t, 3>& defaults);

    // The first child element of "reg2"; null without an entry or child.
    static pugi::xml_node FirstReg2Child(pugi::xml_node chiptypenode);
    void CopyColourWords(const TPWM_ColourWordModel& s);
};

// A 45-byte block with the three words at bytes 32-37.
TRegisterBlock BuildColourWordBlock(const TPWM_ColourWordModel& model);
// The three words from bytes 32-37 of the block in a read-back parameter area.
void ParseColourWordBlock(TPWM_ColourWordModel& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
