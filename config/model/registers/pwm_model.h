#pragma once
// The frame of the driver-chip register models: one class per PWM mode ("Pwm_Mode" of the chip
// catalog), each holding the chip's register values, computing the screen's frame timing and building
// and parsing the register block at offset 960 of the receiving card's parameter area.
#include <cstdint>
#include <span>
#include <string>

#include <pugixml.hpp>

#include "config/model/registers/register_block.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/persistent.h"
#include "config/model/screen/rxc_dpara.h"
#include "config/model/screen/screen.h"

namespace kav::cfg {

class TPWM_Model : public TPersistent {
  public:
    // Keeps the references (none owned); `chiptypenode` may be null.
    TPWM_Model(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
               std::uint32_t max_chncount);

    // The catalog's "Pwm_Mode" this class serves.
    virtual int Mode() const = 0;

    // The register block for the scan description and display parameters (45 or 50 bytes).
    virtual TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const = 0;
    // Takes the model's values from a read-back parameter area (the block starts at byte 960).
    // Throws std::out_of_range when the area is too short.
    virtual void ParseRegdata(std::span<const std::uint8_t> params) = 0;

    // The Silan data-file name; only the Silan model keeps one (empty otherwise, and setting it does
    // nothing).
    virtual std::string SilanFileName() const { return {}; }
    virtual void SetSilanFileName(const std::string& /*name*/) {}

    // Card limits from the screen's scan and its scan description.
    virtual std::uint32_t Rxc_MaxWidth() const;
    virtual std::uint32_t Rxc_MaxHeight() const;

    TScreen& Owner() const { return *FOwner; }
    TRxc_DPARA& OwnerDpara() const { return *FOwnerDpara; }
    pugi::xml_node m_ChipTypeNode() const { return Fm_ChipTypeNode; }
    std::uint32_t FMax_ChnCount() const { return FMax_ChnCount_; }

    // Stored settings held by most modes.
    std::uint8_t GClk_LevelL = 3;
    std::uint8_t GClk_LevelH = 3;
    std::uint32_t Decrease = 0;  // kept and stored, used by no computation

  protected:
    // The constructor tail: the high-refresh GCLK settings of the display parameters, and the model's
    // levels copied from them.
    void SetGClkSettings(std::uint8_t freqL, std::uint8_t freqH, std::uint8_t freq);

  private:
    TScreen* FOwner;
    TRxc_DPARA* FOwnerDpara;
    pugi::xml_node Fm_ChipTypeNode;
    std::uint32_t FMax_ChnCount_;
};

}  // namespace kav::cfg
