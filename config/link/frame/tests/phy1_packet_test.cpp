/*
 * Checks how TPhy1Packet turns header fields and data into a frame and back. Setters change the
 * header, Create_Frame or PackPhy1Frame lays out ten header bytes, the data and one XOR check
 * byte, and Get_Phy1Packet reads such bytes into a packet. ValidReply supplies good frames, which
 * the loading tests use as they are or damage first. A failed load must report its reason, drop
 * the data and keep the header fields.
 */
#include "config/link/frame/phy1_packet.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav::link {
namespace {

TEST(Phy1PacketTest, NewPacketHasVersionAndZeroHeader) {
    TPhy1Packet p;
    EXPECT_EQ(p.Version(), 0x10);
    EXPECT_EQ(p.Dst_addr(), 0);
    EXPECT_EQ(p.DataLen(), 0);
    EXPECT_EQ(p.FrameLen(), 0);
    p.Create_Frame();
    ASSERT_EQ(p.FrameLen(), 11);
    // Ten header bytes and the check byte. The version 0x10 is the one nonzero header byte, so the
    // XOR of the header is 0x10 too.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0x10};
    EXPECT_EQ(std::vector<uint8_t>(p.Frame().begin(), p.Frame().end()), expected);
}

struct SetterCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*set)(TPhy1Packet&);
    std::size_t offset;
    std::vector<uint8_t> bytes;
};

class Phy1SetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(Phy1SetterTest, SetterWritesFrameBytes) {
    const auto& c = GetParam();
    TPhy1Packet p;
    c.set(p);
    p.Create_Frame();
    const auto frame = p.Frame();
    for (std::size_t i = 0; i < c.bytes.size(); ++i) {
        EXPECT_EQ(frame[c.offset + i], c.bytes[i]) << c.name << " byte " << i;
    }
}

// The two-byte addresses are stored low byte first: 0x1234 at offset 0 becomes 0x34, 0x12.
INSTANTIATE_TEST_SUITE_P(
    Fields, Phy1SetterTest,
    ::testing::Values(SetterCase{"Dst_addr", [](TPhy1Packet& p) { p.SetDst_addr(0x1234); }, 0, {0x34, 0x12}},
                      SetterCase{"Src_addr", [](TPhy1Packet& p) { p.SetSrc_addr(0xF010); }, 2, {0x10, 0xF0}},
                      SetterCase{"Version", [](TPhy1Packet& p) { p.SetVersion(0x22); }, 4, {0x22}},
                      SetterCase{"Seq_Num", [](TPhy1Packet& p) { p.SetSeq_Num(0x77); }, 5, {0x77}},
                      SetterCase{"Class", [](TPhy1Packet& p) { p.SetController_Class(8); }, 6, {8}},
                      SetterCase{"Reserved0", [](TPhy1Packet& p) { p.SetReserved0(0x01); }, 7, {0x01}},
                      SetterCase{"Reserved1", [](TPhy1Packet& p) { p.SetReserved1(0x02); }, 8, {0x02}},
                      SetterCase{"Command", [](TPhy1Packet& p) { p.SetCommand(0xA4); }, 9, {0xA4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Phy1PacketTest, BuildsFullRequestFrame) {
    TPhy1Packet p;
    p.SetDst_addr(0xF000);
    p.SetSrc_addr(kPcAddress);
    p.SetSeq_Num(0x33);
    p.SetController_Class(1);
    p.SetCommand(0x60);
    const std::vector<uint8_t> data = {0xAA, 0x01, 0x02};
    ASSERT_EQ(PackPhy1Frame(p, data), 14);
    const std::vector<uint8_t> expected = {0x00, 0xF0, 0x10, 0xF0, 0x10, 0x33, 0x01,
                                           0x00, 0x00, 0x60, 0xAA, 0x01, 0x02, 0x00};
    std::vector<uint8_t> frame(p.Frame().begin(), p.Frame().end());
    // The final 0x00 in expected only holds the place of the check byte. It is replaced by the XOR
    // of the 13 bytes before it, here 0xFB, which gives 10 + 3 + 1 = 14 bytes.
    uint8_t x = 0;
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
        x ^= expected[i];
    auto withCheck = expected;
    withCheck.back() = x;
    EXPECT_EQ(frame, withCheck);
    EXPECT_EQ(p.Crc(), x);
    EXPECT_EQ(p.DataLen(), 3);
}

TEST(Phy1PacketTest, DataTooLongForFrameIsRefused) {
    TPhy1Packet p;
    std::vector<uint8_t> fits(kPhy1MaxDataLen, 0x42);
    EXPECT_EQ(PackPhy1Frame(p, fits), kPhy1BufferSize);
    // One byte over the limit returns 0 and leaves the data length of the earlier, successful call
    // in place.
    std::vector<uint8_t> tooLong(kPhy1MaxDataLen + 1, 0x42);
    EXPECT_EQ(PackPhy1Frame(p, tooLong), 0);
    EXPECT_EQ(p.DataLen(), kPhy1MaxDataLen);
}

// The header fields all get different values, so two of them swapped on loading would show. The
// frame is copied out because the packet ends with this function.
std::vector<uint8_t> ValidReply(std::vector<uint8_t> data) {
    TPhy1Packet p;
    p.SetDst_addr(kPcAddress);
    p.SetSrc_addr(0xF000);
    p.SetSeq_Num(9);
    p.SetController_Class(8);
    p.SetReserved0(1);
    p.SetReserved1(2);
    p.SetCommand(0x21);
    PackPhy1Frame(p, data);
    return {p.Frame().begin(), p.Frame().end()};
}

TEST(Phy1PacketTest, LoadsHeaderAndDataOfValidFrame) {
    const auto bytes = ValidReply({0x00, 0x5E, 0x7F});
    TPhy1Packet r;
    ASSERT_EQ(r.Get_Phy1Packet(bytes), Phy1LoadResult::kOk);
    EXPECT_EQ(r.Dst_addr(), kPcAddress);
    EXPECT_EQ(r.Src_addr(), 0xF000);
    EXPECT_EQ(r.Version(), 0x10);
    EXPECT_EQ(r.Seq_Num(), 9);
    EXPECT_EQ(r.Controller_Class(), 8);
    EXPECT_EQ(r.Reserved0(), 1);
    EXPECT_EQ(r.Reserved1(), 2);
    EXPECT_EQ(r.Command(), 0x21);
    EXPECT_EQ(r.DataLen(), 3);
    EXPECT_EQ(std::vector<uint8_t>(r.Data().begin(), r.Data().end()),
              (std::vector<uint8_t>{0x00, 0x5E, 0x7F}));
    EXPECT_EQ(r.FrameLen(), bytes.size());
    EXPECT_EQ(r.StatusByte(), 0);
}

TEST(Phy1PacketTest, HeaderOnlyFrameLoadsWithoutData) {
    // With no data the frame is header and check byte, 11 bytes, the shortest that loads.
    const auto bytes = ValidReply({});
    TPhy1Packet r;
    ASSERT_EQ(r.Get_Phy1Packet(bytes), Phy1LoadResult::kOk);
    EXPECT_EQ(r.DataLen(), 0);
    EXPECT_EQ(r.Seq_Num(), 9);
}

struct BadLoadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    Phy1LoadResult expected;
};

class Phy1BadLoadTest : public ::testing::TestWithParam<BadLoadCase> {};

// The packet holds a packed frame before the bad load, so the zero lengths afterwards show that
// the failure cleared them and not that they were zero from the start.
TEST_P(Phy1BadLoadTest, RejectsWithoutReadingFields) {
    const auto& c = GetParam();
    TPhy1Packet r;
    r.SetSeq_Num(0x44);
    PackPhy1Frame(r, std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(r.Get_Phy1Packet(c.bytes), c.expected);
    EXPECT_EQ(r.DataLen(), 0);
    EXPECT_EQ(r.FrameLen(), 0);
    EXPECT_EQ(r.Seq_Num(), 0x44);  // header untouched
}

std::vector<uint8_t> Corrupted() {
    auto v = ValidReply({0x00, 0x01});
    // Flips the lowest bit of the sequence number, 9 to 8, and leaves the check byte as it was.
    v[5] ^= 0x01;
    return v;
}

// A long reply whose fault lies deep in its data, where the check is taken with the copy of the data.
std::vector<uint8_t> CorruptedInLongData() {
    std::vector<uint8_t> data(200);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    auto v = ValidReply(data);
    // data[150] is 150 * 7 = 1050, stored as 0x1A. The flipped bit makes it 0x5A while the check
    // byte still belongs to the old value.
    v[kPhy1HeaderSize + 150] ^= 0x40;
    return v;
}

std::vector<uint8_t> TooLong() {
    // Zeros XOR to zero, so the last byte would match as a check byte and the refusal has to come
    // from the length.
    std::vector<uint8_t> v(kPhy1BufferSize + 1, 0);
    return v;
}

// TenBytes is a header without a check byte, one short of the 11-byte minimum.
INSTANTIATE_TEST_SUITE_P(
    Cases, Phy1BadLoadTest,
    ::testing::Values(
        BadLoadCase{"Empty", {}, Phy1LoadResult::kTooShort},
        BadLoadCase{"TenBytes", {0x10, 0xF0, 0, 0xF0, 0x10, 9, 0, 0, 0, 0x21}, Phy1LoadResult::kTooShort},
        BadLoadCase{"BadCheckByte", Corrupted(), Phy1LoadResult::kBadCheck},
        BadLoadCase{"BadByteDeepInData", CorruptedInLongData(), Phy1LoadResult::kBadCheck},
        BadLoadCase{"LongerThanBuffer", TooLong(), Phy1LoadResult::kTooLong}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Phy1PacketTest, XorBytesOfNothingIsZero) {
    EXPECT_EQ(XorBytes({}), 0);
    const std::vector<uint8_t> v = {0x0F, 0xF0, 0x01};
    // 0x0F ^ 0xF0 is 0xFF, and 0x01 then clears the lowest bit.
    EXPECT_EQ(XorBytes(v), 0xFE);
}

}  // namespace
}  // namespace kav::link
