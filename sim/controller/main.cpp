// kav-controller-sim: simulated sending devices, receiving cards and multi-function cards answering the
// controller frame on a pseudo-terminal and, when asked, on a UDP port.
//
//   kav-controller-sim [--devices N] [--cards N] [--mfcs N] [--ports N] [--video-processor] [--mcu]
//                      [--high-refresh] [--brand CODE] [--image LOCATION:CODE] [--udp ADDRESS:PORT]
//                      [--raw INTERFACE] [--device-tree DIR] [--drop RATE] [--corrupt RATE]
//                      [--delay MS] [--late RATE] [--late-ms MIN-MAX] [--seed N] [--requests FILE]
//
// --mcu makes the sending devices a two-port model with the on-board controller, which keeps its own
// clock and schedules (the default model has none and refuses the time and schedule sends as not
// supported). --high-refresh makes the receiving cards run high-refresh firmware; --brand gives the
// brand the sending devices report for their receiving cards (0 QY, the default, 1 LXY, 3 Colorlight);
// --image puts an image of that function code into that application location of the receiving cards
// (as after a firmware upgrade for a driver chip). --device-tree makes DIR/sys and DIR/dev list the
// pseudo-terminal as serial port "ttySIM0", for a link whose port listing is pointed there. --requests
// writes one line per request it took: destination, controller class, command (hexadecimal) and the
// length of its data; the file follows the requests while the simulator runs (within a tenth of a
// second, replaced whole) and is complete when it ends.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "sim/common/sim_options.h"
#include "sim/controller/sim_controller.h"
#include "sim/controller/sim_factory_images.h"
#include "sim/controller/sim_raw_ethernet.h"
#include "sim/controller/sim_serial.h"
#include "sim/controller/sim_udp.h"

namespace {

int Usage(const char* program) {
    std::cerr << "usage: " << program
              << " [--devices N] [--cards N] [--mfcs N] [--ports N] [--video-processor] [--mcu]"
                 " [--high-refresh] [--brand CODE] [--image LOCATION:CODE] [--udp ADDRESS:PORT] [--raw "
                 "INTERFACE] [--device-tree "
                 "DIR] [--drop RATE] "
                 "[--corrupt RATE]"
                 " [--delay MS] [--late RATE] [--late-ms MIN-MAX] [--seed N] [--requests FILE]\n";
    return 2;
}

// Writes the requests taken so far; a reader never sees half a file. Gives how many there were.
std::size_t WriteRequestLog(const std::string& file, const kav::sim::SimController& controller) {
    const std::vector<kav::sim::SimRequest> requests = controller.Requests();
    const std::string part = file + ".part";
    {
        std::ofstream out(part);
        for (const kav::sim::SimRequest& request : requests) {
            out << std::hex << std::setfill('0') << std::setw(4) << request.dst << ' ' << std::setw(2)
                << static_cast<int>(request.controllerClass) << ' ' << std::setw(2)
                << static_cast<int>(request.command) << ' ' << std::dec << request.data.size() << '\n';
        }
    }
    std::rename(part.c_str(), file.c_str());
    return requests.size();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kav::sim;
    int devices = 1, cards = 4, mfcs = 1, ports = 4, delayMs = 0, brand = -1;
    unsigned seed = 1;
    double drop = 0, corrupt = 0, late = 0;
    int lateMin = 0, lateMax = 0;
    bool videoProcessor = false;
    bool mcu = false;
    bool highRefresh = false;
    std::optional<std::string> udp;
    std::optional<std::string> raw;
    std::optional<std::string> deviceTree;
    std::optional<std::string> requestLog;
    std::optional<std::pair<int, int>> image;
    const auto integer = [](int& into) { return [&into](const std::string& v) { into = std::stoi(v); }; };
    const auto real = [](double& into) { return [&into](const std::string& v) { into = std::stod(v); }; };
    const auto text = [](std::optional<std::string>& into) {
        return [&into](const std::string& v) { into = v; };
    };
    const SimOptionTable options{
        {{"--video-processor", [&] { videoProcessor = true; }},
         {"--mcu", [&] { mcu = true; }},
         {"--high-refresh", [&] { highRefresh = true; }}},
        {{"--devices", integer(devices)},
         {"--cards", integer(cards)},
         {"--mfcs", integer(mfcs)},
         {"--ports", integer(ports)},
         {"--brand", integer(brand)},
         {"--image",
          [&](const std::string& v) {
              const auto colon = v.find(':');
              if (colon == std::string::npos) throw std::invalid_argument("--image");
              image = std::pair{std::stoi(v.substr(0, colon)), std::stoi(v.substr(colon + 1))};
          }},
         {"--udp", text(udp)},
         {"--raw", text(raw)},
         {"--device-tree", text(deviceTree)},
         {"--requests", text(requestLog)},
         {"--drop", real(drop)},
         {"--corrupt", real(corrupt)},
         {"--delay", integer(delayMs)},
         {"--late", real(late)},
         {"--late-ms",
          [&](const std::string& v) {
              const auto dash = v.find('-');
              if (dash == std::string::npos) throw std::invalid_argument("--late-ms");
              lateMin = std::stoi(v.substr(0, dash));
              lateMax = std::stoi(v.substr(dash + 1));
          }},
         {"--seed", [&](const std::string& v) { seed = static_cast<unsigned>(std::stoul(v)); }}}};
    if (!ParseSimOptions(argc, argv, options)) return Usage(argv[0]);
    if (devices < 1 || devices > 8 || ports < 1 || ports > 4 || cards < 0 || cards > 4094 || mfcs < 0 ||
        mfcs > 4094 || drop < 0 || corrupt < 0 || drop + corrupt > 1 || delayMs < 0 || late < 0 || late > 1 ||
        lateMin < 0 || lateMax < lateMin || brand > 7 ||
        (image && (image->first < 0 || image->second < 0 || image->second > 0xFFFF))) {
        return Usage(argv[0]);
    }

    // The model with the on-board controller has two ports.
    if (mcu) ports = std::min(ports, kSimMcuModelPorts);
    SimConfig config;
    config.sendDevices.assign(static_cast<std::size_t>(devices), SimSendDeviceConfig{});
    for (auto& device : config.sendDevices) {
        if (mcu) device.controllerType = kSimSendCardMcuType;
        device.ports.assign(static_cast<std::size_t>(ports),
                            SimPortConfig{static_cast<uint16_t>(cards), static_cast<uint16_t>(mfcs)});
    }
    config.videoProcessor = videoProcessor;
    config.cascade = devices > 1;
    SimController controller(config);
    // Cards as installed: the general-chip images in place, so that scan and display sends are taken.
    InstallFactoryImages(controller);
    if (highRefresh) RunHighRefreshFirmware(controller);
    if (brand >= 0) SetReceivingCardBrand(controller, static_cast<uint8_t>(brand));
    if (image && !InstallImage(controller, static_cast<uint8_t>(std::min(image->first, 255)),
                               static_cast<uint16_t>(image->second)))
        return Usage(argv[0]);
    controller.SetRandomFaults(drop, corrupt, seed);
    controller.SetReplyDelay(std::chrono::milliseconds(delayMs));
    controller.SetRandomDelays(late, std::chrono::milliseconds(lateMin), std::chrono::milliseconds(lateMax));

    try {
        SimSerialEndpoint serial(controller);
        const auto udpEndpoint = OpenAddressEndpoint<SimUdpEndpoint>(controller, udp, "udp");
        std::unique_ptr<SimRawEthernetEndpoint> rawEndpoint;
        if (raw) {
            rawEndpoint = std::make_unique<SimRawEthernetEndpoint>(controller, *raw);
            std::cout << "raw " << *raw << "\n";
        }
        AnnounceSerialPort(serial.DevicePath(), deviceTree);
        std::cout << std::flush;
        // The request log follows the requests while the simulator runs, within a tenth of a second.
        std::size_t logged = 0;
        WaitForStopSignal([&] {
            if (requestLog && controller.RequestCount() != logged)
                logged = WriteRequestLog(*requestLog, controller);
        });
        if (requestLog) WriteRequestLog(*requestLog, controller);
        std::cout << "requests " << controller.RequestCount() << ", dropped " << controller.DroppedCount()
                  << ", corrupted " << controller.CorruptedCount() << "\n";
    } catch (const SimUsageError&) {
        return Usage(argv[0]);
    } catch (const std::exception& error) {
        std::cerr << "kav-controller-sim: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
