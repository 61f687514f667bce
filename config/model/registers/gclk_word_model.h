#pragma once
// What the GCLK-frequency models of modes 8 and 10 share: three stored register-1 words and a 50-byte
// block with the timing figures, the computed GCLK level twice and the words.
#include "config/model/registers/gclk_model.h"

namespace kav::cfg {

class TPWM_GClkWordModel : public TPWM_GClkModel {
  public:
    std::uint16_t reg1_Red = 0;
    std::uint16_t reg1_Green = 0;
    std::uint16_t reg1_Blue = 0;

    // The model itself gives every byte of its block.
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    TRegisterBlock BuildRegdata() const;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

  protected:
    using TPWM_GClkModel::TPWM_GClkModel;

    // Reads "reg1_Red", "reg1_Green", "reg1_Blue" of "reg1" (or takes `defaultWord` without an entry),
    // then applies the constructor tail. Call after the acceleration lookup.
    void ReadWords(std::uint16_t defaultWord);
    void CopyWords(const TPWM_GClkWordModel& s);
};

}  // namespace kav::cfg
