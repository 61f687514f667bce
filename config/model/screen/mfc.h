#pragma once
// A multi-function card: sensors and relay outputs behind a sending-card port.
#include <cstdint>

#include "config/model/common/enums.h"
#include "config/model/screen/persistent.h"

namespace kav::cfg {

class TMfc : public TPersistent {
  public:
    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TMfc"; }

    bool Enabled = false;
    std::uint32_t TxcOrd = 0;
    std::uint32_t TxcPortOrd = 0;
    std::uint8_t TP0_Type = 2;
    std::uint8_t TP1_Type = 2;
    std::uint16_t TP0_Value = 0;
    std::uint16_t TP1_Value = 0;
    std::uint8_t TP0_H_IO = 255;  // relay switched at the high point; 255 none
    std::uint8_t TP0_L_IO = 255;
    std::uint8_t TP1_H_IO = 255;
    std::uint8_t TP1_L_IO = 255;
    bool TP0_Status = false;
    bool TP1_Status = false;
    std::uint8_t Hum0_Type = 2;
    std::uint8_t Hum1_Type = 2;
    std::uint16_t Hum0_Value = 0;
    std::uint16_t Hum1_Value = 0;
    std::uint8_t Hum0_H_IO = 255;
    std::uint8_t Hum1_H_IO = 255;
    bool Hum0_Status = false;
    bool Hum1_Status = false;
    std::uint8_t BRI_Type = BRI_Type_None;
    bool BRI_Status = false;
    std::uint16_t BRI_Value = 0;
    TSmoke_Status SM_Status = Smoke_Status_Normal;
    std::uint8_t SM_IO = 255;
    std::uint16_t Audio_MClk = 0;
    std::uint16_t Audio_FPS = 0;
    std::uint8_t IO_Status = 255;  // bit n-1 for relay n, 1 open
    std::uint8_t IO_Enabled = 0;   // relays the next relay command changes
    std::uint8_t IOE_Status = 255;
};

}  // namespace kav::cfg
