// Blocks read back from the cards: the version reply, the clock block, the multi-function card's status
// area, the boot version, the ROM parameters and the firmware list. The first byte picks the decoder.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "config/link/firmware/firmware_locations.h"
#include "config/link/firmware/loader_commands.h"
#include "config/link/mfc/mfc_blocks.h"
#include "config/link/search/search_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> block(data + 1, size - 1);
    switch (data[0] % 6) {
        case 0: {
            kav::cfg::tag_ReadVersion version{};
            kav::link::DecodeVersionReply(block, 0xF000, version);
            break;
        }
        case 1: {
            kav::link::DecodeClockBlockTime(block);
            kav::cfg::tag_ReadVersion version{};
            kav::link::ApplyClockBlock(block, version);
            break;
        }
        case 2: {
            kav::link::TMfcSensorData sensors;
            kav::link::DecodeMfcStatusArea(block, sensors);
            break;
        }
        case 3: {
            kav::cfg::tag_BootVersion boot{};
            kav::link::DecodeBootVersion(block, boot);
            break;
        }
        case 4: {
            kav::cfg::tag_RxcROMInfo rom{};
            kav::link::DecodeRomParams(block, rom);
            break;
        }
        default: {
            std::vector<kav::cfg::tag_FirmwareInfo> list;
            kav::link::DecodeFirmwareList(block, list);
            break;
        }
    }
    return 0;
}
