// The configuration readback over raw Ethernet (a gigabit network card in front of the receiving
// cards), with the simulator in a network namespace of the test's own: the screens from the backup of
// the card at address 0, each screen's parameter area from its first card, and the network card's
// place in the adapter list.
#include <gtest/gtest.h>

#include "config/link/backup/backup_blocks.h"
#include "config/link/readback/config_readback.h"
#include "config/link/screencheck/screen_validation.h"
#include "config/link/screenstate/tests/link_ops_netns_rig.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/common/shared_data.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

TLoadLimitsLookup AnyController() {
    return [](uint16_t) { return std::optional<TLoadLimits>(TLoadLimits{}); };
}

class ReadBackNetnsTest : public testing::LinkOpsNetnsTest {
  protected:
    void TearDown() override {
        cfg::SharedData().WiredAdapters.clear();
        LinkOpsNetnsTest::TearDown();
    }
};

TEST_F(ReadBackNetnsTest, GigabitReadBackTakesTheScreensFromTheFirstCard) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = {2, 0};
    ASSERT_NO_FATAL_FAILURE(Start(config, true));
    ASSERT_TRUE(guard_->OpenLink(link_));
    // The network card is the second wired adapter of the library's list.
    cfg::SharedData().WiredAdapters = {{"kvother0", "Other"}, {std::string(" ") + kPcInterface + " ", "PC"}};

    // A screen of two 128 x 64 cards side by side, at 32, 0, as the connection editor leaves it.
    cfg::TTx original;
    original.Tx_Mode = cfg::Nic_Mode;
    auto screen = std::make_unique<cfg::TScreen>();
    screen->ColCount = 2;
    screen->RowCount = 1;
    screen->X = 32;
    screen->Cleardef_Rxc_Door();
    for (uint32_t n = 1; n <= 2; ++n) {
        auto card = std::make_unique<cfg::TRxc>();
        card->Width = 128;
        card->Height = 64;
        card->SetOrd = n;
        card->Seted = true;
        card->ClearRxc_Door();
        screen->AddRxc(std::move(card));
    }
    original.AddScreen(std::move(screen));
    std::string message;
    ASSERT_TRUE(ValidateScreenConfiguration(original, message, nullptr, AnyController())) << message;

    // The parameter area of the screen's first card: chip 0x23, scan 16, configuration 4, gray scale 14,
    // frequencies 3 and 2, blanking 30.
    Bytes area(1024, 0);
    area[0] = 0x23;
    area[2] = 0x90;
    area[41] = 4;
    area[96] = 14;
    area[100] = 0x23;
    area[108] = 30;
    pugi::xml_document owner;
    const pugi::xml_node card = catalog_.CopyEntry(sim::kSimReceivingCardType, owner);
    ASSERT_TRUE(card);
    const auto backup = static_cast<uint32_t>(cfg::ReadControllerAttr(card, "BackupPC_Addr"));
    const auto params = static_cast<uint32_t>(cfg::ReadControllerAttr(card, "RAMParas_Addr"));
    controller_->Locked([&] {
        sim::SimCard* first = controller_->ReceivingCard(0, 0, 0);
        first->flash.Write(backup, BuildScreenBackupBlock(original));
        first->flash.Write(params + 1, area);
        return 0;
    });

    controller_->ClearRequests();
    std::unique_ptr<cfg::TTx> back;
    auto call = Call();
    ASSERT_TRUE(
        ReadBackConfiguration(call, catalog_, TReadBackEnv{AnyController(), {}, {}}, "Readback", back))
        << status_.szMessagestr;
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Tx_Mode, cfg::Nic_Mode);
    EXPECT_EQ(back->Nic_Ord, 1);
    ASSERT_EQ(back->ScreenCount(), 1);
    const cfg::TScreen& s = back->GetScreen(0);
    EXPECT_EQ(s.X, 32);
    EXPECT_EQ(s.ColCount, 2);
    EXPECT_EQ(s.RowCount, 1);
    ASSERT_EQ(s.RxcCount(), 2);
    EXPECT_EQ(s.GetRxc(1).Width, 128);
    EXPECT_EQ(s.GetRxc(1).Height, 64);
    EXPECT_EQ(s.Chip_ID, 0x23);
    EXPECT_EQ(s.Scan, 16);
    EXPECT_EQ(s.Conf_Num, 4);
    EXPECT_EQ(s.DPara().Gray_Scale, 14);
    EXPECT_EQ(s.DPara().Freq_L, 3);
    EXPECT_EQ(s.DPara().Freq_H, 2);
    EXPECT_EQ(s.DPara().Blanking, 30);
    EXPECT_EQ(back->Rxc_HighRefresh, 0) << "the card runs the normal mode";
    EXPECT_EQ(status_.szMessagestr, "Readback Send card parameters successfully!");
    // The backup and the parameter area both came from the card at address 0.
    bool backupRead = false;
    bool paramsRead = false;
    for (const auto& r : controller_->Requests()) {
        if (r.command != 0x72 || r.data.size() < 4) continue;
        const uint32_t at = r.data[0] | (r.data[1] << 8) | (r.data[2] << 16) | (uint32_t{r.data[3]} << 24);
        if (at == backup) backupRead = r.dst == 0;
        if (at == params + 1) paramsRead = r.dst == 0;
    }
    EXPECT_TRUE(backupRead);
    EXPECT_TRUE(paramsRead);
}

}  // namespace
}  // namespace kav::link
