/*
 * Answers a WiFi module's text commands and binary firmware packets from state held in memory.
 * Handle takes the lock, lets Answer work out one reply text, then applies the silent,
 * extra-datagram and line-end switches. An upgrade runs in three stages: AT+UPGRADE announces the
 * length, packets arrive in offset order, and AT+ENUPGRADE publishes the image only when every
 * byte is there. Answer, SetData and Packet take no lock themselves, because Handle already holds
 * the mutex, which is not recursive.
 */
#include "sim/wifimodule/sim_wifi_module.h"

#include <cstdio>

namespace kav::sim {

namespace {

// Empty fields are kept so that positions stay fixed: "a,,b" gives three fields, and an empty text
// gives one empty field rather than an empty list.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Gives -1 for text that does not start with a number or is out of range; stoi stops at the first
// character it cannot use, so "12x" gives 12.
int ToInt(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return -1;
    }
}

// "OK+CHECKDATA" for "AT+CHECKDATA", "OK" for the commands that answer only that.
std::string Head(const std::string& name, bool ok) {
    static const std::set<std::string> withName = {"CHECKDATA", "SETDATA", "GETVER"};
    // Drops the three characters of "AT+"; Answer checks that prefix before it calls Head.
    const std::string bare = name.substr(3);
    if (withName.count(bare)) return (ok ? "OK+" : "Err+") + bare;
    return ok ? "OK" : "ERROR";
}

}  // namespace

SimWifiModule::SimWifiModule() = default;

std::vector<std::vector<uint8_t>> SimWifiModule::Handle(std::span<const uint8_t> datagram) {
    std::lock_guard lock(mutex_);
    const auto answer = Answer(datagram);
    std::vector<std::vector<uint8_t>> out;
    // Answer has already run, so a silent module still records the request and carries out the
    // command.
    if (!answer || faults_.silent) return out;
    if (!faults_.extraBeforeReply.empty())
        out.emplace_back(faults_.extraBeforeReply.begin(), faults_.extraBeforeReply.end());
    std::string text = *answer + faults_.lineEnd;
    out.emplace_back(text.begin(), text.end());
    return out;
}

std::optional<std::string> SimWifiModule::Answer(std::span<const uint8_t> datagram) {
    // Text commands start with a letter, far above 1, so the first byte tells the two kinds apart.
    // An empty datagram goes on as text and ends as ERROR for lack of the prefix.
    if (!datagram.empty() && datagram[0] <= 1) return Packet(datagram);
    const std::string text(datagram.begin(), datagram.end());
    requests_.push_back(text);
    const std::size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    const std::string args = equals == std::string::npos ? std::string() : text.substr(equals + 1);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (name.rfind("AT+", 0) != 0) return "ERROR";
    // Checked before the refusals, so a command in both sets gets no answer. Neither kind reaches
    // the code that changes state.
    if (faults_.ignored.count(name)) return std::nullopt;
    if (faults_.refused.count(name)) return Head(name, false);

    const SimWifiSettings& s = settings_;
    if (name == "AT+CHECKDATA") {
        char reply[512];
        std::snprintf(reply, sizeof reply, "OK+CHECKDATA=%d,%s,%d,%s,%d,%s,%d,0,0", s.mode, s.apSsid.c_str(),
                      s.apSecret, s.apPassword.c_str(), s.apChannel, s.apIp.c_str(), s.apPort);
        return reply;
    }
    if (name == "AT+SETDATA") {
        return SetData(Split(args, ','));
    }
    if (name == "AT+GETVER") {
        char reply[256];
        std::snprintf(reply, sizeof reply, "OK+GETVER=%d,%X,%s,%d,%d,%X", version_.location, version_.type,
                      version_.firmware.c_str(), version_.hardware, version_.software, version_.function);
        return reply;
    }
    if (name == "AT+RST") {
        ++restarts_;
        return "OK";
    }
    if (name == "AT+RESTORE") {
        ++restores_;
        // Only the settings return to their defaults; the version, the faults, the request log and
        // the firmware stay.
        settings_ = SimWifiSettings{};
        return "OK";
    }
    if (name == "AT+UPGRADE") {
        const int length = ToInt(args);
        // Covers the -1 that ToInt gives for a missing or unreadable length; an upgrade already
        // under way is left as it was.
        if (length <= 0) return "ERROR";
        upgrading_ = true;
        expected_ = static_cast<uint32_t>(length);
        // A repeated AT+UPGRADE starts over, while firmware_ keeps the last complete image.
        receiving_.clear();
        packets_ = 0;
        return "OK";
    }
    if (name == "AT+ENUPGRADE") {
        const bool complete = upgrading_ && receiving_.size() == expected_;
        // Cleared on failure too, so after an incomplete image the sender must begin again with
        // AT+UPGRADE.
        upgrading_ = false;
        if (!complete) return "ERROR";
        firmware_ = receiving_;
        return "OK";
    }
    // From here on the number of fields is part of the match: a known command with the wrong count
    // falls through to the final ERROR.
    const auto fields = Split(args, ',');
    if (name == "AT+AP" && fields.size() == 4) {
        settings_.apSsid = fields[0], settings_.apSecret = ToInt(fields[1]);
        settings_.apPassword = fields[2], settings_.apChannel = ToInt(fields[3]);
        return "OK";
    }
    if (name == "AT+AP_IP" && fields.size() == 1) return settings_.apIp = fields[0], "OK";
    if (name == "AT+STA" && fields.size() == 2) {
        settings_.staSsid = fields[0], settings_.staPassword = fields[1];
        return "OK";
    }
    if (name == "AT+DHCP" && (fields.size() == 3 || args == "dhcp")) {
        // The single field "dhcp" turns the static address off but keeps the stored addresses. The
        // three-field form has the gateway before the subnet, the reverse of AT+SETDATA.
        settings_.staStatic = fields.size() == 3;
        if (settings_.staStatic)
            settings_.staIp = fields[0], settings_.staGateway = fields[1], settings_.staSubnet = fields[2];
        return "OK";
    }
    if (name == "AT+SOCKET" && fields.size() == 4 && fields[0] == "TCPS") return "OK";
    if (name == "AT+WMODE" && fields.size() == 1 && ToInt(fields[0]) >= 1 && ToInt(fields[0]) <= 3) {
        settings_.mode = ToInt(fields[0]);
        return "OK";
    }
    return "ERROR";
}

std::optional<std::string> SimWifiModule::SetData(const std::vector<std::string>& f) {
    const int mode = f.empty() ? -1 : ToInt(f[0]);
    // The mode and the field that must be "1" make 2, the access point block adds 6 and the
    // station block 7: 2 + 7 = 9, 2 + 6 = 8, and 2 + 6 + 7 = 15 for both. 0 marks an unknown mode.
    const std::size_t expected = mode == 1 ? 9 : mode == 2 ? 8 : mode == 3 ? 15 : 0;
    if (expected == 0 || f.size() != expected || f[1] != "1") return "Err+SETDATA";
    // Works on a copy, so a block that the mode does not carry keeps its current values.
    SimWifiSettings s = settings_;
    s.mode = mode;
    std::size_t i = 2;
    if (mode != 1) {
        s.apSsid = f[i], s.apSecret = ToInt(f[i + 1]), s.apPassword = f[i + 2];
        s.apChannel = ToInt(f[i + 3]), s.apIp = f[i + 4], s.apPort = ToInt(f[i + 5]);
        i += 6;
    }
    // The station block starts at field 2 in mode 1 and at field 8 in mode 3, after the access
    // point block.
    if (mode != 2) {
        s.staSsid = f[i], s.staPassword = f[i + 1], s.staStatic = f[i + 2] == "1";
        s.staIp = f[i + 3], s.staSubnet = f[i + 4], s.staGateway = f[i + 5], s.staPort = ToInt(f[i + 6]);
    }
    settings_ = s;
    return "OK+SETDATA";
}

std::optional<std::string> SimWifiModule::Packet(std::span<const uint8_t> d) {
    if (d.size() < 11) return "ERROR";
    // Numbers are sent low byte first, so the length bytes 0x00 0x04 read as 1024.
    const uint32_t length = d[1] | (d[2] << 8);
    const uint32_t offset = d[3] | (d[4] << 8) | (d[5] << 16) | (static_cast<uint32_t>(d[6]) << 24);
    requests_.push_back("PACKET " + std::to_string(offset) + " " + std::to_string(length) + " " +
                        std::to_string(d[0]));
    // packets_ counts accepted packets only: with ackPackets at 2, the packet after the second
    // accepted one is logged but neither stored nor answered.
    if (faults_.ackPackets >= 0 && packets_ >= faults_.ackPackets) return std::nullopt;
    // Packets must follow on without gaps: with 1024 bytes held, only offset 1024 is taken. A
    // refused packet leaves the received bytes as they were, so the sender can go on from there.
    if (!upgrading_ || d.size() != 11 + length || offset != receiving_.size() ||
        receiving_.size() + length > expected_ || d[7] != 0 || d[8] != 0 || d[9] != 0 || d[10] != 0)
        return "ERROR";
    receiving_.insert(receiving_.end(), d.begin() + 11, d.end());
    ++packets_;
    return "OK";
}

// Returns a copy, so the caller can read it while the UDP thread goes on changing the settings.
SimWifiSettings SimWifiModule::Settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void SimWifiModule::SetSettings(const SimWifiSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

void SimWifiModule::SetVersion(const SimWifiVersion& version) {
    std::lock_guard lock(mutex_);
    version_ = version;
}

void SimWifiModule::SetFaults(const SimWifiFaults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

std::vector<std::string> SimWifiModule::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<uint8_t> SimWifiModule::Firmware() const {
    std::lock_guard lock(mutex_);
    return firmware_;
}

int SimWifiModule::Restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}

int SimWifiModule::Restores() const {
    std::lock_guard lock(mutex_);
    return restores_;
}

}  // namespace kav::sim
