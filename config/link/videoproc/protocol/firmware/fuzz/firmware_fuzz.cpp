// Feeds arbitrary bytes to the firmware package, sending-card image and WiFi-module file readers.
#include <cstddef>
#include <cstdint>
#include <span>

#include "config/link/videoproc/protocol/firmware/firmware_package.h"
#include "config/link/videoproc/protocol/firmware/txc_firmware.h"
#include "config/link/videoproc/protocol/firmware/wifi_firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kav::vp;
    const std::span<const uint8_t> bytes(data, size);
    static kav::win::ManualClock clock;
    tag_QIVfileinfo package;
    if (ParseQIVFirmwarePackage(bytes, package, clock)) {
        // Every sending-card image the package carries goes through the image reader too.
        for (const auto& image : package.QIV_data) {
            TQIVTxcFirmwareInfo txc;
            ParseQIVTxcFirmware(image, true, txc);
        }
    }
    TQIVTxcFirmwareInfo txc;
    ParseQIVTxcFirmware(bytes, true, txc);
    tag_RELfileinfo rel;
    ParseQIVWifiFirmware(bytes, rel);
    return 0;
}
