// The WiFi module's commands, firmware packets and reply reading, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/link/videoproc/protocol/wifi/wifi_protocol.h"
#include "config/model/linksettings/link_settings.h"

namespace kav::vp {
namespace {

using Bytes = std::vector<uint8_t>;

// The length comes from the view, so the terminating NUL of a literal does not get into the
// datagram.
Bytes B(std::string_view text) {
    return {text.begin(), text.end()};
}

// Access point and station get different values, such as ports 5008 and 6000, so that a field
// taken from the wrong group shows in the expected text. The mode is left to the caller.
void FillSample(link::TWireless& w) {
    w.Wireless_AP_SSID = "Hall-A";
    w.Wireless_AP_Secret = 3;
    w.Wireless_AP_Password = "secret99";
    w.Wireless_AP_Channel = 6;
    w.Wireless_AP_IP = "192.168.100.1";
    w.Wireless_AP_Port = 5008;
    w.Wireless_STA_SSID = "Router";
    w.Wireless_STA_Password = "routerpw";
    w.Wireless_STA_StaIP = true;
    w.Wireless_STA_IP = "192.168.0.100";
    w.Wireless_STA_Subnet = "255.255.255.0";
    w.Wireless_STA_Gateway = "192.168.0.1";
    w.Wireless_STA_Port = 6000;
}

// Mode 2 writes the access point fields, mode 1 the station fields and mode 3 both, access point
// first. An empty access point password goes out as 50917364. Modes 0 and 4 give no command at
// all.
TEST(WifiCommands, ConfigurationWriteByMode) {
    struct Case {
        int mode;
        const char* password;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {2, "secret99", "AT+SETDATA=2,1,Hall-A,3,secret99,6,192.168.100.1,5008"},
        {2, "", "AT+SETDATA=2,1,Hall-A,3,50917364,6,192.168.100.1,5008"},
        {1, "", "AT+SETDATA=1,1,Router,routerpw,1,192.168.0.100,255.255.255.0,192.168.0.1,6000"},
        {3, "",
         "AT+SETDATA=3,1,Hall-A,3,50917364,6,192.168.100.1,5008,Router,routerpw,1,192.168.0.100,255.255.255."
         "0,"
         "192.168.0.1,6000"},
        {0, "", std::nullopt},
        {4, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        link::TWireless w;
        FillSample(w);
        w.Wireless_Config_Mode = static_cast<uint8_t>(c.mode);
        w.Wireless_AP_Password = c.password;
        EXPECT_EQ(SetDataCommand(w), c.expected);
    }
}

// The older DHCP command puts the gateway before the mask, while the configuration write above
// puts the mask first.
TEST(WifiCommands, OlderCommands) {
    link::TWireless w;
    FillSample(w);
    w.Wireless_AP_Password.clear();
    EXPECT_EQ(LegacyAPCommand(w), "AT+AP=Hall-A,3,50917364,6");
    EXPECT_EQ(LegacyAPAddressCommand(w), "AT+AP_IP=192.168.100.1");
    EXPECT_EQ(LegacySTACommand(w), "AT+STA=Router,routerpw");
    EXPECT_EQ(LegacyDhcpCommand(w),
              "AT+DHCP=192.168.0.100,192.168.0.1,255.255.255.0");  // address, gateway, mask
    // Without a fixed station address the three addresses give way to the word "dhcp".
    w.Wireless_STA_StaIP = false;
    EXPECT_EQ(LegacyDhcpCommand(w), "AT+DHCP=dhcp");
    EXPECT_EQ(LegacySocketCommand(5008), "AT+SOCKET=TCPS,0.0.0.0,0,5008");
    EXPECT_EQ(LegacyModeCommand(3), "AT+WMODE=3");
    EXPECT_EQ(UpgradeCommand(2049), "AT+UPGRADE=2049");
}

// Offsets run on without gaps, and only a packet shorter than the payload length is flagged: 2048
// bytes make two full packets and no short one, 2049 add a flagged packet of one byte. For 70000
// bytes at 65535, the rest is 4465.
TEST(WifiFirmwarePackets, PlanCutsTheImage) {
    struct Case {
        uint32_t image, payload;
        // Offset, length and short flag of each expected packet.
        std::vector<std::tuple<uint32_t, uint16_t, bool>> packets;
    };
    const Case cases[] = {
        {2048, 1024, {{0, 1024, false}, {1024, 1024, false}}},
        {2049, 1024, {{0, 1024, false}, {1024, 1024, false}, {2048, 1, true}}},
        {100, 1024, {{0, 100, true}}},
        {0, 1024, {}},
        {10, 0, {}},  // a payload length the packet cannot carry plans nothing
        {70000, 65535, {{0, 65535, false}, {65535, 4465, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.image) + "/" + std::to_string(c.payload));
        std::vector<std::tuple<uint32_t, uint16_t, bool>> got;
        for (const WifiPacketPlan& p : PlanFirmwarePackets(c.image, c.payload))
            got.emplace_back(p.offset, p.length, p.shortPayload);
        EXPECT_EQ(got, c.packets);
    }
}

// The header is 11 bytes: the short flag, the length in two bytes, the offset in four, both low
// byte first, and four zeros. The payload follows.
TEST(WifiFirmwarePackets, PacketBytes) {
    // Just long enough for three bytes at offset 0x10203, whose bytes all differ, so that a wrong
    // byte order in the header would show.
    Bytes image(0x10203 + 3);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7);
    const Bytes packet = FirmwarePacket(image, {0x10203, 3, true});
    const Bytes expected = {1, 3, 0, 0x03, 0x02,           0x01,           0x00,
                            0, 0, 0, 0,    image[0x10203], image[0x10204], image[0x10205]};
    EXPECT_EQ(packet, expected);
    // A length of 0x0102 must appear as 02 01, and the flag is 0 for a full packet.
    const Bytes full = FirmwarePacket(image, {0, 0x0102, false});
    ASSERT_EQ(full.size(), 11u + 0x0102);
    EXPECT_EQ(Bytes(full.begin(), full.begin() + 7), (Bytes{0, 0x02, 0x01, 0, 0, 0, 0}));
}

// The head is the text before the first "=", the data what stands between it and a second "=" or
// the line end. The raw bytes keep everything after the first "=", line end included.
TEST(WifiReplies, TakingADatagram) {
    struct Case {
        std::string datagram;
        std::string sign, data;
        std::string bytes;  // readBytes afterwards
    };
    const Case cases[] = {
        {"OK\r\n", "OK", "", "kept"},
        {"OK\r", "OK\r", "", "kept"},  // only the pair is removed
        {"OK+GETVER", "OK+GETVER", "", "kept"},
        {"OK+CHECKDATA=2,a,0\r\n", "OK+CHECKDATA", "2,a,0", "2,a,0\r\n"},
        {"OK+CHECKDATA=2,a=b,0", "OK+CHECKDATA", "2,a", "2,a=b,0"},
        {"OK+CHECKDATA=", "OK+CHECKDATA", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datagram);
        WifiReplyState state;
        // Old contents show what a reply without "=" does: it empties the data but leaves the raw
        // bytes as they were.
        state.allReadData = "old";
        state.readBytes = B("kept");
        state.Take(B(c.datagram));
        EXPECT_EQ(state.signData, c.sign);
        EXPECT_EQ(state.allReadData, c.data);
        EXPECT_EQ(state.readBytes, B(c.bytes));
    }
}

// A usable reply has mode 2 and nine fields; one with eight, or with mode 1, is UnknownMode. An
// unreadable number does not reject the reply: security type "z" and channel "q" become 0, port
// "x" becomes 5008. A reply to another command counts as no answer.
TEST(WifiReplies, CheckDataFillsTheAccessPoint) {
    struct Case {
        std::string datagram;
        WifiReadResult result;
        std::string ssid;
        uint16_t secret, channel, port;
    };
    // "热点" is six bytes: a field of six characters. Cut to five bytes, the broken character goes.
    const std::string hot = "\xE7\x83\xAD\xE7\x82\xB9";
    const Case cases[] = {
        {"OK+CHECKDATA=2,Stage,3,pw123456,11,10.0.0.1,6000,0,0\r\n", WifiReadResult::Read, "Stage", 3, 11,
         6000},
        {"OK+CHECKDATA=2," + hot + ",0,,1,10.0.0.1,x,0,0", WifiReadResult::Read, hot, 0, 1, 5008},
        {"OK+CHECKDATA=2,Stage,z,pw,q,10.0.0.1,6000,0,0", WifiReadResult::Read, "Stage", 0, 0, 6000},
        {"OK+CHECKDATA=1,Stage,3,pw,11,10.0.0.1,6000,0,0", WifiReadResult::UnknownMode, "", 0, 0, 0},
        {"OK+CHECKDATA=2,Stage,3,pw,11,10.0.0.1,6000,0", WifiReadResult::UnknownMode, "", 0, 0, 0},
        {"OK+CHECKDATA=", WifiReadResult::UnknownMode, "", 0, 0, 0},
        {"Err+CHECKDATA", WifiReadResult::Refused, "", 0, 0, 0},
        {"OK+GETVER=1,5FAF,210315,1,12,3A", WifiReadResult::NoAnswer, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datagram);
        WifiReplyState state;
        state.Take(B(c.datagram));
        link::TWireless w;
        // Preset to 1 so that both outcomes show: a successful read must change it to 2, a failed
        // one must leave it.
        w.Wireless_Config_Mode = 1;
        const std::string before = w.Wireless_AP_SSID;
        EXPECT_EQ(ParseCheckDataReply(state, w), c.result);
        if (c.result != WifiReadResult::Read) {
            EXPECT_EQ(w.Wireless_AP_SSID, before);
            EXPECT_EQ(w.Wireless_Config_Mode, 1);
            continue;
        }
        EXPECT_EQ(w.Wireless_Config_Mode, 2);
        EXPECT_EQ(w.Wireless_AP_SSID, c.ssid);
        EXPECT_EQ(w.Wireless_AP_Secret, c.secret);
        EXPECT_EQ(w.Wireless_AP_Channel, c.channel);
        EXPECT_EQ(w.Wireless_AP_Port, c.port);
        EXPECT_EQ(w.Wireless_AP_IP, "10.0.0.1");
    }
}

TEST(WifiReplies, SsidCutAtAByteLimitLosesTheBrokenCharacter) {
    // The module keeps 32 bytes of a 33-byte name: ten three-byte characters and two bytes of the
    // eleventh.
    std::string name;
    // Eleven characters of three bytes make 33. A cut at 32 leaves two bytes of the last one, and
    // dropping them leaves 30.
    for (int i = 0; i < 11; ++i)
        name += "\xE7\x83\xAD";
    const std::string kept = name.substr(0, 32);
    WifiReplyState state;
    state.Take(B("OK+CHECKDATA=2," + kept + ",0,,1,10.0.0.1,5008,0,0"));
    link::TWireless w;
    ASSERT_EQ(ParseCheckDataReply(state, w), WifiReadResult::Read);
    EXPECT_EQ(w.Wireless_AP_SSID, name.substr(0, 30));
    // Cutting the full name directly must give the same 30 bytes as reading back the name the
    // module had already cut.
    EXPECT_EQ(CutUtf8(name, 32), name.substr(0, 30));
    EXPECT_EQ(CutUtf8("\xE7\x83", 2), "\xE7");  // one byte always stays
    EXPECT_TRUE(IsValidUtf8("plain \xE7\x83\xAD"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));  // overlong
}

// Type and function are read as hexadecimal, the software version as decimal: "12" is 12 but "3A"
// is 0x3A. The date "210315" keeps two year digits in Firmware_Date and gets its century from the
// year 2026 in QIV_Version.
TEST(WifiReplies, VersionReply) {
    WifiReplyState state;
    state.Take(B("OK+GETVER=1,5FAF,210315,1,12,3A\r\n"));
    WifiModuleVersion v;
    ASSERT_EQ(ParseVersionReply(state, 2026, v), WifiVersionResult::Read);
    EXPECT_EQ(v.Firmware_Location, 1u);
    EXPECT_EQ(v.QIV_Type, kWifiModuleType);
    EXPECT_EQ(v.Firmware_Version, "210315");
    EXPECT_EQ(v.Firmware_Date, "21-03-15");
    EXPECT_EQ(v.Hardware_Version, 1u);
    EXPECT_EQ(v.Software_Version, 12u);
    EXPECT_EQ(v.Firmware_Function, 0x3Au);
    EXPECT_EQ(v.QIV_Version, "V01.12.3A 2021-03-15");

    struct Case {
        std::string datagram;
        WifiVersionResult result;
    };
    // Refused covers more than the "Err" head: a reply with five fields instead of six gives it
    // too. The head alone, or with nothing after "=", is NoAnswer.
    const Case failures[] = {
        {"OK+GETVER", WifiVersionResult::NoAnswer},  // no "=": no data, counted as no answer
        {"OK+GETVER=", WifiVersionResult::NoAnswer},
        {"Err+GETVER", WifiVersionResult::Refused},
        {"OK+GETVER=1,5FAF,210315,1,12", WifiVersionResult::Refused},
        {"OK", WifiVersionResult::NoAnswer},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.datagram);
        WifiReplyState s;
        s.Take(B(c.datagram));
        WifiModuleVersion untouched;
        // A marker that must survive, since a failed parse may not change the record.
        untouched.QIV_Version = "same";
        EXPECT_EQ(ParseVersionReply(s, 2026, untouched), c.result);
        EXPECT_EQ(untouched.QIV_Version, "same");
    }
}

}  // namespace
}  // namespace kav::vp
