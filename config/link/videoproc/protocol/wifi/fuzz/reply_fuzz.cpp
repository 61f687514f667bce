// Feeds arbitrary datagrams to the WiFi module's reply reading: the datagram splitter, the
// configuration and the version reply parsers, one datagram after another as the channel takes them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "config/link/videoproc/protocol/wifi/wifi_protocol.h"
#include "config/model/linksettings/link_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kav::vp;
    const std::span<const uint8_t> bytes(data, size);
    WifiReplyState state;
    // The first half as an earlier datagram, then the whole input.
    state.Take(bytes.first(size / 2));
    state.Take(bytes);
    kav::link::TWireless wireless;
    ParseCheckDataReply(state, wireless);
    WifiModuleVersion version;
    ParseVersionReply(state, 2026, version);
    CutUtf8(std::string_view(reinterpret_cast<const char*>(data), size), 32);
    return 0;
}
