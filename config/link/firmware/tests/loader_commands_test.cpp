/*
 * Pins down the byte layouts of the loader, ROM and boot records on hand-built buffers, then runs
 * the same commands against a simulated card. Chunked writes need the loader opened first; after
 * that the tests compare the captured data frames with the expected opening, pieces and close.
 * Faults queued in advance decide which request fails. Where a command is refused or finds no
 * match, the tests also check the text it leaves in the shared status.
 */
#include "config/link/firmware/loader_commands.h"

#include <gtest/gtest.h>

#include "config/link/firmware/firmware_locations.h"
#include "config/link/firmware/tests/firmware_rig.h"
#include "config/model/firmware/tests/fcg_images.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::FirmwareRig;

// A ROM parameter area with its signature and the MCU version bytes 0x12 0x34 (bytes 10 and 9).
Bytes RomArea() {
    Bytes area(128, 0);
    area[0] = 0xAA;
    area[1] = 0x55;
    area[10] = 0x12;
    area[9] = 0x34;
    return area;
}

TEST(LoaderCodecs, RomRecordAndFirmwareList) {
    Bytes area = RomArea();
    area[11] = 0x78;
    area[12] = 0x56;
    area[13] = 2;
    area[14] = 9;
    cfg::tag_RxcROMInfo rom;
    ASSERT_TRUE(DecodeRomParams(area, rom));
    // Byte 10 comes before byte 9, and each hex digit becomes one part: 0x12 and 0x34 give
    // 1.2.3.4.
    EXPECT_EQ(rom.MCU_Version, "1.2.3.4");
    // The order number is read from the last three digits, 2, 3 and 4, as a decimal 234; the
    // leading digit is left out.
    EXPECT_EQ(rom.MCU_VersionOrd, 234u);
    // Bytes 11 and 12 hold the code low byte first: 0x78, 0x56 is 0x5678.
    EXPECT_EQ(rom.Function_Code, 0x5678u);
    EXPECT_EQ((Bytes{rom.RouteSeq, rom.Link_Frm_Config}), (Bytes{2, 9}));
    area[10] = 0x1A;
    ASSERT_TRUE(DecodeRomParams(area, rom));
    EXPECT_EQ(rom.MCU_Version, "1.A.3.4");
    EXPECT_EQ(rom.MCU_VersionOrd, 0u) << "A34 is no number";
    // One wrong signature byte is enough for the whole area to be refused.
    area[1] = 0x56;
    EXPECT_FALSE(DecodeRomParams(area, rom));

    // The 2 is the entry count, and the entries follow directly behind it.
    Bytes reply = {0, 2};
    for (const auto& e : {sim::SimFirmwareListEntry(0, 1, 0x1234, 0x100000, 0x10010002),
                          sim::SimFirmwareListEntry(1, 7, 0x0001, 0x80000, 0x0A0B0C0D)})
        reply.insert(reply.end(), e.begin(), e.end());
    std::vector<cfg::tag_FirmwareInfo> list;
    ASSERT_TRUE(DecodeFirmwareList(reply, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Function_Code, 0x1234u);
    EXPECT_EQ(list[0].Firmware_Address, 0x100000u);
    // The version word is printed as eight hex digits behind a V, so 0x10010002 reads as
    // V10010002.
    EXPECT_EQ(list[0].Firmware_Version, "V10010002");
    EXPECT_EQ(list[1].Firmware_Location, 7u);
    reply.pop_back();  // 33 bytes of data for a count of 2
    std::vector<cfg::tag_FirmwareInfo> untouched;
    // A reply too short for its count is refused as a whole; not even the complete first entry
    // reaches the list.
    EXPECT_FALSE(DecodeFirmwareList(reply, untouched));
    EXPECT_TRUE(untouched.empty());

    // The head is 14 bytes. 0x0405 goes out as 5, 4; the offset 0x0600 as 0x00, 0x06, 0, 0; the
    // payload length as 2, 0, 0, 0. The payload follows.
    EXPECT_EQ(LoaderDataFrame(1, 2, 3, 0x0405, 1, 0x0600, Bytes{9, 8}),
              (Bytes{1, 2, 3, 5, 4, 1, 0x00, 0x06, 0, 0, 2, 0, 0, 0, 9, 8}));
}

// Gives these tests a suite name of their own, since gtest names the suite after the fixture
// class.
class LoaderTest : public FirmwareRig {};

TEST_F(LoaderTest, ChunkedWriteSendsThreePiecesAndTheClose) {
    ASSERT_TRUE(SendFirmwareCmdB1(call_, kCard, 0));
    const Bytes data = cfg::test::Pattern(1300);
    ASSERT_TRUE(WriteFirmwareChunks(call_, kCard, data, 0x1234, 1, 9000, 1, 0, "Update"));
    const auto frames = Sent(kCmdLoaderData);
    // One opening frame, pieces of 512, 512 and 276 bytes, which add up to 1300, and one closing
    // frame. The opening and the close carry no payload.
    ASSERT_EQ(frames.size(), 5u);
    const uint32_t offsets[] = {0, 0, 512, 1024, 0};
    const std::size_t sizes[] = {0, 512, 512, 276, 0};
    const uint8_t phases[] = {0, 1, 1, 1, 15};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& d = frames[i].data;
        EXPECT_EQ(d[5], phases[i]) << i;
        // Two of the offset's four bytes are enough here, as the largest offset is 1024.
        EXPECT_EQ(d[6] | (d[7] << 8), static_cast<int>(offsets[i])) << i;
        EXPECT_EQ(d.size(), 14 + sizes[i]) << i;
        EXPECT_EQ((Bytes{d[0], d[1], d[2], d[3], d[4]}), (Bytes{0, 1, 1, 0x34, 0x12})) << i;
    }
    EXPECT_EQ(Loader([](auto& c) { return c.images.at({0, 1}); }), data);
    // The 9000 passed above holds for the opening frame alone; the link must be back at its usual
    // wait afterwards.
    EXPECT_EQ(rig_.link.nReadWaitTimeOut, 800u) << "the opening wait is not kept";
}

TEST_F(LoaderTest, AFailedPieceStillClosesAndReportsFailure) {
    ASSERT_TRUE(SendFirmwareCmdB1(call_, kCard, 0));
    rig_.controller.ClearRequests();
    rig_.controller.QueueFault(sim::SimFault::None, 2);    // opening frame, first piece
    rig_.controller.QueueFault(sim::SimFault::Refuse, 3);  // every try of the second piece
    EXPECT_FALSE(WriteFirmwareChunks(call_, kCard, cfg::test::Pattern(1300), 1, 0, 9000, 1, 0, "Update"));
    // Byte 5 tells the stages apart: 0 opens, 1 carries a piece, 15 closes. Refused frames are
    // recorded too, so the retries can be counted: one try of the first piece and three of the
    // second.
    Bytes phases;
    for (const auto& f : Sent(kCmdLoaderData))
        phases.push_back(f.data[5]);
    EXPECT_EQ(phases, (Bytes{0, 1, 1, 1, 1, 15})) << "no third piece, and the close";
}

TEST_F(LoaderTest, RomParamsAndFirmwareListFromTheCard) {
    // 0x00F00000 is the decimal 15728640 given as ROMParas_Addr below; the two must stay equal.
    Card().memory.Write(0x00F00000, RomArea());
    cfg::tag_RxcROMInfo rom;
    ASSERT_TRUE(
        ReadRomParams(call_, kCard, 3, true, rom, Controller(R"(<Controller ROMParas_Addr="15728640"/>)")));
    EXPECT_EQ(rom.MCU_Version, "1.2.3.4");
    EXPECT_EQ(rom.MCU_VersionOrd, 234u);

    Loader([](auto& c) {
        c.firmwareList = {sim::SimFirmwareListEntry(0, 1, 0x4321, 0x100000, 1)};
        return 0;
    });
    std::vector<cfg::tag_FirmwareInfo> list;
    ASSERT_TRUE(ReadFirmwareList(call_, kCard, list, "List"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(CheckFirmwareListFunction(call_, kCard, "mismatch", 0x4321, "List"));
    // A code that no entry holds puts the caller's own text into the status.
    EXPECT_FALSE(CheckFirmwareListFunction(call_, kCard, "mismatch", 0x1111, "List"));
    EXPECT_EQ(status_.szMessagestr, "mismatch");
}

TEST_F(LoaderTest, FactoryImageFallsBackToLocationZero) {
    auto node = Controller("<Controller/>");
    auto putCode = [&](uint32_t address, uint16_t code) {
        // Starting at offset 27, this puts two zeros and then the code low byte first, so the code
        // lands in bytes 29 and 30 of the image.
        Card().flash.Write(address + 27,
                           Bytes{0, 0, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)});
    };
    putCode(0x80000, 0x2222);  // factory and location 0 share 0x80000 by default
    uint8_t location = kFactoryLocation;
    ASSERT_TRUE(FindFirmwareByFunctionCode(call_, kCard, "mismatch", 0x2222, location, node, "Check"));
    EXPECT_EQ(location, kFactoryLocation);

    // A factory image elsewhere that does not fit: location 0 is tried next.
    node.remove_attribute("Factory_Addr");
    // The attribute is removed and added again, so the node ends up with a single Factory_Addr
    // whether or not it had one before.
    node.append_attribute("Factory_Addr") = 0x40000;
    putCode(0x40000, 0x1111);
    // The factory image now holds 0x1111, while 0x2222 is still at 0x80000 for location 0. The
    // match there changes `location`, which is both input and output.
    ASSERT_TRUE(FindFirmwareByFunctionCode(call_, kCard, "mismatch", 0x2222, location, node, "Check"));
    EXPECT_EQ(location, 0);
    // Reset because the call before moved it to 0. The next call moves it again even though it
    // fails.
    location = kFactoryLocation;
    EXPECT_FALSE(FindFirmwareByFunctionCode(call_, kCard, "mismatch", 0x3333, location, node, "Check"));
    EXPECT_EQ(location, 0);
    EXPECT_EQ(status_.szMessagestr, "mismatch");
    // Turns the call to a sending card; the address in the packet and the one passed below have to
    // agree.
    packet_.SetController_Class(0);
    packet_.SetDst_addr(0xF000);
    location = 1;
    EXPECT_FALSE(FindFirmwareByFunctionCode(call_, 0xF000, "mismatch", 0x3333, location, node, "Check"));
    EXPECT_NE(status_.szMessagestr.find("FPGA"), std::string::npos) << "a sending card gets the FPGA text";
}

TEST(BootVersion, CheckByteAndAppCount) {
    Bytes block(30, 0);
    block[0] = 1;
    block[9] = 0x34;
    block[10] = 0x12;
    block[12] = 2;
    uint8_t x = 0;
    // The check byte at 28 is the XOR of bytes 0 to 27; byte 29 takes no part.
    for (int i = 0; i < 28; ++i)
        x ^= block[static_cast<std::size_t>(i)];
    block[28] = x;
    cfg::tag_BootVersion boot;
    ASSERT_TRUE(DecodeBootVersion(block, boot));
    EXPECT_TRUE(boot.Checked);
    // Byte 12 counts from zero, so 2 stands for three applications.
    EXPECT_EQ(boot.App_num, 3);
    EXPECT_EQ(boot.Controller_Type, 0x1234);
    block[28] ^= 1;
    // A wrong check byte does not fail the decoding. It only clears `Checked`, so a caller has to
    // look at both.
    ASSERT_TRUE(DecodeBootVersion(block, boot));
    EXPECT_FALSE(boot.Checked);
}

TEST_F(LoaderTest, BootVersionReadFromTheCardsFlash) {
    Bytes block(30, 0);
    block[9] = 0x00;
    block[10] = 0x0B;
    block[12] = 1;
    // Bytes 10 and 12 are the only others that are not zero, so their XOR, 0x0A, is the whole
    // check sum.
    block[28] = 0x0B ^ 1;
    Card().flash.Write(0x1E1000, block);
    cfg::tag_BootVersion boot;
    ASSERT_TRUE(ReadBootVersion(call_, kCard, boot, 0x1E1000, "Boot"));
    EXPECT_TRUE(boot.Checked);
    EXPECT_EQ(boot.App_num, 2);
    EXPECT_EQ(boot.Controller_Type, 0x0B00);

    // The muted card gives no reply to the flash read, so the failure text is built from the
    // label.
    Card().muted.insert(kCmdFlashRead);
    EXPECT_FALSE(ReadBootVersion(call_, kCard, boot, 0x1E1000, "Boot"));
    EXPECT_EQ(status_.szMessagestr, "Boot failed!");
}

}  // namespace
}  // namespace kav::link
