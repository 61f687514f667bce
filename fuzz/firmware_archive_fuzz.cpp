// Firmware archives: every format the firmware page may be handed is tried, and every item is
// unpacked within the archive's expansion limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/model/firmware/archive_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kav::cfg::TD7zipFile archive;
    if (!archive.LoadFromBytes(std::vector<uint8_t>(data, data + size), kav::cfg::TD7zFileTypes{})) return 0;
    for (const std::string& item : archive.GetItems("", 1)) {
        std::vector<uint8_t> bytes;
        archive.ExtractItemToBytes(item, bytes);
        // No item is larger than the archive may unpack to.
        if (bytes.size() > kav::common::ExpansionLimit(size)) __builtin_trap();
    }
    return 0;
}
