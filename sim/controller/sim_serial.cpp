#include "sim/controller/sim_serial.h"

#include <system_error>

namespace kav::sim {

SimSerialEndpoint::SimSerialEndpoint(SimController& controller)
    : port_(
          SimFrameHandler{[&controller](std::span<const uint8_t> frame) { return controller.Handle(frame); },
                          [&controller] { return controller.NextReplyDelay(); }}) {}

std::filesystem::path MakeSerialDeviceTree(const std::filesystem::path& root, const std::string& name,
                                           const std::string& devicePath) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "sys" / name / "device");
    fs::create_directories(root / "dev");
    const fs::path link = root / "dev" / name;
    std::error_code ignored;
    fs::remove(link, ignored);
    fs::create_symlink(devicePath, link);
    return link;
}

}  // namespace kav::sim
