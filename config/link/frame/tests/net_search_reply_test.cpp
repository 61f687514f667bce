/*
 * Builds search reply data byte by byte, packs it into a frame, loads that frame into a second
 * packet and passes the result to ParseNetSearchReply. The good replies differ in their bar code,
 * whose length moves the fields behind it; the bad ones change the controller class, damage one
 * byte or cut the data short. Reply expects the frame to load in both groups, so a refusal comes
 * from the parser and not from the frame check.
 */
#include "config/link/frame/net_search_reply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Search reply data: status, kind 3, length of what follows, bar code, MAC, IP, mask, gateway, port.
Bytes SearchData(const std::string& barCode) {
    Bytes fields = {static_cast<uint8_t>(barCode.size())};
    fields.insert(fields.end(), barCode.begin(), barCode.end());
    const Bytes rest = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E,  // MAC
                        192,  168,  0,    50,                // IP
                        255,  255,  255,  0,                 // mask
                        192,  168,  0,    1,                 // gateway
                        0x90, 0x13};                         // port 5008
    fields.insert(fields.end(), rest.begin(), rest.end());
    // The four leading bytes are not counted in the length field, which is stored low byte first.
    // With an empty bar code the fields take 1 + 6 + 4 + 4 + 4 + 2 = 21 bytes, so data[2] is 0x15
    // and the data is 25 bytes long.
    Bytes data(4 + fields.size());
    data[0] = 0x00;
    data[1] = 0x03;
    data[2] = static_cast<uint8_t>(fields.size());
    data[3] = static_cast<uint8_t>(fields.size() >> 8);
    std::copy(fields.begin(), fields.end(), data.begin() + 4);
    return data;
}

TPhy1Packet Reply(const Bytes& data, uint8_t controllerClass = 8) {
    TPhy1Packet p;
    p.SetController_Class(controllerClass);
    p.SetCommand(kNetSearchCommand);
    PackPhy1Frame(p, data);
    TPhy1Packet loaded;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_EQ(loaded.Get_Phy1Packet(p.Frame()), Phy1LoadResult::kOk);
    return loaded;
}

struct GoodCase {
    const char* name;
    std::string barCode;
    std::string expectedBarCode;
    // Index of the first MAC byte: 4 leading bytes, 1 length byte, then the bar code, so 5 + 16 =
    // 21 for sixteen characters.
    std::size_t macOffset;
};

class SearchReplyTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(SearchReplyTest, ParsesEveryField) {
    const auto& c = GetParam();
    const auto data = SearchData(c.barCode);
    // A wrong offset in the case table ends the test here, before the parser runs.
    ASSERT_EQ(data[c.macOffset], 0x00);
    ASSERT_EQ(data[c.macOffset + 1], 0x1A);
    tag_Net_SearchInfo info;
    ASSERT_TRUE(ParseNetSearchReply(Reply(data), info));
    EXPECT_EQ(info.szRead_BarCode, c.expectedBarCode);
    EXPECT_EQ(info.szRead_Network_Mac, "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(info.szRead_Network_IP, "192.168.0.50");
    EXPECT_EQ(info.szRead_Network_Subnet, "255.255.255.0");
    EXPECT_EQ(info.szRead_Network_Gateway, "192.168.0.1");
    EXPECT_EQ(info.nRead_Network_Port, 5008);
    EXPECT_EQ(info.ReadPHY1Header.Command(), kNetSearchCommand);
    EXPECT_TRUE(info.szRead_Wifi_Mac.empty());
}

// A bar code over 16 characters is cut to its first 16 and one below 16 reads as empty, yet the
// MAC is still found behind the full code: 19 characters put it at 24.
INSTANTIATE_TEST_SUITE_P(BarCodes, SearchReplyTest,
                         ::testing::Values(GoodCase{"NoBarCode", "", "", 5},
                                           GoodCase{"Sixteen", "QIV1234567890ABC", "QIV1234567890ABC", 21},
                                           GoodCase{"Longer", "QIV1234567890ABCDEF", "QIV1234567890ABC", 24},
                                           GoodCase{"ShorterThanSixteen", "SHORT", "", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    Bytes data;
    uint8_t controllerClass;
};

Bytes WithByte(Bytes d, std::size_t i, uint8_t v) {
    d[i] = v;
    return d;
}

Bytes Truncated(Bytes d, std::size_t n) {
    d.resize(n);
    return d;
}

class BadSearchReplyTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSearchReplyTest, IsRejectedAndLeavesInfo) {
    const auto& c = GetParam();
    tag_Net_SearchInfo info;
    info.szRead_Network_IP = "unchanged";
    EXPECT_FALSE(ParseNetSearchReply(Reply(c.data, c.controllerClass), info));
    EXPECT_EQ(info.szRead_Network_IP, "unchanged");
}

// LengthFieldBeyondData claims 0x30 = 48 bytes where 21 follow. MissingPort drops the last of 25
// bytes, so half the port is gone while the length field still says 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSearchReplyTest,
    ::testing::Values(BadCase{"NotVideoProcessor", SearchData(""), 0},
                      BadCase{"StatusNotZero", WithByte(SearchData(""), 0, 1), 8},
                      BadCase{"KindNot3", WithByte(SearchData(""), 1, 2), 8},
                      BadCase{"LengthFieldBeyondData", WithByte(SearchData(""), 2, 0x30), 8},
                      BadCase{"BarCodeLengthBeyondData", WithByte(SearchData(""), 4, 200), 8},
                      BadCase{"MissingPort", Truncated(SearchData(""), 24), 8},
                      BadCase{"OnlyStatus", Bytes{0x00}, 8}, BadCase{"NoData", Bytes{}, 8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kav::link
