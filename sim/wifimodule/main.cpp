// kav-wifimodule-sim: a simulated WiFi module of the video processor, answering its text commands and
// firmware packets on UDP port 13769 (broadcasts included) until interrupted.
//
//   kav-wifimodule-sim [--address ADDRESS] [--port PORT] [--silent]
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include "sim/wifimodule/sim_wifi_udp.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
    gStop = 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string address;
    int port = 13769;
    kav::sim::SimWifiFaults faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--silent") {
            faults.silent = true;
        } else if (arg == "--address" && i + 1 < argc) {
            address = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            port = std::stoi(argv[++i]);
        } else {
            std::cerr << "usage: " << argv[0] << " [--address ADDRESS] [--port PORT] [--silent]\n";
            return 2;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    kav::sim::SimWifiModule module;
    module.SetFaults(faults);
    kav::sim::SimWifiUdpEndpoint endpoint(module, address, static_cast<uint16_t>(port));
    std::cout << "WiFi module listening on port " << port << std::endl;
    while (!gStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
