/*
 * Builds the text commands and firmware packets sent to a WiFi module and turns its replies into
 * settings and version records. Commands are comma-separated fields after a fixed head; a firmware
 * image is first planned as offsets and lengths, then each plan is turned into bytes on its own.
 * On the way back, a datagram goes through WifiReplyState::Take, which splits it at "=", and the
 * two parse functions then read that state, so Take must have run for the current reply. They
 * check the head before anything else and write to the caller's record only once the reply is
 * accepted.
 */
#include "config/link/videoproc/protocol/wifi/wifi_protocol.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "config/model/linksettings/link_settings.h"

namespace kav::vp {

namespace {

std::string Join(std::initializer_list<std::string> fields) {
    std::string out;
    for (const std::string& field : fields) {
        if (!out.empty()) out += ',';
        out += field;
    }
    return out;
}

std::string Num(uint32_t value) {
    return std::to_string(value);
}

// Keeps empty pieces, so a field's index does not depend on its neighbours being filled: "a,,b"
// gives three pieces and a trailing separator adds an empty last one. An empty text gives one
// empty piece, so the result has at least one element.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.emplace_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

// A whole decimal or hexadecimal number; none for anything else.
std::optional<uint32_t> ReadNumber(std::string_view text, int base) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    // from_chars stops at the first character it cannot use, so the pointer check is what rejects
    // "12x". A sign, a leading space, a "0x" prefix or a value beyond 32 bits gives none as well.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Pads to at least two digits: 1 becomes "01", while 120 stays "120".
std::string TwoDigits(uint32_t value) {
    return value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
}

// The six access-point fields in wire order. The password goes through WireAPPassword, so an empty
// setting is replaced before it reaches the command.
std::vector<std::string> APFields(const link::TWireless& w) {
    return {w.Wireless_AP_SSID,         Num(w.Wireless_AP_Secret), WireAPPassword(w),
            Num(w.Wireless_AP_Channel), w.Wireless_AP_IP,          Num(w.Wireless_AP_Port)};
}

// The seven station fields in wire order. The address, mask and gateway are included even when the
// static-address flag is "0", which keeps the port in seventh place.
std::vector<std::string> STAFields(const link::TWireless& w) {
    return {w.Wireless_STA_SSID,     w.Wireless_STA_Password, w.Wireless_STA_StaIP ? "1" : "0",
            w.Wireless_STA_IP,       w.Wireless_STA_Subnet,   w.Wireless_STA_Gateway,
            Num(w.Wireless_STA_Port)};
}

}  // namespace

std::string WireAPPassword(const link::TWireless& wireless) {
    return wireless.Wireless_AP_Password.empty() ? kWifiDefaultAPPassword : wireless.Wireless_AP_Password;
}

std::optional<std::string> SetDataCommand(const link::TWireless& wireless) {
    // The list starts with the mode and a constant "1", then takes the blocks the mode asks for: 8
    // fields for the access point, 9 for the station, 15 for both, with the access point first.
    std::vector<std::string> fields = {Num(wireless.Wireless_Config_Mode), "1"};
    std::vector<std::string> ap = APFields(wireless);
    std::vector<std::string> sta = STAFields(wireless);
    switch (static_cast<WifiConfigMode>(wireless.Wireless_Config_Mode)) {
        case WifiConfigMode::AccessPoint:
            fields.insert(fields.end(), ap.begin(), ap.end());
            break;
        case WifiConfigMode::Station:
            fields.insert(fields.end(), sta.begin(), sta.end());
            break;
        case WifiConfigMode::AccessPointStation:
            fields.insert(fields.end(), ap.begin(), ap.end());
            fields.insert(fields.end(), sta.begin(), sta.end());
            break;
        // Wireless_Config_Mode is a plain number and may hold a value outside the enum; such a
        // mode has no command form, so the caller gets none instead of a partial command.
        default:
            return std::nullopt;
    }
    std::string out = "AT+SETDATA=";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The comma depends on the index and not on the text built so far, so an empty field still
        // keeps its position between two commas.
        if (i > 0) out += ',';
        out += fields[i];
    }
    return out;
}

std::string UpgradeCommand(uint32_t imageLength) {
    return "AT+UPGRADE=" + Num(imageLength);
}

std::string LegacyAPCommand(const link::TWireless& w) {
    return "AT+AP=" + Join({w.Wireless_AP_SSID, Num(w.Wireless_AP_Secret), WireAPPassword(w),
                            Num(w.Wireless_AP_Channel)});
}

std::string LegacyAPAddressCommand(const link::TWireless& w) {
    return "AT+AP_IP=" + w.Wireless_AP_IP;
}

std::string LegacySTACommand(const link::TWireless& w) {
    return "AT+STA=" + Join({w.Wireless_STA_SSID, w.Wireless_STA_Password});
}

std::string LegacyDhcpCommand(const link::TWireless& w) {
    if (!w.Wireless_STA_StaIP) return std::string(wificmd::kDhcp);
    // The gateway comes before the mask here, the reverse of their order in STAFields; the two
    // lists cannot be shared.
    return "AT+DHCP=" + Join({w.Wireless_STA_IP, w.Wireless_STA_Gateway, w.Wireless_STA_Subnet});
}

std::string LegacySocketCommand(uint16_t port) {
    return "AT+SOCKET=TCPS,0.0.0.0,0," + Num(port);
}

std::string LegacyModeCommand(uint8_t configMode) {
    return "AT+WMODE=" + Num(configMode);
}

// Copies the characters as they are; no line end or terminating zero is added.
std::vector<uint8_t> CommandBytes(std::string_view command) {
    return {command.begin(), command.end()};
}

std::vector<WifiPacketPlan> PlanFirmwarePackets(uint32_t imageLength, uint32_t payloadLength) {
    std::vector<WifiPacketPlan> plans;
    // A payload length of 0 would never reduce `remaining` and the loop would not end; one above
    // 65535 would not fit the 16-bit length. Both give an empty plan, as does an empty image.
    if (payloadLength == 0 || payloadLength > kWifiMaxPayloadLength) return plans;
    uint32_t offset = 0;
    uint32_t remaining = imageLength;
    while (remaining > 0) {
        // For 2500 bytes at 1024 the plans are offset 0 and offset 1024 with 1024 bytes each, then
        // offset 2048 with 452 bytes and the short flag set.
        const bool shortPayload = remaining < payloadLength;
        const uint32_t length = shortPayload ? remaining : payloadLength;
        plans.push_back({offset, static_cast<uint16_t>(length), shortPayload});
        offset += length;
        remaining -= length;
    }
    return plans;
}

// The plan must lie inside `image`, since subspan does not check its range; pass the same image
// whose length was given to PlanFirmwarePackets.
std::vector<uint8_t> FirmwarePacket(std::span<const uint8_t> image, const WifiPacketPlan& plan) {
    const auto payload = image.subspan(plan.offset, plan.length);
    // Starting from zeros leaves bytes 7 to 10 of the header at 0. For a plan with offset 2048 and
    // length 452 the header reads 01, C4 01, 00 08 00 00, 00 00 00 00, and the packet is 463 bytes
    // long.
    std::vector<uint8_t> packet(kWifiPacketHeaderSize + payload.size(), 0);
    packet[0] = plan.shortPayload ? 1 : 0;
    packet[1] = static_cast<uint8_t>(plan.length);
    packet[2] = static_cast<uint8_t>(plan.length >> 8);
    for (int i = 0; i < 4; ++i)
        packet[3 + i] = static_cast<uint8_t>(plan.offset >> (8 * i));
    std::copy(payload.begin(), payload.end(), packet.begin() + kWifiPacketHeaderSize);
    return packet;
}

void WifiReplyState::Take(std::span<const uint8_t> datagram) {
    std::string text(datagram.begin(), datagram.end());
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 2);
    const std::size_t first = text.find('=');
    // Without an "=" the whole text becomes the head, so a plain "OK" followed by CR LF can be
    // compared with wifihead::kOk directly.
    signData = text.substr(0, first);
    if (first == std::string::npos) {
        allReadData.clear();
        return;
    }
    const std::size_t second = text.find('=', first + 1);
    allReadData =
        text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // Skips the head and its "=" in the raw datagram: "OK+GETVER" has 9 characters, so the copy
    // starts at byte 10.
    const std::size_t from = std::min(signData.size() + 1, datagram.size());
    readBytes.assign(datagram.begin() + static_cast<std::ptrdiff_t>(from), datagram.end());
}

WifiReadResult ParseCheckDataReply(const WifiReplyState& reply, link::TWireless& wireless) {
    if (reply.signData != wifihead::kCheckData) {
        // An empty or unrelated head counts as no answer; only the module's own error head counts
        // as a refusal.
        return reply.signData == wifihead::kCheckDataRefused ? WifiReadResult::Refused
                                                             : WifiReadResult::NoAnswer;
    }
    const std::vector<std::string> fields = SplitAt(reply.allReadData, ',');
    // A mode that is not a number compares unequal to 2 too, so it ends here. This check stands
    // before the first assignment, which is what leaves `wireless` untouched on failure.
    if (fields.size() < 9 || ReadNumber(fields[0], 10) != 2u) return WifiReadResult::UnknownMode;

    wireless.Wireless_Config_Mode = static_cast<uint8_t>(WifiConfigMode::AccessPoint);
    // The SSID is taken from the raw bytes, so that a UTF-8 name survives; its length in bytes is the
    // length of the byte-per-character field.
    const std::size_t from = std::min(fields[0].size() + 1, reply.readBytes.size());
    // `from` is already limited to the size of the raw bytes, so the subtraction cannot wrap. For
    // "2,MyNet,..." the name starts at byte 2 and is 5 bytes long.
    const std::size_t length = std::min(fields[1].size(), reply.readBytes.size() - from);
    const std::string ssid(reply.readBytes.begin() + static_cast<std::ptrdiff_t>(from),
                           reply.readBytes.begin() + static_cast<std::ptrdiff_t>(from + length));
    // The limit is the full length, so the call only drops an end that does not decode as UTF-8.
    wireless.Wireless_AP_SSID = CutUtf8(ssid, ssid.size());
    // An unreadable number does not reject the reply: security and channel fall back to 0, the
    // port below to kWifiDefaultServicePort.
    wireless.Wireless_AP_Secret = static_cast<uint16_t>(ReadNumber(fields[2], 10).value_or(0));
    wireless.Wireless_AP_Password = fields[3];
    wireless.Wireless_AP_Channel = static_cast<uint16_t>(ReadNumber(fields[4], 10).value_or(0));
    wireless.Wireless_AP_IP = fields[5];
    wireless.Wireless_AP_Port =
        static_cast<uint16_t>(ReadNumber(fields[6], 10).value_or(kWifiDefaultServicePort));
    return WifiReadResult::Read;
}

WifiVersionResult ParseVersionReply(const WifiReplyState& reply, int year, WifiModuleVersion& version) {
    // The right head with no data behind it is reported as no answer, not as a refusal.
    if (reply.signData != wifihead::kGetVer || reply.allReadData.empty()) {
        return reply.signData == wifihead::kGetVerRefused ? WifiVersionResult::Refused
                                                          : WifiVersionResult::NoAnswer;
    }
    const std::vector<std::string> fields = SplitAt(reply.allReadData, ',');
    if (fields.size() < 6) return WifiVersionResult::Refused;
    WifiModuleVersion v;
    v.Firmware_Location = static_cast<uint8_t>(ReadNumber(fields[0], 10).value_or(0));
    v.QIV_Type = static_cast<uint16_t>(ReadNumber(fields[1], 16).value_or(0));
    v.Firmware_Version = fields[2];
    const std::string& f = fields[2];
    // substr throws when it starts past the end, so a short version text gives empty parts
    // instead: "2103" yields "21-03-".
    const auto part = [&f](std::size_t at) { return at < f.size() ? f.substr(at, 2) : std::string(); };
    v.Firmware_Date = part(0) + "-" + part(2) + "-" + part(4);
    v.Hardware_Version = static_cast<uint8_t>(ReadNumber(fields[3], 10).value_or(0));
    v.Software_Version = static_cast<uint8_t>(ReadNumber(fields[4], 10).value_or(0));
    v.Firmware_Function = static_cast<uint8_t>(ReadNumber(fields[5], 16).value_or(0));
    char function[16];
    std::snprintf(function, sizeof function, "%02X", static_cast<unsigned>(v.Firmware_Function));
    // With year 2024 the century is "20". The fields "1,5FAF,210315,1,12,3A" then give the date
    // "21-03-15" and the version "V01.12.3A 2021-03-15"; type and function are read as
    // hexadecimal, the other numbers as decimal.
    const std::string century = std::to_string(year).substr(0, 2);
    v.QIV_Version = "V" + TwoDigits(v.Hardware_Version) + "." + TwoDigits(v.Software_Version) + "." +
                    function + " " + century + v.Firmware_Date;
    version = std::move(v);
    return WifiVersionResult::Read;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        uint32_t min = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // Rejects a sequence whose last byte would lie past the end, which keeps the reads below
        // in range.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // `min` catches overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
        // must reach. Surrogates and values above 0x10FFFF are not characters either.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string CutUtf8(std::string_view text, std::size_t maxBytes) {
    // The cut may fall inside a character, so bytes are dropped from the end until the rest
    // decodes: "ab" followed by E4 BD A0, cut at 4 bytes, ends as "ab". A bad byte in the middle
    // also removes what follows it.
    std::string out(text.substr(0, maxBytes));
    while (out.size() > 1 && !IsValidUtf8(out))
        out.pop_back();
    return out;
}

}  // namespace kav::vp
