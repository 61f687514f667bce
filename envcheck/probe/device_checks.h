#pragma once
// Network, sound and installed-software checks, each read through the system sources.
#include <string>
#include <vector>

#include "envcheck/probe/system_sources.h"

namespace kav::envcheck {

// The first IPv4 address of an interface that is up and not the loopback; empty when none.
std::string LocalIPAddress(const SystemSources& sources);

struct NetworkCard {
    std::string name;         // interface name
    std::string description;  // "eth0 (e1000e)": the name and the kernel driver, when known
};
// Physical network cards: interfaces of /sys/class/net that sit on a device, by name.
std::vector<NetworkCard> NetworkCardList(const SystemSources& sources);
// True when the routing table has a default route (IPv4 or IPv6).
bool IsInternetConnected(const SystemSources& sources);

// Playback devices of the sound system (/proc/asound/pcm entries that can play).
int WaveOutputCount(const SystemSources& sources);

// The packet-capture library the player binds is in one of the system's library folders.
bool IsPacketCaptureInstalled(const SystemSources& sources);
// The kernel modules of the USB serial adapters.
inline constexpr const char* kSerialAdapterModules[] = {"cp210x", "pl2303"};
// Every serial adapter module is loaded, built into the kernel or installed for the running kernel.
bool IsSerialDriverInstalled(const SystemSources& sources);
// LibreOffice with its Writer and Calc modules: the document converters of the player.
bool IsDocumentConverterInstalled(const SystemSources& sources);
// LibreOffice with its Impress module: the presentation player.
bool IsPresentationPlayerInstalled(const SystemSources& sources);

// The firewall front end's switch: 1 on, 0 off, 9999 when no known firewall front end is set up.
inline constexpr int kFirewallUnknown = 9999;
int ReadFirewallState(const SystemSources& sources);

}  // namespace kav::envcheck
