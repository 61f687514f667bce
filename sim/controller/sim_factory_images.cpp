/*
 * Prepares the cards of a SimController by writing straight into their flash and version records,
 * with no request frames involved. The three functions for receiving cards hand a small change to
 * one walk that holds the controller's lock and visits device by device, port by port. The brand
 * setter takes the lock itself and walks the sending devices instead.
 */
#include "sim/controller/sim_factory_images.h"

#include <functional>
#include <iterator>
#include <vector>

namespace kav::sim {
namespace {

// The four header bytes start at offset 27, so the code itself lands at 29 and 30: for location
// 0x100000 and code 1, 0x10001D gets 1 and 0x10001E gets 0.
void PutImage(SimCard& card, uint32_t location, uint16_t functionCode) {
    const std::vector<uint8_t> header = {0, 0, static_cast<uint8_t>(functionCode),
                                         static_cast<uint8_t>(functionCode >> 8)};
    card.flash.Write(location + kSimImageFunctionOffset, header);
}

void ForEachReceivingCard(SimController& controller, const std::function<void(SimCard&)>& change) {
    // The lock is a plain std::mutex, so `change` must not call Locked again or it would deadlock.
    controller.Locked([&] {
        for (std::size_t device = 0; controller.SendDevice(device) != nullptr; ++device) {
            for (std::size_t port = 0; port < 4; ++port) {
                for (std::size_t c = 0;; ++c) {
                    SimCard* card = controller.ReceivingCard(device, port, c);
                    // A port the device lacks also ends here at card 0, and the walk goes on with
                    // the next port.
                    if (card == nullptr) break;
                    change(*card);
                }
            }
        }
        return 0;
    });
}

// The first firmware-version byte of a card's version record, and its high-refresh bit.
constexpr std::size_t kFirmwareVersionByte = 5;
constexpr uint8_t kHighRefreshBit = 0x02;
// The firmware-location bits of a version record's first byte.
constexpr uint8_t kLocationBits = 0x07;

}  // namespace

void InstallFactoryImages(SimController& controller) {
    ForEachReceivingCard(controller, [](SimCard& card) {
        PutImage(card, kSimReceivingApp0, 0);
        PutImage(card, kSimReceivingApp1, 1);
        card.version[0] = 0x00;  // runs location 0
    });
}

bool InstallImage(SimController& controller, uint8_t location, uint16_t functionCode) {
    constexpr uint32_t kLocations[] = {kSimReceivingApp0, kSimReceivingApp1, kSimReceivingApp2,
                                       kSimReceivingApp3};
    // Checked before the walk, so a refused location leaves the flash of every card as it was.
    if (location >= std::size(kLocations)) return false;
    ForEachReceivingCard(controller,
                         [&](SimCard& card) { PutImage(card, kLocations[location], functionCode); });
    return true;
}

void RunHighRefreshFirmware(SimController& controller) {
    ForEachReceivingCard(controller, [](SimCard& card) {
        card.version[kFirmwareVersionByte] =
            static_cast<uint8_t>(card.version[kFirmwareVersionByte] | kHighRefreshBit);
    });
}

void SetReceivingCardBrand(SimController& controller, uint8_t code) {
    controller.Locked([&] {
        // Only the low three bits change: a first byte of 0x48 with code 3 becomes 0x4B.
        for (std::size_t device = 0; SimCard* card = controller.SendDevice(device); ++device)
            card->version[0] =
                static_cast<uint8_t>((card->version[0] & ~kLocationBits) | (code & kLocationBits));
        return 0;
    });
}

}  // namespace kav::sim
