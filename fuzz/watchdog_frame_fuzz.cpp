// Watchdog pipe bytes: split into frames in pieces whose sizes come from the input, then decoded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/watchdog/monitor_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    kav::common::MonitorFrameReader reader;
    const size_t piece = size == 0 ? 1 : 1 + data[0] % 17;
    for (size_t at = 0; at < size; at += piece) {
        if (!reader.Feed(bytes.subspan(at, std::min(piece, size - at)))) break;
        for (const auto& message : reader.TakeMessages()) {
            if (message.size() > kav::common::kMaxMonitorMessageBytes) __builtin_trap();
            kav::common::DecodeMonitorText(message);
        }
    }
    kav::common::DecodeMonitorText(bytes);
    return 0;
}
