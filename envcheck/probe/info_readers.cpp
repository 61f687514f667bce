/*
 * Fills the system, display and sound records from /proc, /sys and the PCI id list. The display
 * and sound readers first find a card and return false, leaving the record untouched, when there
 * is none; the system reader always succeeds. Values go through SetField, which cuts them to the
 * field's capacity, and a value that can't be read usually ends up as an empty text. The graphics
 * version is read separately as well, and the system record reuses it.
 */
#include "envcheck/probe/info_readers.h"

#include <cctype>
#include <cstdlib>

#include "envcheck/probe/edid.h"
#include "envcheck/probe/machine_checks.h"

namespace kav::envcheck {
namespace {

// The PCI id list writes ids without the prefix, so it must go before the lookup compares them.
std::string Hex4(std::string id) {  // "0x8086" -> "8086"
    if (id.rfind("0x", 0) == 0) id = id.substr(2);
    return id;
}

// Names from the PCI id list of the system (pci.ids), when it is installed.
struct PciNames {
    std::string vendor;
    std::string device;
};
// Vendor lines start in the first column, their devices after one tab and subsystems after two.
// Either name stays empty when its id isn't listed.
PciNames LookUpPciNames(const SystemSources& sources, const std::string& vendor, const std::string& device) {
    PciNames names;
    auto list = sources.ReadText("/usr/share/misc/pci.ids");
    if (!list) list = sources.ReadText("/usr/share/hwdata/pci.ids");
    if (!list) return names;
    bool inVendor = false;
    for (std::string_view line : SplitLines(*list)) {
        if (line.empty() || line.front() == '#') continue;
        if (line.front() != '\t') {
            // The next vendor line ends the block. Reading on could pick up another vendor's
            // device, since device ids are unique only within a vendor.
            if (inVendor) break;
            if (line.size() > 6 && line.substr(0, 4) == vendor) {
                inVendor = true;
                names.vendor = std::string(Trim(line.substr(4)));
            }
        } else if (inVendor && line.size() > 7 && line[1] != '\t' && line.substr(1, 4) == device) {
            // The tab and the four id digits take five characters; the rest is the name. Lines
            // with a second tab were ruled out above, because a subsystem's id could equal the
            // device id.
            names.device = std::string(Trim(line.substr(5)));
            break;
        }
    }
    return names;
}

std::string DriverOf(const SystemSources& sources, const std::string& deviceFolder) {
    auto uevent = sources.ReadText(deviceFolder + "/uevent");
    // An empty text stands for both a missing uevent file and a device with no driver bound.
    return uevent ? FieldValue(*uevent, "DRIVER", '=').value_or("") : "";
}

std::optional<std::string> FirstDrmCard(const SystemSources& sources) {
    for (const auto& name : sources.List("/sys/class/drm")) {
        // Outputs share this folder under names such as "card0-HDMI-A-1", so a dash means the
        // entry is not a card itself.
        if (name.rfind("card", 0) == 0 && name.find('-') == std::string::npos) return name;
    }
    return std::nullopt;
}

std::string MegabytesText(const std::string& bytesText) {
    // An unknown size stays empty instead of showing as "0 MB".
    if (bytesText.empty()) return {};
    const double bytes = std::strtod(bytesText.c_str(), nullptr);
    // The input is in bytes: 8589934592 becomes "8192 MB". The cast drops any fraction.
    return std::to_string(static_cast<long long>(bytes / 1048576.0)) + " MB";
}

}  // namespace

std::optional<std::string> ReadGraphicsVersion(const SystemSources& sources) {
    auto card = FirstDrmCard(sources);
    if (!card) return std::nullopt;
    const std::string driver = DriverOf(sources, "/sys/class/drm/" + *card + "/device");
    // A card without a known driver still gives "DRM"; nullopt is kept for a system with no card.
    return driver.empty() ? std::string("DRM") : "DRM " + driver;
}

bool ReadSystemInfo(const SystemSources& sources, const SystemInfoContext& context, Tdxdiag_SysInfo& info) {
    using R = Tdxdiag_SysInfo;
    // Having no graphics card is not an error here; both graphics fields become empty.
    const std::string graphics = ReadGraphicsVersion(sources).value_or("");
    SetField(info.m_szDirectXVersionLongEnglish, graphics, R::kShort);
    SetField(info.m_szDirectXVersionEnglish, graphics, R::kShort);
    SetField(info.m_szOSLocalized, OperatingSystemText(sources), R::kShort);
    SetField(info.m_szTimeLocalized, context.timeText, R::kShort);
    SetField(info.m_szDxDiagVersion, context.readerVersion, R::kShort);
    const ProcessorInfo cpu = ReadProcessorInfo(sources);
    // With no name, four processors at 2.4 GHz read "CPU (4 CPUs), ~2.40GHz". The speed is left
    // out when it is unknown.
    std::string processor = cpu.name.empty() ? "CPU" : cpu.name;
    processor += " (" + std::to_string(cpu.logicalCount) + " CPUs)";
    if (cpu.ghz > 0) processor += ", ~" + FormatTwoDecimals(cpu.ghz) + "GHz";
    SetField(info.m_szProcessorEnglish, processor, R::kLong);
    SetField(info.m_szLanguagesLocalized, context.languages, R::kShort);
    if (auto meminfo = sources.ReadText("/proc/meminfo")) {
        // The values are in kB with the unit behind them, where strtod stops. A total of 2097148
        // and 1048572 free give "1024MB used, 1023MB available", as the casts round down.
        const double total =
            std::strtod(FieldValue(*meminfo, "SwapTotal", ':').value_or("0").c_str(), nullptr);
        const double free = std::strtod(FieldValue(*meminfo, "SwapFree", ':').value_or("0").c_str(), nullptr);
        SetField(info.m_szPageFileLocalized,
                 std::to_string(static_cast<long long>((total - free) / 1024)) + "MB used, " +
                     std::to_string(static_cast<long long>(free / 1024)) + "MB available",
                 R::kLong);
    }
    SetField(info.m_szSystemManufacturerEnglish, sources.ReadLine("/sys/class/dmi/id/sys_vendor"), R::kLong);
    SetField(info.m_szSystemModelEnglish, sources.ReadLine("/sys/class/dmi/id/product_name"), R::kShort);
    std::string bios = sources.ReadLine("/sys/class/dmi/id/bios_vendor");
    for (const char* part : {"/sys/class/dmi/id/bios_version", "/sys/class/dmi/id/bios_date"}) {
        const std::string text = sources.ReadLine(part);
        // The space goes in only between two texts that exist, so a missing vendor or version
        // leaves no stray blank.
        if (!text.empty()) bios += (bios.empty() ? "" : " ") + text;
    }
    SetField(info.m_szBIOSEnglish, bios, R::kLong);
    const int memory = PhysicalMemoryMB(sources);
    // A reading of 0 means the size is unknown and gives an empty field.
    SetField(info.m_szPhysicalMemoryEnglish, memory > 0 ? std::to_string(memory) + "MB RAM" : "", R::kShort);
    SetField(info.m_szCSDVersion, sources.ReadLine("/proc/sys/kernel/version"), R::kShort);
    SetField(info.m_szMachineNameLocalized, sources.ReadLine("/proc/sys/kernel/hostname"), R::kLong);
    return true;
}

bool ReadDisplayInfo(const SystemSources& sources, Tdxdiag_DisplayInfo& info) {
    using R = Tdxdiag_DisplayInfo;
    auto card = FirstDrmCard(sources);
    // This return comes before the first SetField, so the caller's record is unchanged when there
    // is no card.
    if (!card) return false;
    const std::string folder = "/sys/class/drm/" + *card;
    const std::string device = folder + "/device";
    const std::string vendorId = Hex4(sources.ReadLine(device + "/vendor"));
    const std::string deviceId = Hex4(sources.ReadLine(device + "/device"));
    const PciNames names = LookUpPciNames(sources, vendorId, deviceId);
    const std::string driver = DriverOf(sources, device);

    // The listed device name is preferred, with the driver's name in its place when the id list is
    // absent or lacks the device.
    std::string description = names.device.empty() ? driver : names.device;
    if (!vendorId.empty()) description += " (" + vendorId + ":" + deviceId + ")";
    SetField(info.m_szDescription, description, R::kLong);
    SetField(info.m_szManufacturer, names.vendor.empty() ? vendorId : names.vendor, R::kLong);
    SetField(info.m_szChipType, deviceId.empty() ? "" : "0x" + deviceId, R::kShort);
    SetField(info.m_szDisplayMemoryEnglish, MegabytesText(sources.ReadLine(device + "/mem_info_vram_total")),
             R::kShort);
    SetField(info.m_szDriverName, driver, R::kShort);
    std::string version = driver.empty() ? "" : sources.ReadLine("/sys/module/" + driver + "/version");
    // Many drivers that ship with the kernel publish no version of their own, so the kernel
    // release stands in for it.
    if (version.empty()) version = sources.ReadLine("/proc/sys/kernel/osrelease");
    SetField(info.m_szDriverVersion, version, R::kShort);

    // The first connected output: its mode and its monitor.
    bool hasOutputs = false;
    for (const auto& name : sources.List("/sys/class/drm")) {
        // The dash in the prefix keeps the outputs of "card10" from being taken for those of
        // "card1".
        if (name.rfind(*card + "-", 0) != 0) continue;
        // Set before the connection test: a card whose outputs are all unplugged still counts as
        // able to drive a display.
        hasOutputs = true;
        const std::string output = "/sys/class/drm/" + name;
        if (sources.ReadLine(output + "/status") != "connected") continue;
        std::string mode = sources.ReadLine(output + "/modes");
        std::optional<EdidInfo> edid;
        // A block that ParseEdid rejects leaves edid empty, and the monitor name is then not set.
        if (auto bytes = sources.ReadBytes(output + "/edid")) edid = ParseEdid(*bytes);
        // The kernel's mode list comes first; the monitor's own preferred size is used when that
        // list is empty.
        if (mode.empty() && edid && edid->preferredWidth > 0)
            mode = std::to_string(edid->preferredWidth) + "x" + std::to_string(edid->preferredHeight);
        // Spaces out the first "x", so "1920x1080" becomes "1920 x 1080". An empty mode has no "x"
        // and passes through.
        if (auto x = mode.find('x'); x != std::string::npos)
            mode = mode.substr(0, x) + " x " + mode.substr(x + 1);
        SetField(info.m_szDisplayModeEnglish, mode, R::kShort);
        if (edid) {
            // A monitor without a name descriptor is shown by its maker id and product code, such
            // as "DEL 1234".
            SetField(info.m_szMonitorName,
                     edid->monitorName.empty() ? edid->manufacturer + " " + std::to_string(edid->productCode)
                                               : edid->monitorName,
                     R::kShort);
        }
        // Stops at the first connected output, so a second monitor can't overwrite its mode and
        // name.
        break;
    }
    SetField(info.m_szDDIVersionEnglish, "DRM", R::kShort);
    SetField(info.m_szDriverModelEnglish, hasOutputs ? "DRM/KMS" : "DRM", R::kShort);
    bool renderNode = false;
    // A render node, such as "renderD128", is the kernel's entry point for drawing without a
    // display. Finding one sets the 3D status and both 3D flags, independently of the outputs.
    for (const auto& name : sources.List("/sys/class/drm"))
        renderNode = renderNode || name.rfind("renderD", 0) == 0;
    SetField(info.m_szDDStatusEnglish, hasOutputs ? "Enabled" : "Not Available", R::kShort);
    SetField(info.m_szD3DStatusEnglish, renderNode ? "Enabled" : "Not Available", R::kShort);
    SetField(info.m_szAGPStatusEnglish, "Not Available", R::kShort);
    info.m_bDDAccelerationEnabled = hasOutputs;
    info.m_b3DAccelerationExists = info.m_b3DAccelerationEnabled = renderNode;
    return true;
}

bool ReadAudioInfo(const SystemSources& sources, Tdxdiag_AudioInfo& info) {
    constexpr auto kCap = Tdxdiag_AudioInfo::kCapacity;
    auto cards = sources.ReadText("/proc/asound/cards");
    if (!cards) return false;
    // " 0 [PCH            ]: HDA-Intel - HDA Intel PCH" and a second line with the long name.
    std::string index, description;
    for (std::string_view line : SplitLines(*cards)) {
        const std::string_view t = Trim(line);
        const auto bracket = t.find(" [");
        // The empty test must come first, because t[0] is read last. The digit and bracket tests
        // skip the long-name lines and the notice printed when there are no cards.
        if (t.empty() || bracket == std::string_view::npos || !std::isdigit(static_cast<unsigned char>(t[0])))
            continue;
        // The header line above gives index "0" and description "HDA Intel PCH". The index then
        // forms the card's folder name, "card0".
        index = std::string(t.substr(0, bracket));
        const auto dash = t.find(" - ");
        description = dash == std::string_view::npos ? std::string() : std::string(t.substr(dash + 3));
        break;
    }
    // The file can exist without listing a card, so its presence alone doesn't mean success.
    if (index.empty()) return false;
    const std::string device = "/sys/class/sound/card" + index + "/device";
    SetField(info.m_szDescription, description, kCap);
    SetField(info.m_szHardwareID, sources.ReadLine(device + "/modalias"), kCap);
    SetField(info.m_szManufacturerID, sources.ReadLine(device + "/vendor"), kCap);
    SetField(info.m_szProductID, sources.ReadLine(device + "/device"), kCap);
    const std::string bus = sources.ReadLine(device + "/modalias");
    // The text before the colon of a modalias names the bus, such as "pci" or "usb"; without a
    // colon the whole text is kept.
    SetField(info.m_szType, bus.substr(0, bus.find(':')), kCap);
    // Card 0 is the one ALSA uses by default unless it is configured otherwise.
    info.m_bDefaultSoundPlayback = info.m_bDefaultVoicePlayback = index == "0";
    SetField(info.m_szDriverName, DriverOf(sources, device), kCap);
    std::string version = sources.ReadLine("/proc/asound/version");
    // Skips the eight characters of "Version " and what precedes them: a line ending in "Version
    // k5.15.0." leaves "k5.15.0." and the loop below drops the full stop. Text without that word
    // is kept.
    if (auto at = version.find("Version "); at != std::string::npos) version = version.substr(at + 8);
    while (!version.empty() && version.back() == '.')
        version.pop_back();
    SetField(info.m_szDriverVersion, version, kCap);
    SetField(info.m_szProvider, "ALSA", kCap);
    return true;
}

}  // namespace kav::envcheck
