// kav-videoproc-sim: simulated video processors (device 1 and any cascaded behind it) answering the
// video-processor command frames on a pseudo-terminal and, when asked, on a UDP port (the LAN's direct
// link) and a TCP port (the LAN's fixed-IP link and the WiFi link).
//
//   kav-videoproc-sim [--devices N] [--type CODE] [--udp ADDRESS:PORT] [--tcp ADDRESS:PORT]
//                     [--device-tree DIR] [--delay MS] [--param INDEX=VALUE ...]
//
// --param sets a parameter of every device before it answers (for example an LED size and open
// images for a console to show); it may be given several times.
// --device-tree makes DIR/sys and DIR/dev list the pseudo-terminal as serial port "ttySIM0", for a link
// whose port listing is pointed there.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/common/sim_options.h"
#include "sim/controller/sim_serial.h"
#include "sim/videoproc/sim_qiv_serial.h"
#include "sim/videoproc/sim_qiv_system.h"
#include "sim/videoproc/sim_qiv_tcp.h"
#include "sim/videoproc/sim_qiv_udp.h"

namespace {

int Usage(const char* program) {
    std::cerr << "usage: " << program
              << " [--devices N] [--type CODE] [--udp ADDRESS:PORT] [--tcp ADDRESS:PORT] [--device-tree DIR]"
                 " [--delay MS] [--param INDEX=VALUE ...]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kav::sim;
    int devices = 1, delayMs = 0, type = kSimQIVType;
    std::optional<std::string> udp, tcp, deviceTree;
    std::vector<std::pair<int, int>> params;
    bool paramsValid = true;
    const auto param = [&](const std::string& v) {
        const auto equals = v.find('=');
        if (equals == std::string::npos) {
            paramsValid = false;
            return;
        }
        params.emplace_back(std::stoi(v.substr(0, equals)), std::stoi(v.substr(equals + 1)));
    };
    const auto integer = [](int& into) { return [&into](const std::string& v) { into = std::stoi(v); }; };
    const auto text = [](std::optional<std::string>& into) {
        return [&into](const std::string& v) { into = v; };
    };
    const SimOptionTable options{{},
                                 {{"--devices", integer(devices)},
                                  {"--type", integer(type)},
                                  {"--delay", integer(delayMs)},
                                  {"--udp", text(udp)},
                                  {"--tcp", text(tcp)},
                                  {"--device-tree", text(deviceTree)},
                                  {"--param", param}}};
    if (!ParseSimOptions(argc, argv, options)) return Usage(argv[0]);
    if (devices < 1 || devices > 32 || type < 0 || type > 0xFFFF || !paramsValid) return Usage(argv[0]);
    for (const auto& [index, value] : params)
        if (index < 0 || index > 255 || value < 0 || value > 0xFFFF) return Usage(argv[0]);

    SimQIVSystem system(static_cast<std::size_t>(devices));
    system.WithDevices([type, &params](std::vector<SimQIVDevice>& all) {
        for (auto& device : all) {
            device.identity.type = static_cast<std::uint16_t>(type);
            for (const auto& [index, value] : params)
                device.params[static_cast<std::size_t>(index)] = static_cast<std::uint16_t>(value);
        }
    });
    system.SetReplyDelay(std::chrono::milliseconds(delayMs));
    try {
        SimQIVSerialEndpoint serial(system);
        const auto udpEndpoint = OpenAddressEndpoint<SimQIVUdpEndpoint>(system, udp, "udp");
        const auto tcpEndpoint = OpenAddressEndpoint<SimQIVTcpEndpoint>(system, tcp, "tcp");
        AnnounceSerialPort(serial.DevicePath(), deviceTree);
        std::cout << std::flush;
        WaitForStopSignal();
        std::cout << "requests " << system.RequestCount() << "\n";
    } catch (const SimUsageError&) {
        return Usage(argv[0]);
    } catch (const std::exception& error) {
        std::cerr << "kav-videoproc-sim: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
