/*
 * Binds the command layer's firmware parser and progress formatter to the dialog's two callbacks,
 * converting the parser's own record into the dialog's.
 */
#include "config/videoproc/ui/wifidialog/wifi_firmware_services.h"

#include "config/link/videoproc/protocol/firmware/wifi_firmware.h"
#include "config/link/videoproc/protocol/util/transfer_progress.h"

namespace kav::vp {

TWifiFirmwareServices LibraryWifiFirmwareServices() {
    TWifiFirmwareServices services;
    services.parse = [](std::span<const uint8_t> bytes, TWifiRelFile& file) -> uint16_t {
        tag_RELfileinfo info;
        const RelParseResult result = ParseQIVWifiFirmware(bytes, info);
        // Copied whatever the result, so a failed parse also overwrites what the caller's record
        // held; the returned code alone tells whether the fields count.
        file.ControllerType = info.ControllerType;
        file.FirmwareVersion = info.FirmwareVersion;
        file.Firmwaredatetime = info.Firmwaredatetime;
        file.REL_data = std::move(info.REL_data);
        return static_cast<uint16_t>(result);
    };
    services.formatProgress = [](uint32_t done, uint32_t total) {
        return FormatTransferProgress(done, total);
    };
    return services;
}

}  // namespace kav::vp
