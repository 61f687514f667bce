#pragma once
// Everything one environment test reads, gathered at once so that the dialog's presenter works on
// plain values (and tests give it made-up ones).
#include <optional>
#include <string>
#include <vector>

#include "envcheck/probe/device_checks.h"
#include "envcheck/probe/dxdiag_records.h"
#include "envcheck/probe/info_readers.h"
#include "envcheck/probe/machine_checks.h"
#include "envcheck/probe/system_sources.h"

namespace kav::envcheck {

struct EnvironmentReadings {
    std::string operatingSystem;
    ProcessorInfo processor;
    std::string localIp;
    bool packetCapture = false;
    bool serialDriver = false;
    bool documentConverter = false;
    bool presentationPlayer = false;
    int firewallState = kFirewallUnknown;
    int memoryMB = 0;
    int waveOutputs = 0;
    std::vector<NetworkCard> networkCards;
    bool internetConnected = false;
    std::optional<std::string> graphicsVersion;
    Tdxdiag_SysInfo system;
    Tdxdiag_DisplayInfo display;
    Tdxdiag_AudioInfo audio;
};

EnvironmentReadings ReadEnvironment(const SystemSources& sources, const SystemInfoContext& context);

}  // namespace kav::envcheck
