#include "sim/controller/sim_factory_images.h"

#include <vector>

namespace kav::sim {
namespace {

void PutImage(SimCard& card, uint32_t location, uint16_t functionCode) {
    const std::vector<uint8_t> header = {0, 0, static_cast<uint8_t>(functionCode),
                                         static_cast<uint8_t>(functionCode >> 8)};
    card.flash.Write(location + kSimImageFunctionOffset, header);
}

}  // namespace

void InstallFactoryImages(SimController& controller) {
    controller.Locked([&] {
        for (std::size_t device = 0; controller.SendDevice(device) != nullptr; ++device) {
            for (std::size_t port = 0; port < 4; ++port) {
                for (std::size_t c = 0;; ++c) {
                    SimCard* card = controller.ReceivingCard(device, port, c);
                    if (card == nullptr) break;
                    PutImage(*card, kSimReceivingApp0, 0);
                    PutImage(*card, kSimReceivingApp1, 1);
                    card->version[0] = 0x00;  // runs location 0
                }
            }
        }
        return 0;
    });
}

}  // namespace kav::sim
