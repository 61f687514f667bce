/*
 * Turns a device's firmware record into the text lines of a version listing, with a note when its
 * function bits and the catalog disagree. The catalog entry for the MCU's reported type decides
 * which optional parts get a section and supplies the two function codes behind the note. Lines
 * are collected in display order, a heading before its values, and then moved into the result.
 * Labels pass through Tr as they are added.
 */
#include "config/videoproc/ui/console/qiv_version_list.h"

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"

namespace kav::vp {
namespace {

// The product named in the note about software that is too old.
constexpr const char* kProductName = "Kavrinova";

// What the catalog says of the model's parts.
struct ModelParts {
    std::string name = "Unknown";
    bool dsp2 = false, txc1 = false, txc2 = false, fpga1 = false, fpga2 = false, fpga3 = false,
         barCode = false;
    std::uint16_t funCodePc = 0;
    std::int64_t funCodeMcu = 0;
};

// Returns the defaults when the MCU failed or its type has no catalog model. The name is then
// "Unknown", no optional part is listed, and both function codes are 0, which also keeps the note
// empty.
ModelParts ReadParts(pugi::xml_node classList, const cfg::tag_QIVFirmware& fw) {
    ModelParts p;
    if (fw.MCU_Failed) return p;
    const TQIVModelMatch match = FindQIVModelNode(classList, fw.MCU_Version.QIV_Type);
    if (!match) return p;
    const pugi::xml_node m = match.model;
    p.name = QIVAttrText(m, "QIV_Name", "Unknown");
    p.dsp2 = QIVAttrBool(m, "Enable_DSP2", false);
    p.txc1 = QIVAttrBool(m, "Enable_TXC1", false);
    p.txc2 = QIVAttrBool(m, "Enable_TXC2", false);
    p.fpga1 = QIVAttrBool(m, "Enable_FPGA1", false);
    p.fpga2 = QIVAttrBool(m, "Enable_FPGA2", false);
    p.fpga3 = QIVAttrBool(m, "Enable_FPGA3", false);
    p.barCode = QIVAttrBool(m, "Enable_BarCode", false);
    p.funCodePc = static_cast<std::uint16_t>(QIVAttrInt(m, "FunCode_PC", 0) & 0xFFFF);
    p.funCodeMcu = QIVAttrInt(m, "FunCode_MCU", 0);
    return p;
}

// `format` with its first "%s" filled by `a` and its second by `b`.
std::string Fill2(std::string format, const std::string& a, const std::string& b) {
    // Each pass searches from the start, so the second value lands in the next "%s" left after the
    // first replacement. A translated text must therefore keep the order of the two values; one
    // with fewer placeholders simply drops the rest.
    for (const std::string* value : {&a, &b}) {
        const auto at = format.find("%s");
        if (at == std::string::npos) break;
        format.replace(at, 2, *value);
    }
    return format;
}

class Lines {
  public:
    void Value(const char* label, const std::string& value) { out.push_back(Tr(label) + ":  " + value); }
    void Heading(const char* heading) { out.push_back(Tr(heading) + ": "); }
    void Unknown() { out.push_back(Tr("Unknown")); }
    // A part's version (and its firmware area when `factoryLocation` is given).
    void Part(bool failed, const cfg::tag_QIVVersion& v, int factoryLocation = -1) {
        // A failed part gets a single "Unknown" line, and nothing else of its record is read.
        if (failed) {
            Unknown();
            return;
        }
        Value("Version", v.Firmware_Version);
        // The location that counts as factory differs by part: the MCU passes 0, the TXC parts 7.
        // The FPGA parts keep the default -1 and get no area line.
        if (factoryLocation >= 0)
            Value("Firmware area", Tr(v.Firmware_Location == factoryLocation ? "Factory firmware area"
                                                                             : "Update firmware area"));
    }
    std::vector<std::string> out;
};

}  // namespace

TQIVVersionListing QIVVersionLines(pugi::xml_node classList, const cfg::tag_QIVFirmware& fw,
                                   std::uint16_t protocol) {
    const ModelParts p = ReadParts(classList, fw);
    Lines l;
    l.Value("Device type", p.name);
    l.Value("Device ID", std::to_string(fw.Address_No));
    // A bar-code of any length but 16 is left out rather than shown in part.
    if (p.barCode && !fw.MCU_Failed && fw.BarCode_Data.size() == 16)
        l.Value("Device bar-code", fw.BarCode_Data);
    l.Heading("MCU");
    l.Part(fw.MCU_Failed, fw.MCU_Version, 0);
    l.Heading(p.dsp2 ? "DSP1" : "DSP");
    if (fw.DSP1_Failed) {
        l.Unknown();
    } else {
        l.Value("Version", fw.DSP1_Version.Firmware_Version);
        // Only protocol 0 adds the separate software and hardware numbers.
        if (protocol == 0) {
            l.Value("Software Version", std::to_string(fw.DSP1_Version.Software_Version));
            l.Value("Hardware Version", std::to_string(fw.DSP1_Version.Hardware_Version));
        }
    }
    if (p.fpga1) {
        // The number appears only when a second or third FPGA needs telling apart.
        l.Heading(p.fpga2 || p.fpga3 ? "FPGA1" : "FPGA");
        l.Part(fw.FPGA1_Failed, fw.FPGA1_Version);
    }
    if (p.fpga2) {
        l.Heading("FPGA2");
        l.Part(fw.FPGA2_Failed, fw.FPGA2_Version);
    }
    if (p.fpga3) {
        l.Heading("FPGA3");
        l.Part(fw.FPGA3_Failed, fw.FPGA3_Version);
    }
    if (p.txc1) {
        if (protocol == 0)
            l.Heading("FPGA");
        else if (protocol <= 3)
            l.Heading(p.txc2 ? "FPGA1" : "FPGA");
        l.Part(fw.Txc1_Failed, fw.Txc1_Version, 7);
    }
    if (p.txc2) {
        l.Heading("FPGA2");
        l.Part(fw.Txc2_Failed, fw.Txc2_Version, 7);
    }

    TQIVVersionListing listing{std::move(l.out), {}};
    const std::uint8_t function = fw.MCU_Version.Firmware_Function;
    const std::string device = Tr(kDeviceWord);
    // Bit 7 of the code turns this check on, and bits 0 to 2 give the highest function bit
    // accepted. With 0x82 the shift is 3, so function 0x07 gives 0 and passes, while 0x08 gives 1
    // and sets the note.
    if ((p.funCodePc & 0x80) != 0 && (function >> ((p.funCodePc & 7) + 1)) != 0) {
        listing.note =
            Tr("Note: ") + Fill2(Tr("%s functionality has been updated and cannot be supported by the "
                                    "current software. It is recommended to update the %s software."),
                                 device, kProductName);
    } else if (p.funCodeMcu != 0 && (function & p.funCodeMcu) != p.funCodeMcu) {
        // Reached only when the first check did not fire. Every bit of the catalog's MCU code must
        // be set in the device's function byte: code 0x07 with function 0x05 leaves 0x05, so the
        // note appears. A code of 0 skips the check.
        listing.note =
            Tr("Note: ") + Fill2(Tr("%s functionality has been updated. It is recommended to upgrade "
                                    "the latest %s firmware."),
                                 device, p.name);
    }
    return listing;
}

}  // namespace kav::vp
