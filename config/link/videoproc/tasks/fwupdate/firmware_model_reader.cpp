/*
 * Fills a QIVFirmwareModel from a catalog entry, reading each attribute under the same name as its
 * field, so a new field needs a default in the struct and a line here.
 */
#include "config/link/videoproc/tasks/fwupdate/firmware_model_reader.h"

#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"

namespace kav::vp {

QIVFirmwareModel ReadQIVFirmwareModel(pugi::xml_node model) {
    QIVFirmwareModel m;
    // The field's own value goes in as the default, so the initialisers in QIVFirmwareModel are
    // the one place defaults are kept: Package_Data_Len stays 512 when the entry lacks that
    // attribute. The value passes through QIVAttrInt and is cast to 32 bits unsigned.
    const auto u32 = [&](const char* name, uint32_t& field) {
        field = static_cast<uint32_t>(QIVAttrInt(model, name, field));
    };
    const auto flag = [&](const char* name, bool& field) { field = QIVAttrBool(model, name, field); };
    u32("Package_Data_Len", m.Package_Data_Len);
    flag("Cascade_Enable", m.Cascade_Enable);
    flag("Enable_LCD", m.Enable_LCD);
    flag("Enable_DSP2", m.Enable_DSP2);
    flag("Enable_FPGA1", m.Enable_FPGA1);
    flag("Enable_FPGA2", m.Enable_FPGA2);
    flag("Enable_FPGA3", m.Enable_FPGA3);
    flag("Enable_TXC1", m.Enable_TXC1);
    flag("Enable_TXC2", m.Enable_TXC2);
    u32("Firmware_MCU_MCUSignal", m.Firmware_MCU_MCUSignal);
    u32("Firmware_MCU_MCUAddr", m.Firmware_MCU_MCUAddr);
    u32("Firmware_MCU_LCDSignal", m.Firmware_MCU_LCDSignal);
    u32("Firmware_MCU_LCDAddr", m.Firmware_MCU_LCDAddr);
    u32("Firmware_MCU_DSP1Addr", m.Firmware_MCU_DSP1Addr);
    u32("Firmware_MCU_DSP2Addr", m.Firmware_MCU_DSP2Addr);
    u32("Firmware_MCU_FPGA1Addr", m.Firmware_MCU_FPGA1Addr);
    u32("Firmware_MCU_FPGA2Addr", m.Firmware_MCU_FPGA2Addr);
    u32("Firmware_MCU_FPGA3Addr", m.Firmware_MCU_FPGA3Addr);
    u32("Firmware_MCU_VGASignal", m.Firmware_MCU_VGASignal);
    u32("Firmware_MCU_VGAAddr", m.Firmware_MCU_VGAAddr);
    u32("Firmware_MCU_DVISignal", m.Firmware_MCU_DVISignal);
    u32("Firmware_MCU_DVIAddr", m.Firmware_MCU_DVIAddr);
    u32("Firmware_MCU_HDMISignal", m.Firmware_MCU_HDMISignal);
    u32("Firmware_MCU_HDMIAddr", m.Firmware_MCU_HDMIAddr);
    return m;
}

}  // namespace kav::vp
