#pragma once
// USB serial adapter events as the udev monitor delivers them: a device's properties (KEY=VALUE) read
// into the adapter kind and serial port the link status cares about.
#include <optional>
#include <string>
#include <string_view>

namespace kav::mainwindow {

struct UsbSerialEvent {
    bool added = false;      // "add"; otherwise "remove"
    std::string devicePath;  // "/dev/ttyUSB0"; empty when the event names no serial port
    std::string vendorId;    // four lower-case hex digits, empty when unknown
    std::string productId;
};

// Reads one uevent: KEY=VALUE lines separated by NUL or newline (a leading "add@/devices/..." header
// is skipped). Only add and remove events of the tty subsystem, or of USB devices, are events here.
std::optional<UsbSerialEvent> ParseUsbUevent(std::string_view text);

// The adapter type text ("PL2303", "CP210X") of the event's device, or empty for another device.
std::string AdapterTypeOf(const UsbSerialEvent& event);

}  // namespace kav::mainwindow
