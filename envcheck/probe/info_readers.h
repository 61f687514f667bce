#pragma once
// Fill the three information records from the machine: the system from /proc, /sys/class/dmi and
// os-release, the display from the first card of /sys/class/drm and its monitor's EDID, the sound
// from the first ALSA card.
#include <optional>
#include <string>

#include "envcheck/probe/dxdiag_records.h"
#include "envcheck/probe/system_sources.h"

namespace kav::envcheck {

// What the system record takes from its caller rather than from the machine.
struct SystemInfoContext {
    std::string timeText;       // the local time as shown
    std::string languages;      // the language setting of the session
    std::string readerVersion;  // this library's version
};

// The graphics stack in place of a DirectX version: "DRM " and the first card's kernel driver;
// nullopt when the machine has no DRM card.
std::optional<std::string> ReadGraphicsVersion(const SystemSources& sources);

// Each reader fills its record and answers true; false (record unchanged) when there is no device.
bool ReadSystemInfo(const SystemSources& sources, const SystemInfoContext& context, Tdxdiag_SysInfo& info);
bool ReadDisplayInfo(const SystemSources& sources, Tdxdiag_DisplayInfo& info);
bool ReadAudioInfo(const SystemSources& sources, Tdxdiag_AudioInfo& info);

}  // namespace kav::envcheck
