/*
 * Keeps one parameter file per screen in step with the scan's decoder and loads it into the
 * support library. Assign copies the source's file and codes, then Init_PWM_Mode17_Info looks up
 * the scan and LoadSilanFile chooses between the own file and the factory default. That choice
 * compares the stored chip and decoder codes with fresh ones from the catalog, so the stored codes
 * must describe the file on disk.
 */
#include "config/model/registers/pwm_mode17.h"

#include <filesystem>
#include <system_error>

#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/shared_data.h"
#include "config/model/registers/chip_defaults.h"
#include "config/model/registers/silan_routines.h"
#include "config/model/regulon/regulon.h"
#include "config/model/regulon/silan_param_file.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {

namespace {

// Decode_Value of an entry that serves decoders without one of their own; also assumed when the
// attribute is absent.
constexpr std::int64_t kAnyDecoder = 255;

std::filesystem::path ConfigPath(const std::string& name) {
    return SharedData().Paths.ConfigFolder / name;
}

bool HasConfigFolder() {
    return !SharedData().Paths.ConfigFolder.empty();
}

bool IsOwnFile(const std::string& name) {
    std::error_code ec;
    return HasConfigFolder() && !name.empty() && std::filesystem::is_regular_file(ConfigPath(name), ec);
}

}  // namespace

TPWM_Mode17Class::TPWM_Mode17Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                   std::uint32_t max_chncount)
    : TPWM_Model(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    OwnerDpara().Freq_L_HR = 3;
    OwnerDpara().Freq_H_HR = 3;
    OwnerDpara().Freq_HR = 6;
}

void TPWM_Mode17Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode17Class>(Source, *this);
    DefaultSilanFile = s.DefaultSilanFile;
    if (HasConfigFolder() && !s.SilanFile.empty() && !SilanFile.empty()) {
        const std::filesystem::path from = ConfigPath(s.SilanFile);
        const std::filesystem::path to = ConfigPath(SilanFile);
        std::error_code ec;
        const bool same =
            from.lexically_normal() == to.lexically_normal() || std::filesystem::equivalent(from, to, ec);
        // With both names leading to one file, the removal below would delete the source's
        // parameters.
        if (!same) {
            // The old file goes even if the source has none; LoadSilanFile then finds no own file
            // and takes the factory default.
            std::filesystem::remove(to, ec);
            // The source keeps its own file: the copy gets a file of its own.
            if (std::filesystem::is_directory(to.parent_path(), ec) &&
                std::filesystem::is_regular_file(from, ec))
                std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        }
    }
    GammaMode = s.GammaMode;
    // Both codes must be set before the load: if they match this screen's, the copied file is
    // used, otherwise the factory default replaces it.
    FactoryChipID = s.FactoryChipID;
    FactoryDecode = s.FactoryDecode;
    Init_PWM_Mode17_Info(SilanFile);
}

TRegisterBlock TPWM_Mode17Class::BuildRegdata(const ScanJson& /*scan*/, const TRxc_DPARA& /*dpara*/) const {
    return {};
}

void TPWM_Mode17Class::ParseRegdata(std::span<const std::uint8_t> /*params*/) {}

void TPWM_Mode17Class::Init_PWM_Mode17_Info(const std::string& /*szSilanFile*/) {
    std::uint32_t scanCount = Owner().Scan;
    std::uint32_t confNum = Owner().Conf_Num;
    std::uint32_t routeSeq = Owner().RouteSeq;
    m_ScanObj = ScanJson::object();
    GetLibraryScan(Owner().ModuleType, scanCount, confNum, m_ScanObj, SharedData().ScanLibrary, routeSeq);
    LoadSilanFile(m_ScanObj, m_ChipTypeNode());
}

std::string TPWM_Mode17Class::Refresh_Def_FactoryInfo(const ScanJson& ScanObj, pugi::xml_node ChipTypeNode,
                                                      std::uint32_t& nFactoryChipID,
                                                      std::uint32_t& nFactoryDecode) const {
    const std::int64_t decode = ScanMparaInt(ScanObj, "Decode", 0);
    const ChipDefaults chip(ChipTypeNode);
    nFactoryChipID = static_cast<std::uint32_t>(chip.Int(ChipTypeNode, "Factory_ChipID", 4));
    pugi::xml_node fallback;
    // An exact match returns at once, while a 255 entry is only remembered, the last one winning.
    // With Decode 2 and entries 255, 1, 2, the third is used; with Decode 3, the first.
    for (pugi::xml_node info : chip.Group("Def_Paras").children()) {
        if (info.type() != pugi::node_element) continue;
        const std::int64_t value = chip.Int(info, "Decode_Value", kAnyDecoder);
        if (value == decode) {
            nFactoryDecode = static_cast<std::uint32_t>(chip.Int(info, "FactoryDecode", 0));
            return ReadXmlTextAttr(info, "Def_Paras_File", "pm_9929.dat");
        }
        if (value == kAnyDecoder) fallback = info;
    }
    if (!fallback) {
        nFactoryDecode = 0;
        return {};
    }
    nFactoryDecode = static_cast<std::uint32_t>(chip.Int(fallback, "FactoryDecode", 0));
    return ReadXmlTextAttr(fallback, "Def_Paras_File", "pm_9929.dat");
}

void TPWM_Mode17Class::LoadSilanFile(const ScanJson& ScanObj, pugi::xml_node ChipTypeNode) {
    std::uint32_t chipCode = 0;
    std::uint32_t decoder = 0;
    const std::string def = Refresh_Def_FactoryInfo(ScanObj, ChipTypeNode, chipCode, decoder);
    if (chipCode == FactoryChipID && decoder == FactoryDecode && IsOwnFile(SilanFile)) {
        LoadSilanDataFile(FactoryChipID, ConfigPath(SilanFile));
    } else {
        // An empty default name makes this the folder itself, which is no regular file, so the
        // library gets an empty buffer.
        LoadSilanDataFile(chipCode, SharedData().Paths.SilanFolder / def);
        SaveSilanParamFile(SilanFile);
    }
    DefaultSilanFile = def;
    // Stored only after the comparison above, which would otherwise always find the codes equal.
    FactoryChipID = chipCode;
    FactoryDecode = decoder;
}

void TPWM_Mode17Class::LoadSilanDataFile(std::uint32_t chipCode, const std::filesystem::path& path) {
    TRegulon& regulon = BoundRegulon();
    // The library is shut down and started again for the chip code before the buffer is loaded, so
    // the order of these calls matters.
    regulon.uniniDLL6619(2);
    regulon.iniDLL6619(static_cast<std::int32_t>(chipCode));
    std::vector<std::uint8_t> buffer;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) buffer = ReadSilanParamBuffer(path);
    regulon.loadConfigBuffer6619(buffer);
}

}  // namespace kav::cfg
