#pragma once
// What the register-word models of modes 12 to 16 and 18 share: 16-bit register-1 words per colour
// (and register-2 words in modes 12, 13 and 16), no timing figures, and a 45-byte block that carries
// only the words.
#include <array>
#include <cstdint>

#include "config/model/registers/pwm_model.h"

namespace kav::cfg {

using TColourWords = std::array<std::uint16_t, 3>;

class TPWM_Reg1WordModel : public TPWM_Model {
  public:
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    std::uint16_t reg1_Red = 0;
    std::uint16_t reg1_Green = 0;
    std::uint16_t reg1_Blue = 0;
    bool Normal_Mode = true;  // kept and stored, not in the block

  protected:
    // Reads the register-1 words from "reg1" (or takes the defaults without an entry), then the
    // constructor tail.
    TPWM_Reg1WordModel(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                       std::uint32_t max_chncount, const TColourWords& reg1Defaults);
    void CopyReg1Words(const TPWM_Reg1WordModel& s);
};

class TPWM_Reg12WordModel : public TPWM_Reg1WordModel {
  public:
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    std::uint16_t reg2_Red = 0;
    std::uint16_t reg2_Green = 0;
    std::uint16_t reg2_Blue = 0;

  protected:
    // Also reads the register-2 words from "reg2".
    TPWM_Reg12WordModel(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                        std::uint32_t max_chncount, const TColourWords& reg1Defaults,
                        const TColourWords& reg2Defaults);
    void CopyReg12Words(const TPWM_Reg12WordModel& s);
    // Bits set in every register-2 word as it goes into the block.
    virtual std::uint16_t Reg2BlockBits() const { return 0; }
};

}  // namespace kav::cfg
