#pragma once
// Test rig for the controller operations: the simulator on a pseudo-terminal (SerialSimRig), the
// built-in controller catalog, and the open link with a request packet and status record, as the
// worker or an export hands them to an operation. Header only; the test links kav_link_search,
// kav_sim_controller and the test support.
#include <chrono>
#include <mutex>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/catalogs/catalog_document.h"
#include "sim/controller/testing/serial_sim_rig.h"

namespace kav::link::testing {

// The least real time of a sleep for tests whose exchanges run out their reply waits.
inline constexpr std::chrono::microseconds kQuickSleep{200};

class LinkOpRig {
  public:
    explicit LinkOpRig(const sim::SimConfig& config = sim::testing::SerialSimRig::OneDeviceWithCards(4, 2),
                       win::Prompter* prompter = nullptr,
                       std::chrono::microseconds shortestSleep = std::chrono::milliseconds(2))
        : catalogs_(cfg::LoadControllerList()),
          catalog(catalogs_.list, catalogMutex_),
          sim(config, prompter, shortestSleep) {
        packet.SetSrc_addr(kPcAddress);
        opened = sim.guard.OpenLink(sim.link);
    }
    ~LinkOpRig() { sim.guard.CloseLink(sim.link, true); }
    LinkOpRig(const LinkOpRig&) = delete;
    LinkOpRig& operator=(const LinkOpRig&) = delete;

    TCommandCall Call() { return TCommandCall{sim.guard, sim.link, packet, status, 0}; }
    sim::SimController& controller() { return sim.controller; }

  private:
    cfg::TCatalog catalogs_;
    std::mutex catalogMutex_;

  public:
    TControllerLookup catalog;
    sim::testing::SerialSimRig sim;
    TPhy1Packet packet;
    cfg::tag_SendStatus status;
    bool opened = false;
};

// Sending devices cascaded behind the first, each with `cards` receiving cards on port 0.
inline sim::SimConfig Cascade(std::size_t devices, uint16_t cards) {
    sim::SimConfig config;
    config.sendDevices.resize(devices);
    for (auto& device : config.sendDevices)
        device.ports[0] = sim::SimPortConfig{cards, 0};
    config.cascade = devices > 1;
    return config;
}

}  // namespace kav::link::testing
