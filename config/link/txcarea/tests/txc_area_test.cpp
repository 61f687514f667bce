// The sending card's geometry blocks (pure) and their writes against the simulated device.
#include "config/link/txcarea/txc_area.h"

#include <gtest/gtest.h>

#include "config/link/edid3d/edid_3d.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/library_catalogs.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies a fixed-size array into a vector, so that a builder's result compares directly with Bytes
// literals and with what the simulated memory returns.
template <typename C>
Bytes B(const C& c) {
    return Bytes(c.begin(), c.end());
}

// Reaches both branches of the port offset: Port1_X lies left of Resolution_X, while the other
// positions set here are at or past the origin. LCD_H 768 stays under the 1024 limit, so the
// record passes the height check with any firmware version.
void Fill(cfg::TTxc& txc) {
    txc.Resolution_X = 200;
    txc.Resolution_Y = 50;
    txc.LCD_W = 1024;
    txc.LCD_H = 768;
    txc.Pix_inc = 0x0102;
    txc.Port1_X = 100;  // left of the picture: offset 0
    txc.Port1_Y = 60;
    txc.Port1_W = 512;
    txc.Port1_H = 256;
    txc.Port2_X = 712;
    txc.Port2_Y = 50;
    txc.Port3_X = 0xFFFF;
    txc.Port4_Y = 1000;
}

// Filled once on first use, then shared read-only; a test that changes fields must run Fill on a
// record of its own. The wrapper's constructor fills the member in place, so no TTxc is copied or
// moved.
const cfg::TTxc& Card() {
    struct Filled {
        Filled() { Fill(txc); }
        cfg::TTxc txc;
    };
    static const Filled card;
    return card.txc;
}

TEST(TxcAreaBytesTest, LayoutOfTheAreaBlock) {
    const auto area = TxcAreaBytes(Card());
    // 0x0102 * 3 = 0x0306, stored low byte first as 06 03, followed by the increment itself.
    EXPECT_EQ(Bytes(area.begin(), area.begin() + 4), (Bytes{0x06, 0x03, 0x02, 0x01}));
    // Port 1 takes eight bytes (offset 0 and 60 - 50 = 10, size 512 by 256); the three bytes after
    // them stay zero up to the next port at 15.
    EXPECT_EQ(Bytes(area.begin() + 4, area.begin() + 15), (Bytes{0, 0, 10, 0, 0, 2, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Bytes(area.begin() + 15, area.begin() + 19), (Bytes{0x00, 0x02, 0, 0})) << "712 - 200, 50 - 50";
    EXPECT_EQ(Bytes(area.begin() + 26, area.begin() + 28), (Bytes{2, 0}));
    EXPECT_EQ(Bytes(area.begin() + 28, area.begin() + 30), (Bytes{0x37, 0xFF})) << "65535 - 200";
    EXPECT_EQ(Bytes(area.begin() + 39, area.begin() + 43), (Bytes{0, 0, 0xB6, 0x03}))
        << "X 0 left of 200, 1000 - 50";
    EXPECT_EQ(B(ResolutionBytes(Card())), (Bytes{200, 0, 50, 0, 0, 4, 0, 3}));
}

TEST(TxcAreaBytesTest, OutputControlBits) {
    EXPECT_EQ(OutputControlValue(false, true, false, 0x10), 0x01);
    EXPECT_EQ(OutputControlValue(true, true, false, 0), 0x03);
    // Bit 0x08 needs both the port limit and bit 0x10 of the version: 0x10 gives 0x01 + 0x08 =
    // 0x09, while 0x0F lacks that bit and leaves 0x01.
    EXPECT_EQ(OutputControlValue(false, true, true, 0x10), 0x09);
    EXPECT_EQ(OutputControlValue(false, true, true, 0x0F), 0x01);
}

class TxcAreaWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The height and register rules look types up in the process-wide catalog, so it is
        // replaced by one holding just type 77 with the limit set. TearDown empties it again to
        // keep type 77 out of later tests.
        cfg::LibraryCatalogs().controllers = cfg::LoadCatalogText(
            R"(<Root_Controller><Class_List><Controller_Class_List Controller_Class="0"><Controller_List>
                 <Controller Controller_Type="77" OldVersionPortLimit="1"/>
               </Controller_List></Controller_Class_List></Class_List></Root_Controller>)",
            "Root_Controller", "Class_List");
        rig_.packet.SetDst_addr(kSendDeviceAddress);
        rig_.packet.SetController_Class(0);
    }
    void TearDown() override { cfg::LibraryCatalogs().controllers = cfg::TCatalog{}; }
    sim::SimCard& Device() { return *rig_.controller().SendDevice(0); }

    // Declared before rig_, which is given its address, so it is built first and destroyed last.
    win::ScriptedPrompter prompter_;
    testing::LinkOpRig rig_{sim::testing::SerialSimRig::OneDeviceWithCards(1, 0), &prompter_};
};

TEST_F(TxcAreaWriteTest, BothCopiesLandTwoHundredFiftySixHigher) {
    auto call = rig_.Call();
    cfg::tag_TxcInfo info;
    ASSERT_TRUE(WriteSendCardArea(call, kSendDeviceAddress, info, true, 1, Card()));
    for (uint32_t copy : {0u, 256u}) {
        EXPECT_EQ(Device().memory.Read(56 + copy, 8), B(ResolutionBytes(Card())));
        EXPECT_EQ(Device().memory.Read(4 + copy, 50), B(TxcAreaBytes(Card())));
        EXPECT_EQ(Device().memory.Read(81 + copy, 1), Bytes{1});
    }
    // Forgets the requests of the first call, so the count below covers the second call alone.
    rig_.controller().ClearRequests();
    ASSERT_TRUE(WriteSendCardArea(call, kSendDeviceAddress, info, false, 0, Card()));
    EXPECT_EQ(rig_.controller().RequestCount(), 4u) << "first copies only, then the resolution mode";
    EXPECT_EQ(Device().memory.Read(87, 5), B(ResolutionModeBytes(Card())));
    // 337 is 81 + 256: the second copy keeps the 1 of the first call, although the first copy was
    // just written with 0.
    EXPECT_EQ(Device().memory.Read(337, 1), Bytes{1});
}

TEST_F(TxcAreaWriteTest, OldFirmwareRefusesATallOutput) {
    cfg::TTxc txc;
    Fill(txc);
    // The height check takes the type from the card record, not from info, so the type is set
    // here.
    txc.Control_Type = 77;
    // Exactly 1024 still passes, as only a greater height is refused.
    txc.LCD_H = 1024;
    cfg::tag_TxcInfo info;
    auto call = rig_.Call();
    EXPECT_TRUE(WriteSendCardArea(call, kSendDeviceAddress, info, false, 0, txc));
    rig_.controller().ClearRequests();
    txc.LCD_H = 1025;
    EXPECT_FALSE(WriteSendCardArea(call, kSendDeviceAddress, info, false, 0, txc));
    EXPECT_EQ(rig_.controller().RequestCount(), 0u);
    EXPECT_TRUE(rig_.status.bMessageExist);
    EXPECT_NE(rig_.status.szMessagestr.find("does not support 1025 points"), std::string::npos);
    ASSERT_EQ(prompter_.asked().size(), 1u);
    info.Version_Sub = 0x10;  // newer firmware
    EXPECT_TRUE(WriteSendCardArea(call, kSendDeviceAddress, info, false, 0, txc));
}

TEST_F(TxcAreaWriteTest, OutputControlGoesToRegisterTwo) {
    auto call = rig_.Call();
    cfg::tag_TxcInfo info;
    info.Control_Type = 77;
    info.Version_Sub = 0x10;
    ASSERT_TRUE(WriteSendCardOutputControl(call, kSendDeviceAddress, info, false, true));
    // flag0 gives 0x01, and type 77 together with version bit 0x10 adds 0x08.
    EXPECT_EQ(Device().registers[2], 0x09);
}

}  // namespace
}  // namespace kav::link
