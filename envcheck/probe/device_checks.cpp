/*
 * Answers the dialog's questions about network, sound and installed software by reading system
 * files and folders through SystemSources, without loading a library or sending traffic. The
 * software checks build lists of candidate folders and look in them for library files, office
 * modules or kernel modules. A file that can't be read counts as a negative result, not an error,
 * so each check still returns a usable value.
 */
#include "envcheck/probe/device_checks.h"

#include <algorithm>
#include <cctype>

#include "common/pcap/pcap_api.h"

namespace kav::envcheck {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Folders of shared libraries: the usual ones and their multiarch sub-folders.
std::vector<std::string> LibraryFolders(const SystemSources& sources) {
    // A child such as "x86_64-linux-gnu" adds "/usr/lib/x86_64-linux-gnu" right after its base.
    // Bases that link to one another can yield the same library twice, which doesn't matter to an
    // existence test.
    std::vector<std::string> folders;
    for (const std::string base : {"/lib", "/usr/lib", "/usr/local/lib", "/lib64", "/usr/lib64"}) {
        folders.push_back(base);
        for (const auto& child : sources.List(base)) {
            if (child.find("-linux-") != std::string::npos) folders.push_back(base + "/" + child);
        }
    }
    return folders;
}

// LibreOffice program folders: the distribution's and those of the upstream packages under /opt.
std::vector<std::string> OfficeProgramFolders(const SystemSources& sources) {
    std::vector<std::string> folders = {"/usr/lib/libreoffice/program"};
    for (const auto& child : sources.List("/opt")) {
        // The prefix match accepts versioned folder names, because upstream packages put their
        // version into the name.
        if (child.rfind("libreoffice", 0) == 0) folders.push_back("/opt/" + child + "/program");
    }
    return folders;
}

bool OfficeHasModules(const SystemSources& sources, std::initializer_list<const char*> modules) {
    for (const auto& folder : OfficeProgramFolders(sources)) {
        // The program and its modules must be in the same folder; pieces spread over two
        // installations don't add up to one.
        if (!sources.Exists(folder + "/soffice")) continue;
        if (std::all_of(modules.begin(), modules.end(),
                        [&](const char* m) { return sources.Exists(folder + "/" + m); })) {
            return true;
        }
    }
    return false;
}

bool ListsModule(const std::optional<std::string>& list, std::string_view module) {
    if (!list) return false;
    // The leading slash stops a longer name that merely ends in the module's name from matching.
    // Leaving the end open after ".ko" lets compressed files such as "cp210x.ko.xz" match too.
    const std::string needle = "/" + std::string(module) + ".ko";
    for (std::string_view line : SplitLines(*list)) {
        // In modules.dep the text after the colon names the modules this one depends on, so it is
        // cut off. Lines of modules.builtin have no colon and are searched whole.
        const std::string_view path = line.substr(0, line.find(':'));
        if (path.find(needle) != std::string_view::npos) return true;
    }
    return false;
}

bool ModuleAvailable(const SystemSources& sources, std::string_view module, const std::string& release) {
    // A loaded module has a folder here, which settles the question without knowing the kernel
    // release. The lists on disk are needed for modules that are installed but not loaded.
    if (sources.Exists("/sys/module/" + std::string(module))) return true;
    // Without a release the paths below would not point at the running kernel's folder.
    if (release.empty()) return false;
    for (const std::string base : {"/lib/modules/", "/usr/lib/modules/"}) {
        const std::string folder = base + release;
        if (ListsModule(sources.ReadText(folder + "/modules.builtin"), module) ||
            ListsModule(sources.ReadText(folder + "/modules.dep"), module)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string LocalIPAddress(const SystemSources& sources) {
    // The address source is a callable that may be unset; calling it then would fail, so the
    // answer is empty.
    if (!sources.interfaceAddresses) return {};
    for (const auto& a : sources.interfaceAddresses()) {
        if (a.up && !a.loopback && !a.ipv4.empty()) return a.ipv4;
    }
    return {};
}

std::vector<NetworkCard> NetworkCardList(const SystemSources& sources) {
    std::vector<NetworkCard> cards;
    for (const auto& name : sources.List("/sys/class/net")) {
        const std::string folder = "/sys/class/net/" + name;
        // Virtual interfaces such as the loopback or a bridge have no "device" entry and are
        // skipped here.
        if (!sources.Exists(folder + "/device")) continue;
        // The description starts as the bare name, so it is still filled when no driver can be
        // read.
        NetworkCard card{name, name};
        if (auto uevent = sources.ReadText(folder + "/device/uevent")) {
            if (auto driver = FieldValue(*uevent, "DRIVER", '='); driver && !driver->empty())
                card.description += " (" + *driver + ")";
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

bool IsInternetConnected(const SystemSources& sources) {
    if (auto routes = sources.ReadText("/proc/net/route")) {
        for (std::string_view line : SplitLines(*routes)) {
            // Iface Destination Gateway Flags ...; the default route has destination 00000000.
            const auto fields = Trim(line);
            // The first blank ends the interface name and the destination follows it: "eth0
            // 00000000 0102A8C0" leaves "00000000" as the next eight characters. The heading line
            // fails this comparison by itself.
            const auto tab = fields.find_first_of(" \t");
            if (tab == std::string_view::npos) continue;
            if (Trim(fields.substr(tab)).substr(0, 8) == "00000000") return true;
        }
    }
    if (auto routes = sources.ReadText("/proc/net/ipv6_route")) {
        for (std::string_view line : SplitLines(*routes)) {
            // destination (32 hex digits) and its prefix length first; "lo" routes are not a way out.
            const std::string_view t = Trim(line);
            // The 35 characters are 32 zeros, a space and the prefix length "00", which together
            // mean the default route. The interface is the last column; the kernel may keep an
            // unreachable default route on "lo", which must not count.
            if (t.size() > 35 && t.substr(0, 35) == std::string(32, '0') + " 00" &&
                t.substr(t.find_last_of(" \t") + 1) != "lo") {
                return true;
            }
        }
    }
    return false;
}

int WaveOutputCount(const SystemSources& sources) {
    auto pcm = sources.ReadText("/proc/asound/pcm");
    if (!pcm) return 0;
    int count = 0;
    for (std::string_view line : SplitLines(*pcm)) {
        // Each line describes one device, so a device that both plays and records adds one.
        if (line.find("playback") != std::string_view::npos) ++count;
    }
    return count;
}

bool IsPacketCaptureInstalled(const SystemSources& sources) {
    for (const auto& folder : LibraryFolders(sources)) {
        // The names come from the shared pcap code, so this check looks for the same files as that
        // code lists.
        for (std::string_view name : kav::common::SystemPcapLibraryNames()) {
            if (sources.Exists(folder + "/" + std::string(name))) return true;
        }
    }
    return false;
}

bool IsSerialDriverInstalled(const SystemSources& sources) {
    // The release is read once and passed on, so both modules are looked up for the same kernel.
    const std::string release = sources.ReadLine("/proc/sys/kernel/osrelease");
    return std::all_of(std::begin(kSerialAdapterModules), std::end(kSerialAdapterModules),
                       [&](const char* m) { return ModuleAvailable(sources, m, release); });
}

bool IsDocumentConverterInstalled(const SystemSources& sources) {
    return OfficeHasModules(sources, {"libswlo.so", "libsclo.so"});
}

bool IsPresentationPlayerInstalled(const SystemSources& sources) {
    return OfficeHasModules(sources, {"libsdlo.so"});
}

int ReadFirewallState(const SystemSources& sources) {
    if (auto conf = sources.ReadText("/etc/ufw/ufw.conf")) {
        // An ENABLED entry decides alone, even if firewalld is also present: "yes" in any letter
        // case gives 1, anything else 0. A file without the entry falls through to the firewalld
        // test.
        if (auto enabled = FieldValue(*conf, "ENABLED", '=')) return Lower(*enabled) == "yes" ? 1 : 0;
    }
    // The configuration folder shows that firewalld is installed, and the pid file that its
    // service is running.
    if (sources.Exists("/etc/firewalld")) return sources.Exists("/run/firewalld/firewalld.pid") ? 1 : 0;
    return kFirewallUnknown;
}

}  // namespace kav::envcheck
