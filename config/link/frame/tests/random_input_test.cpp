// Thousands of random inputs through the frame loader, the unescaper and the reply assembler:
// nothing crashes, and whatever loads is internally consistent.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "config/link/frame/net_search_reply.h"
#include "config/link/frame/phy1_packet.h"
#include "config/link/frame/raw_ethernet_framing.h"
#include "config/link/frame/serial_framing.h"

namespace kav::link {
namespace {

std::vector<uint8_t> RandomBytes(std::mt19937& rng, std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    // Bias towards the special bytes so that escapes and delimiters are common.
    static constexpr uint8_t kSpecial[] = {0xA5, 0xA6, 0x5A, 0x5B, 0x01, 0x02};
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> pick(0, 9);
    std::vector<uint8_t> v(length(rng));
    for (auto& b : v)
        b = pick(rng) < 3 ? kSpecial[byte(rng) % 6] : static_cast<uint8_t>(byte(rng));
    return v;
}

TEST(RandomInputTest, LoaderAndUnescaperNeverMisbehave) {
    std::mt19937 rng(20261216);
    for (int round = 0; round < 5000; ++round) {
        const auto bytes = RandomBytes(rng, round % 10 == 0 ? 5000 : 64);
        TPhy1Packet packet;
        const auto direct = packet.Get_Phy1Packet(bytes);
        if (direct == Phy1LoadResult::kOk) {
            ASSERT_EQ(packet.DataLen() + kPhy1MinFrameLen, bytes.size());
            ASSERT_EQ(XorBytes(packet.Frame()), 0);  // a valid frame XORs to zero with its check byte
        } else {
            ASSERT_EQ(packet.DataLen(), 0);
        }

        const auto plain = UnescapeSerialBytes(bytes);
        ASSERT_LE(plain.size(), bytes.size());

        FrameAssembler assembler;
        assembler.Feed(bytes);
        ASSERT_LE(assembler.Frame().size(), bytes.size());
        TPhy1Packet reply;
        UnescapeSerialFrame(assembler.Frame(), reply);
        ASSERT_LE(reply.DataLen(), kPhy1MaxDataLen);

        UnwrapPcapFrame(bytes, reply);
        IsPcapReplyFor(bytes, bytes.size(), kRawEtherTypeLow, kPcAddress);

        TPhy1Packet search;
        search.SetController_Class(kVideoProcessorClass);
        if (PackPhy1Frame(search, bytes) > 0) {
            tag_Net_SearchInfo info;
            ParseNetSearchReply(search, info);
        }

        // Escaping any frame and unescaping it gives the frame back.
        ASSERT_EQ(UnescapeSerialBytes(EscapeSerialFrame(bytes)), bytes);
    }
}

}  // namespace
}  // namespace kav::link
