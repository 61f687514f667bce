// The backup writes against the simulated controllers: where each block lands, per port or per card.
#include "config/link/backup/config_backup.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/link/backup/backup_blocks.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"

namespace kav::link {
namespace {

// Differs from the type the other simulated cards report, which makes the port a mixed one.
constexpr uint16_t kOtherType = 2579;

// Fixture with the built-in controller list loaded into the process-wide catalogs and a
// configuration of one screen with one card. The list must be in place before a test runs, because
// BackupAddress looks up its entries there.
class ConfigBackupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cfg::LibraryCatalogs().controllers = cfg::LoadControllerList();
        auto screen = std::make_unique<cfg::TScreen>();
        screen->AddRxc(std::make_unique<cfg::TRxc>());
        tx_.AddScreen(std::move(screen));
    }
    // The catalogs outlive the test, so the list is emptied again to keep it from reaching later
    // tests.
    void TearDown() override { cfg::LibraryCatalogs().controllers = cfg::TCatalog{}; }
    // The flash address of a controller type's backup area in the built-in catalog.
    static uint32_t BackupAddress(uint16_t type) {
        auto& catalogs = cfg::LibraryCatalogs();
        const auto match = cfg::FindControllerByType(catalogs.controllers.list, type);
        // An entry without the attribute falls back to kDefaultBackupAddress.
        return static_cast<uint32_t>(
            match.controller.attribute("BackupPC_Addr").as_llong(kDefaultBackupAddress));
    }
    // Lists the targets of the flash writes in sending order, with consecutive writes to one
    // target merged. A block sent in several packets thus counts once, while a later return to an
    // earlier target would show up again.
    std::vector<uint16_t> FlashWriteDestinations(testing::LinkOpRig& rig) {
        std::vector<uint16_t> out;
        for (const auto& r : rig.controller().Requests())
            if (r.command == kCmdFlashWrite && (out.empty() || out.back() != r.dst)) out.push_back(r.dst);
        return out;
    }
    cfg::TTx tx_;
};

TEST_F(ConfigBackupTest, DeviceAndPortBlocksLandInTheBackupArea) {
    testing::LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0));
    auto call = rig.Call();
    ASSERT_TRUE(BackupConfigToFlash(call, rig.catalog, "Backup", tx_));
    const auto txcBlock = BuildTxcBackupBlock(tx_);
    const auto screenBlock = BuildScreenBackupBlock(tx_);
    EXPECT_EQ(
        rig.controller().SendDevice(0)->flash.Read(BackupAddress(sim::kSimSendCardType), txcBlock.size()),
        txcBlock);
    const uint32_t cardArea = BackupAddress(sim::kSimReceivingCardType);
    // One port-wide write has to leave the same block in all three cards.
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ(rig.controller().ReceivingCard(0, 0, c)->flash.Read(cardArea, screenBlock.size()),
                  screenBlock);
    // The sending device at 0xF000 comes first, then a single port-wide target, 0x0FFE; card
    // addresses 0-2 must not appear here.
    EXPECT_EQ(FlashWriteDestinations(rig), (std::vector<uint16_t>{0xF000, 0x0FFE}));
    EXPECT_EQ(rig.controller().SendDevice(0)->registers[0] & 0x08, 0);
    EXPECT_EQ(rig.status.szMessagestr, "Backup successfully!");
}

TEST_F(ConfigBackupTest, MixedCardTypesAreWrittenOneByOne) {
    testing::LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0));
    // Changing just the middle card is enough to rule out the port-wide write.
    rig.controller().ReceivingCard(0, 0, 1)->version = sim::MakeSimVersion(1, kOtherType);
    // WriteRxcBackup is called directly here, so the test itself supplies the card count and the
    // packet's starting destination.
    cfg::tag_PortCardInfo port;
    port.RxcCount = 3;
    rig.packet.SetDst_addr(0);
    auto call = rig.Call();
    const auto block = BuildScreenBackupBlock(tx_);
    // The reply address 2 is the last of the three cards. It matters for a port-wide write, which
    // this port must not get.
    ASSERT_TRUE(WriteRxcBackup(call, rig.catalog, 2, block, port, "Backup"));
    EXPECT_EQ(FlashWriteDestinations(rig), (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(rig.sim.link.nReadWaitTimeOut, 3600u);
    // The middle card's block is looked for at the address of its own type, so the address has to
    // be chosen per card.
    EXPECT_EQ(rig.controller().ReceivingCard(0, 0, 1)->flash.Read(BackupAddress(kOtherType), block.size()),
              block);
}

}  // namespace
}  // namespace kav::link
