/*
 * Runs each probe once, one after the other, against the same sources and returns the results as
 * one plain value. No probe is given another's result, and only the system record also needs the
 * caller's context.
 */
#include "envcheck/probe/readings.h"

namespace kav::envcheck {

EnvironmentReadings ReadEnvironment(const SystemSources& sources, const SystemInfoContext& context) {
    EnvironmentReadings r;
    r.operatingSystem = OperatingSystemText(sources);
    r.processor = ReadProcessorInfo(sources);
    r.localIp = LocalIPAddress(sources);
    r.packetCapture = IsPacketCaptureInstalled(sources);
    r.serialDriver = IsSerialDriverInstalled(sources);
    r.documentConverter = IsDocumentConverterInstalled(sources);
    r.presentationPlayer = IsPresentationPlayerInstalled(sources);
    r.firewallState = ReadFirewallState(sources);
    r.memoryMB = PhysicalMemoryMB(sources);
    r.waveOutputs = WaveOutputCount(sources);
    r.networkCards = NetworkCardList(sources);
    r.internetConnected = IsInternetConnected(sources);
    r.graphicsVersion = ReadGraphicsVersion(sources);
    // The answers of these three are dropped: without a device the record keeps its default
    // values.
    ReadSystemInfo(sources, context, r.system);
    ReadDisplayInfo(sources, r.display);
    ReadAudioInfo(sources, r.audio);
    return r;
}

}  // namespace kav::envcheck
