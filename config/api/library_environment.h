#pragma once
// What the configuration library takes from the process around it: the clock, who answers its
// questions, the program folder, where the serial ports and network adapters are listed, and the
// controller operations. The exported start-up uses DefaultEnvironment(); tests give their own.
#include <filesystem>
#include <memory>

#include "config/api/export_operations.h"
#include "platform/win/clock.h"
#include "platform/win/prompt.h"

namespace kav::api {

struct DeviceRoots {
    std::filesystem::path tty = "/sys/class/tty";
    std::filesystem::path dev = "/dev";
    std::filesystem::path net = "/sys/class/net";
};

// The system's folders, or, when KAVRINOVA_DEVICE_TREE names a folder DIR, DIR/sys, DIR/dev and DIR/net
// (the layout the controller simulator's --device-tree writes), so that a demo or a test reaches
// the simulator instead of the machine's devices.
DeviceRoots DeviceRootsFromEnvironment();

// Answers every question with its default (Cancel where there is one): the library runs in a
// process without a user interface, so no one can agree to a change.
class NoUserPrompter final : public win::Prompter {
  public:
    win::PromptResult Ask(const win::PromptRequest& request) override;
};

struct LibraryEnvironment {
    win::Clock* clock = nullptr;  // not owned; SystemClock() when null
    std::shared_ptr<win::Prompter> prompter;
    std::filesystem::path programFolder;
    DeviceRoots roots;
    ExportOperations operations;
};

// The environment of the exported library: the system clock, message boxes when the host runs a Qt
// widget application (else NoUserPrompter), the program folder, the device roots above and the
// built operations.
LibraryEnvironment DefaultEnvironment();

}  // namespace kav::api
