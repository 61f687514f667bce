/*
 * Runs the firmware writers against a simulated card and inspects what they left behind. Each test
 * builds images from pattern bytes, takes addresses and protocol from a Controller node, calls a
 * writer, then compares flash contents, the erase log, sent frames or the status text. Series 2
 * nodes send the data through the loader, so those tests look at the loader's state instead of the
 * flash. The order of steps matters as much as the bytes: boot selection and flag records are
 * checked for when they are erased or written.
 */
#include "config/link/firmware/flash_programming.h"

#include <gtest/gtest.h>

#include <set>

#include "config/link/firmware/loader_commands.h"
#include "config/link/firmware/tests/firmware_rig.h"
#include "config/model/firmware/tests/fcg_images.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using cfg::test::FcgFields;
using cfg::test::MakeAcg;
using cfg::test::MakeFcg;
using cfg::test::MakePackage;
using cfg::test::Pattern;

// Wraps a ready image as an enabled package entry. The entry's location and function code are set
// apart from those inside the image's own header, so a test can make the two differ.
cfg::tag_FcgInfo Image(uint8_t location, Bytes data, uint16_t functionCode = 0) {
    cfg::tag_FcgInfo info;
    info.Fcg_Location = location;
    info.Fcg_functioncode = functionCode;
    info.Fcg_Data = std::move(data);
    info.Fcg_Enable = true;
    return info;
}

// Adds an erase check that works on the log of erase commands, so it also tells an erased sector
// from one that was blank all along.
class FlashProgrammingTest : public testing::FirmwareRig {
  protected:
    // The flash range [from, to) covered by the card's erases.
    bool Erased(uint32_t from, uint32_t to) {
        // Erases of different sizes are broken down into 4096-byte sector addresses, so
        // overlapping or mixed erases compare alike.
        std::set<uint32_t> sectors;
        for (const auto& [address, code] : Card().erases) {
            // Code 2 at 0x140000, for example, covers 32768 bytes and adds eight sectors, 0x140000
            // to 0x147000.
            const uint32_t size = code == 4 ? 65536 : code == 2 ? 32768 : 4096;
            for (uint32_t a = address; a < address + size; a += 4096)
                sectors.insert(a);
        }
        // The lookup is by exact address, so `from` has to be a multiple of 4096. An empty range
        // counts as erased.
        for (uint32_t a = from; a < to; a += 4096)
            if (!sectors.count(a)) return false;
        return true;
    }
};

TEST(BootSelect, Records) {
    // The third argument chooses the form of the record: 0 gives the bare location byte, 1 a
    // record of 160 bytes, 2 nothing.
    EXPECT_EQ(BootSelectRecord(2, 0x140000, 0), Bytes{2});
    const Bytes ecp5 = BootSelectRecord(2, 0x140000, 1);
    ASSERT_EQ(ecp5.size(), 160u);
    EXPECT_EQ((Bytes{ecp5[0], ecp5[1], ecp5[129], ecp5[130], ecp5[131], ecp5[135], ecp5[136], ecp5[137]}),
              (Bytes{2, 0xFF, 0xFF, 0xBD, 0xB3, 0xFF, 0x7E, 0x00}));
    // The address 0x140000 stands high byte first in bytes 141 to 143, as 0x14, 0x00, 0x00.
    EXPECT_EQ((Bytes{ecp5[140], ecp5[141], ecp5[142], ecp5[143], ecp5[144], ecp5[159]}),
              (Bytes{0x03, 0x14, 0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_TRUE(BootSelectRecord(2, 0x140000, 2).empty());
    // The head takes nine bytes: 0xAA, four characters and the program length low byte first, here
    // 2, 0, 0, 0 for two bytes.
    EXPECT_EQ(HeadedMcuProgram(Bytes{7, 8}), (Bytes{0xAA, 'F', '0', '0', '1', 2, 0, 0, 0, 7, 8}));
}

TEST_F(FlashProgrammingTest, SingleImageToLocationTwoWithBootSelection) {
    const Bytes image = MakeFcg({.location = 2}, Pattern(5000));
    const TFlashLayout layout = ReadFlashLayout(Controller("<Controller/>"));
    // The closing `true` asks for the boot selection as well; the tests that pass `false` there
    // check no such record.
    ASSERT_TRUE(WriteFirmwareImage(call_, kCard, "Update", image, layout, true, 2, true));
    // 64 sectors are 0x40000 bytes, so the range ends at 0x180000. The image would fit in two
    // sectors, yet its whole slot is erased, and the next check shows that the erase stops there.
    EXPECT_TRUE(Erased(0x140000, 0x140000 + 64 * 4096)) << "64 sectors at 0x140000";
    EXPECT_FALSE(Erased(0x180000, 0x181000));
    EXPECT_EQ(Card().flash.Read(0x140000, image.size()), image);
    // The location byte is followed by 0xFF, the erased state, so the record is one byte long on
    // this layout.
    EXPECT_EQ(Card().flash.Read(0x7F000, 2), (Bytes{0x02, 0xFF}));
    EXPECT_EQ(Card().erases.front().first, 0x7F000u) << "the boot selection is erased first";
}

TEST_F(FlashProgrammingTest, AggregateMcuProgramWritesTheFlagLast) {
    const Bytes mcu = Pattern(3000, 1);
    const Bytes acg = MakeAcg({.location = 0}, {{cfg::kSubFileMcu, mcu, 0xFFFFFFFF}});
    const TFlashLayout layout = ReadFlashLayout(Controller("<Controller VSM=\"0\"/>"));
    ASSERT_TRUE(WriteFirmwareImage(call_, kCard, "Update", acg, layout, true, 0, false));
    EXPECT_EQ(Card().flash.Read(0xF9000, mcu.size()), mcu);
    EXPECT_EQ(Card().flash.Read(0xF8000, 2), (Bytes{0xAA, 0x55}));
    // The flag goes first, so a write that breaks off in the program leaves no old flag standing
    // beside a partly replaced program.
    EXPECT_EQ(Card().erases.front().first, 0xF8000u);
    // The flag is written after the program.
    const auto writes = Sent(0x71);
    // Stops the test here if nothing was sent, since `back()` on an empty vector is undefined.
    ASSERT_FALSE(writes.empty());
    // A write frame starts with the flash address low byte first: 0x00, 0x80, 0x0F is 0x0F8000,
    // the flag's place.
    EXPECT_EQ((Bytes{writes.back().data[0], writes.back().data[1], writes.back().data[2]}),
              (Bytes{0x00, 0x80, 0x0F}));
}

TEST_F(FlashProgrammingTest, OnBoardControllerProgramCarriesItsHeadAndNoFlag) {
    const Bytes mcu = Pattern(3000, 2);
    const Bytes acg = MakeAcg({.location = 0}, {{cfg::kSubFileMcu, mcu, 0xFFFFFFFF}});
    const TFlashLayout layout = ReadFlashLayout(Controller("<Controller VSM=\"1\"/>"));
    EXPECT_EQ(layout.mcuSectors, 16u);
    ASSERT_TRUE(WriteFirmwareImage(call_, kCard, "Update", acg, layout, true, 0, false));
    // The head shifts the program by nine bytes, so 3009 bytes are compared from the same start
    // address that the VSM 0 layout uses for the bare program.
    EXPECT_EQ(Card().flash.Read(0xF9000, 9 + mcu.size()), HeadedMcuProgram(mcu));
    EXPECT_TRUE(Erased(0xF9000, 0xF9000 + 16 * 4096)) << "16 sectors";
    EXPECT_EQ(Card().flash.Read(0xF8000, 2), (Bytes{0xFF, 0xFF})) << "no flag record";
    for (const auto& [address, code] : Card().erases)
        EXPECT_NE(address, 0xF8000u) << "the flag sectors are left alone";
}

TEST_F(FlashProgrammingTest, DeviceOnTheFactoryImageBootsLocationZeroAfterItsPackage) {
    const auto node = Controller("<Controller/>");
    // 100 pattern bytes behind a 64-byte header make the 164 bytes compared below.
    const std::vector<cfg::tag_FcgInfo> images = {Image(0, MakeFcg({}, Pattern(100)))};
    ASSERT_TRUE(WriteSendCardPackage(call_, kCard, "Update", false, images, 7, node));
    // The device was on location 7 when the package came, but the record now names location 0,
    // where the image was written.
    EXPECT_EQ(Card().flash.Read(0x7F000, 1), Bytes{0});
    EXPECT_EQ(Card().flash.Read(0x80000, 164), images[0].Fcg_Data);

    // The package holds nothing but an image for location 3, which is not programmed here. The
    // call returns false, yet it still writes the boot selection for location 1, the current one.
    const std::vector<cfg::tag_FcgInfo> onlyThree = {Image(3, MakeFcg({}, Pattern(100)))};
    EXPECT_FALSE(WriteSendCardPackage(call_, kCard, "Update", false, onlyThree, 1, node))
        << "nothing programmed";
    EXPECT_EQ(Card().flash.Read(0x7F000, 1), Bytes{1})
        << "the boot selection is rewritten for the current location";
    EXPECT_EQ(Card().flash.Read(0xC0000, 1), Bytes{0xFF});
}

TEST_F(FlashProgrammingTest, SeriesTwoImageGoesThroughTheLoader) {
    const auto node = Controller(R"(<Controller Protocol_Series="2" EraseFirmwareWaitTime="5000"/>)");
    const Bytes app1 = MakeFcg({.location = 0, .functionCode = 0x0101}, Pattern(700));
    const Bytes app2 = MakeFcg({.location = 0, .functionCode = 0x0202}, Pattern(300, 4));
    // Both sub-images name location 0, so the second replaces the first in the loader's store.
    const Bytes acg =
        MakeAcg({.location = 0}, {{cfg::kSubFileApplication, app1}, {cfg::kSubFileApplication, app2}});
    const std::vector<cfg::tag_FcgInfo> images = {Image(1, acg, 0x0202)};
    ASSERT_TRUE(WriteReceiverCardPackage(call_, kCard, "Update", 3, images, 1, node));
    // The callback's return value is handed back by `Loader`; here it is an unused 0.
    Loader([&](sim::SimLoaderCard& c) {
        EXPECT_EQ(c.erasedLocations, (Bytes{0, 1, 2, 3})) << "two application images: every location erased";
        EXPECT_EQ(c.opens, 1);
        EXPECT_EQ(c.closes, 1);
        EXPECT_EQ(c.images.at({0, 0}), app2) << "the last image written to its location";
        EXPECT_EQ(c.bootLocation, 1);
        EXPECT_EQ(c.bootCode, 0x0202);
        return 0;
    });
    EXPECT_TRUE(Card().erases.empty()) << "no flash command of series 1";
}

TEST_F(FlashProgrammingTest, SeriesTwoFailureStillClosesTheLoader) {
    const auto node = Controller(R"(<Controller Protocol_Series="2"/>)");
    const std::vector<cfg::tag_FcgInfo> images = {Image(1, MakeFcg({}, Pattern(1300)))};
    rig_.controller.QueueFault(sim::SimFault::None, 3);    // open the loader, opening frame, first piece
    // A piece is tried three times, so three refusals are needed to make it fail. The queue is
    // then empty and the close gets through.
    rig_.controller.QueueFault(sim::SimFault::Refuse, 3);  // the second piece
    EXPECT_FALSE(WriteReceiverCardPackage(call_, kCard, "Update", 3, images, 1, node));
    Loader([](sim::SimLoaderCard& c) {
        EXPECT_EQ(c.closes, 1) << "the loader is closed after the failure";
        EXPECT_EQ(c.bootLocation, -1) << "no boot selection after a failed write";
        return 0;
    });
    EXPECT_NE(status_.szMessagestr.find("failed"), std::string::npos);
}

TEST_F(FlashProgrammingTest, DamagedPackageIsRefusedBeforeAnythingIsErased) {
    const auto node = Controller("<Controller/>");
    // Byte 500 is flipped with an XOR of 0x01, and the same XOR later restores the package, so the
    // second call differs from the first in nothing but that bit.
    Bytes package = MakePackage({{1, MakeFcg({.location = 1}, Pattern(2000))}});
    package[500] ^= 0x01;
    // Starts the count at zero, so that a count of 0 afterwards proves the refusal came before any
    // request left.
    rig_.controller.ClearRequests();
    EXPECT_FALSE(WriteReceiverCardPackageFile(call_, kCard, "Update", 3, package, 1, node));
    EXPECT_EQ(rig_.controller.RequestCount(), 0u);
    EXPECT_TRUE(Card().erases.empty());
    EXPECT_EQ(Card().flash.Read(0x7F000, 1), Bytes{0xFF});
    EXPECT_NE(status_.szMessagestr.find("damaged"), std::string::npos);

    package[500] ^= 0x01;
    ASSERT_TRUE(WriteReceiverCardPackageFile(call_, kCard, "Update", 3, package, 1, node));
    EXPECT_EQ(Card().flash.Read(0x7F000, 1), Bytes{1});
    // 2064 bytes are the 64-byte header and the 2000 pattern bytes.
    EXPECT_EQ(Card().flash.Read(0x100000, 2064), MakeFcg({.location = 1}, Pattern(2000)));
}

}  // namespace
}  // namespace kav::link
