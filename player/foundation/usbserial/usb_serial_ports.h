#pragma once
// Serial ports of USB serial adapters, found through sysfs by the adapters' vendor and product ids.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kav::foundation {

struct UsbSerialAdapterKind {
    std::string_view hardwareId;  // "USB\VID_xxxx&PID_xxxx"
    std::string_view typeText;    // shown to the operator
};

// The supported adapters.
inline constexpr std::array<UsbSerialAdapterKind, 2> kUsbSerialAdapters = {{
    {"USB\\VID_067B&PID_2303", "PL2303"},
    {"USB\\VID_10C4&PID_EA60", "CP210X"},
}};

// The device path ("/dev/ttyUSB0") of the first present serial port whose USB device's hardware
// identifier ("USB\VID_xxxx&PID_xxxx&REV_xxxx", upper-case hexadecimal) contains `hardwareId`
// (compared without regard to case), or empty when there is none. Ports are taken in the order of
// their names (ttyUSB2 before ttyUSB10); `sysfsRoot` is the sysfs mount.
std::string FindUsbSerialComPort(std::string_view hardwareId,
                                 const std::filesystem::path& sysfsRoot = "/sys");

}  // namespace kav::foundation
