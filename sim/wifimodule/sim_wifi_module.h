#pragma once
// A simulated WiFi module of the video processor: it takes the module's text commands and firmware
// packets, keeps its configuration, version and a received firmware image, and gives the reply text
// for each request. Written from the wire format alone; the UDP side is sim_wifi_udp.h.
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace kav::sim {

// The module's settings as it reports them.
struct SimWifiSettings {
    int mode = 2;  // 1 STA, 2 AP, 3 AP+STA
    std::string apSsid = "QIV-Wlan-K4";
    int apSecret = 0;
    std::string apPassword = "50917364";
    int apChannel = 1;
    std::string apIp = "192.168.100.1";
    int apPort = 5008;
    std::string staSsid;
    std::string staPassword;
    bool staStatic = false;
    std::string staIp = "192.168.0.100";
    std::string staSubnet = "255.255.255.0";
    std::string staGateway = "192.168.0.1";
    int staPort = 5008;
};

struct SimWifiVersion {
    int location = 1;
    uint16_t type = 0x5FAF;
    std::string firmware = "210315";
    int hardware = 1;
    int software = 12;
    int function = 0x3A;
};

// Switches that make the module misbehave.
struct SimWifiFaults {
    bool silent = false;            // answers nothing
    std::set<std::string> refused;  // commands (text before "=") answered with "Err+..." or "ERROR"
    std::set<std::string> ignored;  // commands left without answer
    int ackPackets = -1;            // firmware packets acknowledged before it stops answering them; -1 all
    std::string lineEnd = "\r\n";   // what every reply ends with
    std::string extraBeforeReply;   // a datagram sent before every reply (empty: none)
};

class SimWifiModule {
  public:
    SimWifiModule();

    // The replies to one received datagram (usually one; none when the module stays silent).
    std::vector<std::vector<uint8_t>> Handle(std::span<const uint8_t> datagram);

    SimWifiSettings Settings() const;
    void SetSettings(const SimWifiSettings& settings);
    void SetVersion(const SimWifiVersion& version);
    void SetFaults(const SimWifiFaults& faults);
    // Every request in order: text commands as sent, packets as "PACKET offset length flag".
    std::vector<std::string> Requests() const;
    // The last complete firmware image ("AT+ENUPGRADE" after all bytes), and how many restarts and
    // factory resets it took.
    std::vector<uint8_t> Firmware() const;
    int Restarts() const;
    int Restores() const;

  private:
    std::optional<std::string> Answer(std::span<const uint8_t> datagram);
    std::optional<std::string> Packet(std::span<const uint8_t> datagram);
    std::optional<std::string> SetData(const std::vector<std::string>& fields);

    mutable std::mutex mutex_;  // guards everything below: the UDP thread handles, tests read
    SimWifiSettings settings_;
    SimWifiVersion version_;
    SimWifiFaults faults_;
    std::vector<std::string> requests_;
    bool upgrading_ = false;
    uint32_t expected_ = 0;
    std::vector<uint8_t> receiving_;
    int packets_ = 0;
    std::vector<uint8_t> firmware_;
    int restarts_ = 0;
    int restores_ = 0;
};

}  // namespace kav::sim
