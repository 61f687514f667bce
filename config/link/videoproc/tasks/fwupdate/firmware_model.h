#pragma once
// What the firmware update needs to know of a device model: the catalog attributes that say which parts
// it has and where each part lives in its flash.
#include <cstdint>

namespace kav::vp {

// Read from the model's catalog entry; a missing attribute takes the default shown (and is added to
// the entry with it).
struct QIVFirmwareModel {
    uint32_t Package_Data_Len = 512;  // bytes per flash write frame
    bool Cascade_Enable = false;
    bool Enable_LCD = false;
    bool Enable_DSP2 = false;
    bool Enable_FPGA1 = false;
    bool Enable_FPGA2 = false;
    bool Enable_FPGA3 = false;
    bool Enable_TXC1 = false;
    bool Enable_TXC2 = false;
    // A "Signal" address holds the part's validity mark, the matching "Addr" the part's data.
    uint32_t Firmware_MCU_MCUSignal = 0;
    uint32_t Firmware_MCU_MCUAddr = 0;
    uint32_t Firmware_MCU_LCDSignal = 0;
    uint32_t Firmware_MCU_LCDAddr = 0;
    uint32_t Firmware_MCU_DSP1Addr = 0;
    uint32_t Firmware_MCU_DSP2Addr = 0;
    uint32_t Firmware_MCU_FPGA1Addr = 0;
    uint32_t Firmware_MCU_FPGA2Addr = 0;
    uint32_t Firmware_MCU_FPGA3Addr = 0;
    uint32_t Firmware_MCU_VGASignal = 0;
    uint32_t Firmware_MCU_VGAAddr = 0;
    uint32_t Firmware_MCU_DVISignal = 0;
    uint32_t Firmware_MCU_DVIAddr = 0;
    uint32_t Firmware_MCU_HDMISignal = 0;
    uint32_t Firmware_MCU_HDMIAddr = 0;
};

}  // namespace kav::vp
