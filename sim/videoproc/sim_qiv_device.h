#pragma once
// One simulated video processor: its identity as command 0x82 reports it, its parameters by index,
// its crop rectangles, flash memory, schedule and network settings. Plain data; the system that owns
// it locks it while a handler runs.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kav::sim {

// Model type codes the simulator uses by default (those of the device-profile catalog's models).
inline constexpr std::uint16_t kSimQIVType = 21586;

struct SimQIVIdentity {
    std::uint16_t type = kSimQIVType;
    std::uint8_t qivClass = 1;
    bool firmwareStatus = false;
    std::uint8_t firmwareLocation = 0;
    std::uint8_t hardwareVersion = 1;
    std::uint8_t function = 0x81;
    std::uint8_t softwareVersion = 5;
    std::array<std::uint8_t, 3> dateBcd = {0x15, 0x03, 0x21};  // day, month, year
    std::uint8_t reserved0 = 0;
    std::uint8_t reserved1 = 0;
};

struct SimQIVNetwork {
    std::string barCode = "QIVSIM0000000001";  // 16 characters
    std::array<std::uint8_t, 6> mac = {0x00, 0xFF, 0xFE, 0x01, 0x02, 0x03};
    std::array<std::uint8_t, 4> ip = {192, 168, 0, 2};
    std::array<std::uint8_t, 4> subnet = {255, 255, 255, 0};
    std::array<std::uint8_t, 4> gateway = {192, 168, 0, 1};
    std::uint16_t port = 5008;
};

// One crop rectangle per input, in the order DP1, DP2, HDMI1, HDMI2, DVI1, DVI2, VGA.
struct SimQIVCrop {
    std::uint16_t x = 0, y = 0, w = 640, h = 480;
};

// One scheduled task as the device keeps it: its number and its 14 bytes.
struct SimQIVTask {
    std::uint8_t number = 0;
    std::vector<std::uint8_t> bytes;
};

struct SimQIVDevice {
    std::uint8_t number = 1;  // answers at 0xF100 + number
    SimQIVIdentity identity;
    SimQIVNetwork network;
    std::array<std::uint16_t, 256> params{};  // value of each parameter index
    std::array<SimQIVCrop, 7> crops{};
    std::map<std::uint32_t, std::uint8_t> flash;  // written bytes; unwritten flash reads 0xFF
    std::vector<SimQIVTask> schedule;
    bool answersSearch = true;  // answers the network search

    // Flash bytes from `address`; 0xFF where nothing was written.
    std::vector<std::uint8_t> ReadFlash(std::uint32_t address, std::size_t length) const;
    void WriteFlash(std::uint32_t address, const std::vector<std::uint8_t>& bytes);
};

}  // namespace kav::sim
