#pragma once
// Register model of mode 17 (Silan LS9929): the chip's settings live in the Silan support library;
// the model keeps the factory chip data and the name of the screen's own parameter file in the Config
// folder, and loads that file (or the factory default of the Silan folder) into the library.
#include <cstdint>
#include <string>

#include "config/model/registers/pwm_model.h"

namespace kav::cfg {

class TPWM_Mode17Class : public TPWM_Model {
  public:
    // Sets the factory values and the high-refresh clock (3, 3, 6); reads no catalog data and does not
    // touch the support library.
    TPWM_Mode17Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                     std::uint32_t max_chncount);

    // Copies the default file name and the factory data, gives this model a copy of the source's
    // parameter file, then loads its file into the support library.
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode17Class"; }
    int Mode() const override { return 17; }
    // The chip's registers are not in the parameter area: the block is empty and Parse reads nothing.
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    std::string SilanFileName() const override { return SilanFile; }
    void SetSilanFileName(const std::string& name) override { SilanFile = name; }

    TRxc_DPARA& OwnerDPara() const { return OwnerDpara(); }
    std::int32_t GrayScale() const { return 16; }

    // Finds the screen's scan description in the scan library and loads the model's own SilanFile
    // (whatever the argument names).
    void Init_PWM_Mode17_Info(const std::string& szSilanFile);
    // Loads the screen's own file while chip and decoder codes stay the same; otherwise loads the
    // factory default for the decoder and saves it as the screen's own file.
    void LoadSilanFile(const ScanJson& ScanObj, pugi::xml_node ChipTypeNode);
    // The factory default file for the scan's decoder, with the chip and decoder codes from the chip's
    // "Def_Paras" entries; empty (and decoder 0) without a matching or fallback entry.
    std::string Refresh_Def_FactoryInfo(const ScanJson& ScanObj, pugi::xml_node ChipTypeNode,
                                        std::uint32_t& nFactoryChipID, std::uint32_t& nFactoryDecode) const;

    std::string DefaultSilanFile = "pm_9929.dat";
    std::string SilanFile;
    std::uint32_t GammaMode = 0;
    std::uint32_t FactoryChipID = 4;
    std::uint32_t FactoryDecode = 1;

  private:
    // Re-initialises the support library for the chip code and loads the file's values (none when the
    // file does not exist).
    void LoadSilanDataFile(std::uint32_t chipCode, const std::filesystem::path& path);

    ScanJson m_ScanObj;
};

}  // namespace kav::cfg
