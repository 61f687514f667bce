#pragma once
// Test rig for link code against the simulator: a simulated controller system on a pseudo-terminal,
// a serial-port tree that lists it, a scaled clock, and a link guard and link object in Sync_Mode on
// that port. Header only; the including test links kav_link_guard and kav_sim_controller.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "config/link/guard/link_guard.h"
#include "config/model/linksettings/link_settings.h"
#include "sim/controller/scaled_clock.h"
#include "sim/controller/sim_controller.h"
#include "sim/controller/sim_serial.h"
#include "testing/temp_program_folder.h"

namespace kav::sim::testing {

class SerialSimRig {
  public:
    // `shortestSleep`: the least real time a sleep of the link passes (shorter makes long reply waits
    // that run out cheaper).
    explicit SerialSimRig(const SimConfig& config = OneDeviceWithCards(4, 2),
                          win::Prompter* prompter = nullptr,
                          std::chrono::microseconds shortestSleep = std::chrono::milliseconds(2))
        : clock(1000, shortestSleep),
          controller(config),
          endpoint(controller),
          guard(clock, prompter, dir_ / "sys", dir_ / "dev") {
        link.Tx_Mode = cfg::Sync_Mode;
        link.tagSerialPort.szComPort =
            MakeSerialDeviceTree(dir_.path(), "ttySIM0", endpoint.DevicePath()).string();
        link.nReadWaitTimeOut = 800;
        controller.AttachClock(&clock);
        clock.SetActivityProbe([this] { return endpoint.Busy(); });
    }

    ~SerialSimRig() { clock.SetActivityProbe({}); }

    // One sending device whose first port has `cards` receiving cards and `mfcs` multi-function cards.
    static SimConfig OneDeviceWithCards(uint16_t cards = 4, uint16_t mfcs = 2) {
        SimConfig config;
        config.sendDevices[0].ports[0] = SimPortConfig{cards, mfcs};
        return config;
    }

  private:
    kav::testing::TempDir dir_;

  public:
    ScaledClock clock;
    SimController controller;
    SimSerialEndpoint endpoint;
    link::TLinkGuard guard;
    link::TCommunication link;
};

}  // namespace kav::sim::testing
