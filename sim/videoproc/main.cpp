// kav-videoproc-sim: simulated video processors (device 1 and any cascaded behind it) answering the
// video-processor command frames on a pseudo-terminal and, when asked, on a UDP port (the LAN's direct
// link) and a TCP port (the LAN's fixed-IP link and the WiFi link).
//
//   kav-videoproc-sim [--devices N] [--type CODE] [--udp ADDRESS:PORT] [--tcp ADDRESS:PORT]
//                     [--device-tree DIR] [--delay MS]
//
// --device-tree makes DIR/sys and DIR/dev list the pseudo-terminal as serial port "ttySIM0", for a link
// whose port listing is pointed there.
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "sim/controller/sim_serial.h"
#include "sim/videoproc/sim_qiv_serial.h"
#include "sim/videoproc/sim_qiv_system.h"
#include "sim/videoproc/sim_qiv_tcp.h"
#include "sim/videoproc/sim_qiv_udp.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
    gStop = 1;
}

int Usage(const char* program) {
    std::cerr << "usage: " << program
              << " [--devices N] [--type CODE] [--udp ADDRESS:PORT] [--tcp ADDRESS:PORT] [--device-tree DIR]"
                 " [--delay MS]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kav::sim;
    int devices = 1, delayMs = 0, type = kSimQIVType;
    std::optional<std::string> udp, tcp, deviceTree;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        try {
            if (arg == "--devices" && hasValue) {
                devices = std::stoi(argv[++i]);
            } else if (arg == "--type" && hasValue) {
                type = std::stoi(argv[++i]);
            } else if (arg == "--delay" && hasValue) {
                delayMs = std::stoi(argv[++i]);
            } else if (arg == "--udp" && hasValue) {
                udp = argv[++i];
            } else if (arg == "--tcp" && hasValue) {
                tcp = argv[++i];
            } else if (arg == "--device-tree" && hasValue) {
                deviceTree = argv[++i];
            } else {
                return Usage(argv[0]);
            }
        } catch (const std::exception&) {
            return Usage(argv[0]);
        }
    }
    if (devices < 1 || devices > 32 || type < 0 || type > 0xFFFF) return Usage(argv[0]);

    SimQIVSystem system(static_cast<std::size_t>(devices));
    system.WithDevices([type](std::vector<SimQIVDevice>& all) {
        for (auto& device : all)
            device.identity.type = static_cast<std::uint16_t>(type);
    });
    system.SetReplyDelay(std::chrono::milliseconds(delayMs));
    try {
        SimQIVSerialEndpoint serial(system);
        std::unique_ptr<SimQIVUdpEndpoint> udpEndpoint;
        if (udp) {
            const auto colon = udp->rfind(':');
            if (colon == std::string::npos) return Usage(argv[0]);
            udpEndpoint = std::make_unique<SimQIVUdpEndpoint>(
                system, udp->substr(0, colon), static_cast<std::uint16_t>(std::stoi(udp->substr(colon + 1))));
            std::cout << "udp " << udp->substr(0, colon) << ":" << udpEndpoint->Port() << "\n";
        }
        std::unique_ptr<SimQIVTcpEndpoint> tcpEndpoint;
        if (tcp) {
            const auto colon = tcp->rfind(':');
            if (colon == std::string::npos) return Usage(argv[0]);
            tcpEndpoint = std::make_unique<SimQIVTcpEndpoint>(
                system, tcp->substr(0, colon), static_cast<std::uint16_t>(std::stoi(tcp->substr(colon + 1))));
            std::cout << "tcp " << tcp->substr(0, colon) << ":" << tcpEndpoint->Port() << "\n";
        }
        std::cout << "serial " << serial.DevicePath() << "\n";
        if (deviceTree) {
            std::cout << "port " << MakeSerialDeviceTree(*deviceTree, "ttySIM0", serial.DevicePath()).string()
                      << "\n";
        }
        std::cout << std::flush;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        while (!gStop)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::cout << "requests " << system.RequestCount() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "kav-videoproc-sim: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
