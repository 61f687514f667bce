#pragma once
// The firmware update of the receiving cards chosen behind one or all sending devices. Per port the
// chosen cards are read first; a whole port of one controller type is written by one broadcast,
// anything else card by card (skipping images a card already holds). The cards are restarted and
// read back for the firmware page.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/enums.h"
#include "config/model/common/records.h"

namespace kav::link {

inline constexpr const char* kRxcRepowerText =
    "The receiver card firmware jumps and needs to be re powered. Please re-power the receiver card.";

// Where a port's broadcast goes and how long it waits: the new protocol (every card of series 2 or
// above) takes StartAddr + 4095 and 3600 + 20 x n ms, older cards StartAddr + 4094 and 3600 x n ms.
struct TPortBroadcast {
    uint16_t address = 0;
    uint32_t waitMs = 0;
};
TPortBroadcast RxcPortBroadcast(uint16_t startAddr, uint16_t cardCount, bool newProtocol);

// What the 64-byte head of an image stored in a card's flash says: "V" and bytes 26, 25, 24, 23 as
// two hexadecimal digits each, the high-refresh flag (bit 1 of byte 23), the location (byte 27) and
// the function code (bytes 29-30). Nothing for a head shorter than 64 bytes.
struct TStoredImage {
    std::string version;
    bool highRefresh = false;
    uint8_t location = 0;
    uint16_t functionCode = 0;
};
std::optional<TStoredImage> DecodeStoredImageHead(std::span<const uint8_t> head);

// The images: their bytes; selection[device][port] the 1-based numbers of the chosen cards.
struct TRxcFirmwareJob {
    cfg::TFirmwareType kind = cfg::Type_Fcg;
    std::vector<std::span<const uint8_t>> images;
    cfg::TWordThrdArray selection;
};

bool UpdateRxcFirmware(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                       const TRxcFirmwareJob& job);

}  // namespace kav::link

namespace kav::link {
struct TWorkerJob;
// Request SendType_Rxc_Firmware with a TCheckedFirmwareRequest (images, lengths and the selection).
bool RunRxcFirmwareRequest(TWorkerJob& job, const TControllerLookup& catalog);
}  // namespace kav::link
