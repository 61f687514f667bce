/*
 * Plays the card's side of a firmware upgrade and records what was sent so that it can be
 * inspected afterwards. Install routes five commands to one handler, which looks up the state by
 * card address, checks the length of the data and answers with a status byte first. Erase and data
 * frames are accepted only between an open and a close, while the list and the boot selection work
 * at any time. Erasing is only noted; it leaves the assembled images alone.
 */
#include "sim/controller/sim_loader.h"

namespace kav::sim {
namespace {

constexpr uint8_t kAccepted = 0;
constexpr uint8_t kRefused = 1;

uint32_t Le32(std::span<const uint8_t> d) {
    return d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<uint32_t>(d[3]) << 24);
}

}  // namespace

void SimLoader::Install(SimController& controller) {
    for (uint8_t command = 0xB0; command <= 0xB4; ++command) {
        // `command` is captured by value because each handler needs its own number after the loop
        // has moved on.
        controller.SetCommandHandler(command, [this, command](SimCard& card, std::span<const uint8_t> data) {
            return Handle(command, card, data);
        });
    }
}

std::vector<uint8_t> SimLoader::Handle(uint8_t command, SimCard& card, std::span<const uint8_t> data) {
    // The first request to an address creates its entry, even if that request is then refused.
    SimLoaderCard& c = cards_[card.address];
    switch (command) {
        case 0xB0: {
            std::vector<uint8_t> reply = {kAccepted, static_cast<uint8_t>(c.firmwareList.size())};
            for (const auto& e : c.firmwareList)
                reply.insert(reply.end(), e.begin(), e.end());
            return reply;
        }
        case 0xB1:
            if (data.size() != 4) return {kRefused};
            // Zero in the first byte opens and any other value closes; repeats are accepted and
            // counted too.
            c.open = data[0] == 0;
            ++(c.open ? c.opens : c.closes);
            return {kAccepted};
        case 0xB2:
            if (data.size() != 7 || !c.open) return {kRefused};
            c.erasedLocations.push_back(data[2]);
            return {kAccepted};
        case 0xB3: {
            if (data.size() < 14 || !c.open) return {kRefused};
            const uint8_t phase = data[5];
            const uint32_t offset = Le32(data.subspan(6));
            const std::size_t n = data[10] | (data[11] << 8);
            // The length must match exactly: with bytes 10 and 11 as 0x00 and 0x01, n is 256 and
            // the data must be 270 bytes long.
            if (data.size() != 14 + n) return {kRefused};
            c.phases.push_back(phase);
            auto& image = c.images[{data[0], data[2]}];
            // Phase 0 empties the image, so sending it again doesn't leave the tail of a longer
            // earlier one.
            if (phase == 0) image.clear();
            if (phase == 1) {
                // Blocks may come in any order: 256 bytes at offset 512 grow an empty image to
                // 768, with zeros in the gap until it is written.
                if (image.size() < offset + n) image.resize(offset + n);
                std::copy(data.begin() + 14, data.end(), image.begin() + offset);
            }
            return {kAccepted};
        }
        case 0xB4:
            if (data.size() != 6) return {kRefused};
            c.bootLocation = data[1];
            c.bootCode = static_cast<uint16_t>(data[2] | (data[3] << 8));
            return {kAccepted};
        default:
            return {kRefused};
    }
}

std::vector<uint8_t> SimFirmwareListEntry(uint8_t type, uint8_t location, uint16_t functionCode,
                                          uint32_t address, uint32_t version) {
    return {type,
            location,
            static_cast<uint8_t>(functionCode),
            static_cast<uint8_t>(functionCode >> 8),
            static_cast<uint8_t>(address),
            static_cast<uint8_t>(address >> 8),
            static_cast<uint8_t>(address >> 16),
            static_cast<uint8_t>(address >> 24),
            static_cast<uint8_t>(version),
            static_cast<uint8_t>(version >> 8),
            static_cast<uint8_t>(version >> 16),
            static_cast<uint8_t>(version >> 24),
            0,
            0,
            0,
            0};
}

}  // namespace kav::sim
