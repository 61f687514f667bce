/*
 * Fills a QIVLogoModel from the attributes of one catalog node. Each field is read by its own name
 * and passes its current value as the fallback, so the struct's initial values stand in for
 * whatever the node lacks.
 */
#include "config/link/videoproc/tasks/logo/logo_model_reader.h"

#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"

namespace kav::vp {

QIVLogoModel ReadQIVLogoModel(pugi::xml_node model) {
    QIVLogoModel m;
    const auto i32 = [&](const char* name, int32_t& field) {
        field = static_cast<int32_t>(QIVAttrInt(model, name, field));
    };
    // Addresses may be written in decimal in the catalog: 589824 becomes 0x90000.
    const auto u32 = [&](const char* name, uint32_t& field) {
        field = static_cast<uint32_t>(QIVAttrInt(model, name, field));
    };
    i32("LOGO_GrayType", m.LOGO_GrayType);
    i32("LOGO_Image_W", m.LOGO_Image_W);
    i32("LOGO_Image_H", m.LOGO_Image_H);
    u32("LOGO_Firmware_Signal", m.LOGO_Firmware_Signal);
    u32("LOGO_Firmware_Addr", m.LOGO_Firmware_Addr);
    u32("LOGO_Firmware_Sector", m.LOGO_Firmware_Sector);
    i32("LOGO_Type", m.LOGO_Type);
    u32("Package_Data_Len", m.Package_Data_Len);
    return m;
}

}  // namespace kav::vp
