/*
 * Stores card bytes sparsely and builds version records. A store creates a page on the first write
 * into it, and bytes without a page read as the fill value. Read, Write and Fill split each
 * address into page and offset, so ranges may cross pages.
 */
#include "sim/controller/sim_card.h"

namespace kav::sim {

std::vector<uint8_t> SimStore::Read(uint32_t address, std::size_t length) const {
    std::vector<uint8_t> out(length, fill_);
    for (std::size_t i = 0; i < length; ++i) {
        const uint32_t at = address + static_cast<uint32_t>(i);
        // Address 0x1FFF is offset 0xFFF of page 1, and the next byte opens page 2.
        auto it = pages_.find(at / kSimPageSize);
        if (it != pages_.end()) out[i] = it->second[at % kSimPageSize];
    }
    return out;
}

void SimStore::Write(uint32_t address, std::span<const uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint32_t at = address + static_cast<uint32_t>(i);
        auto [it, inserted] = pages_.try_emplace(at / kSimPageSize);
        // A new page starts as zeros, so without this the unwritten rest of a flash page would
        // read 0x00 instead of 0xFF.
        if (inserted) it->second.fill(fill_);
        it->second[at % kSimPageSize] = bytes[i];
    }
}

void SimStore::Fill(uint32_t address, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const uint32_t at = address + static_cast<uint32_t>(i);
        auto it = pages_.find(at / kSimPageSize);
        // A missing page already reads as fill, so none is created.
        if (it != pages_.end()) it->second[at % kSimPageSize] = fill_;
    }
}

std::vector<uint8_t> MakeSimVersion(uint8_t controllerClass, uint16_t type, uint8_t mcuVersion) {
    // Data bytes 1..11 (17 with the MCU byte): location 1, class, type, hardware 1, version 4.3.2.1,
    // a reserved byte, chip type 5.
    std::vector<uint8_t> record = {0x01,
                                   controllerClass,
                                   static_cast<uint8_t>(type),
                                   static_cast<uint8_t>(type >> 8),
                                   0x01,
                                   0x01,
                                   0x02,
                                   0x03,
                                   0x04,
                                   0x00,
                                   0x05};
    if (mcuVersion != 0) {
        // Bytes 12 to 16 become zero padding, which puts the MCU byte at data byte 17, index 16.
        record.resize(17, 0);
        record[16] = mcuVersion;
    }
    return record;
}

}  // namespace kav::sim
