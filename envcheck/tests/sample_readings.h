#pragma once
// Readings of a well-equipped desktop, for the presenter and dialog tests; each test changes what it
// needs.
#include "envcheck/probe/readings.h"

namespace kav::envcheck::testing {

// Serial driver and presentation player missing, everything else there.
inline EnvironmentReadings SampleReadings() {
    EnvironmentReadings r;
    r.operatingSystem = "Debian GNU/Linux 12 (bookworm) x86_64  6.1.0-18-amd64";
    r.processor = {"Intel(R) Core(TM) i5-8500 CPU @ 3.00GHz", 6, 4.1};
    r.localIp = "192.168.1.20";
    r.packetCapture = true;
    r.serialDriver = false;
    r.documentConverter = true;
    r.presentationPlayer = false;
    r.firewallState = 1;
    r.memoryMB = 4096;
    r.waveOutputs = 1;
    r.networkCards = {{"eth0", "eth0 (e1000e)"}, {"wlan0", "wlan0 (iwlwifi)"}};
    r.internetConnected = true;
    r.graphicsVersion = "DRM i915";
    r.audio.m_szDescription = "HDA Intel PCH";
    r.audio.m_bDefaultSoundPlayback = true;
    r.display.m_szMonitorName = "DELL U2415";
    r.system.m_szMachineNameLocalized = "studio-pc";
    r.system.m_szBIOSEnglish = "AMI F12";
    return r;
}

}  // namespace kav::envcheck::testing
