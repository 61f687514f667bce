// The smart-scan steps as the worker's requests, against the simulated controllers: the route bit
// around each write, the card writes, and the message 1125 before the final report.
#include "config/link/smartscan/smart_requests.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <thread>

#include "config/link/frame/encoding_helpers.h"
#include "config/link/guard/link_messages.h"
#include "config/link/operations/operation_table.h"
#include "config/link/smartscan/smart_writes.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/tests/register_fixture.h"
#include "sim/controller/testing/serial_sim_rig.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint16_t kCard = 1;

class SmartScanRequestTest : public cfg::test::RegisterFixture {
  protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        cfg::InstallPwmModelFactory();
        catalogs_ = cfg::LoadControllerList();
        catalog_ = std::make_unique<TControllerLookup>(catalogs_.list, mutex_);
        cfg::LibraryCatalogs().controllers = cfg::LoadControllerList();
        tx.Rxc_HighRefresh = 0;
        worker_ = std::make_unique<TCommunicateThread>(sim_.guard, sim_.link);
        RegisterLinkOperations(*worker_, *catalog_);
        window_.Bind(WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
            if (sim_.guard.TakeReport(id)) messages_.push_back(WM_SEND_STATUS);
            return 0;
        });
        window_.Bind(WM_SMART_SCAN_DONE, [this](win::WParam, win::LParam) {
            messages_.push_back(WM_SMART_SCAN_DONE);
            return 0;
        });
    }
    void TearDown() override {
        worker_.reset();
        cfg::LibraryCatalogs().controllers = cfg::TCatalog{};
        RegisterFixture::TearDown();
    }
    TSmartScanArgs Args() {
        TSmartScanArgs a;
        a.Dst_addr = kCard;
        a.ReadSrc_addr = kCard;
        a.StartDst_addr = 0;
        a.rxcDataFlowWaitTime = 3600;
        a.Tx = &tx;
        a.ScanObj = BuildDefaultScanJson(false, true, 16, 1, 0);
        return a;
    }
    bool Run(cfg::TSendType kind, const TSmartScanArgs& args) {
        sim_.link.SendType = kind;
        const uint64_t before = worker_->FinishedCount();
        worker_->SendCommand(sim_.link, "Step", window_.handle(), args);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (worker_->FinishedCount() == before && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        QCoreApplication::processEvents();
        return worker_->FinishedCount() > before;
    }
    std::vector<sim::SimRequest> Requests() { return sim_.controller.Requests(); }

    cfg::TCatalog catalogs_;
    std::mutex mutex_;
    std::unique_ptr<TControllerLookup> catalog_;
    sim::testing::SerialSimRig sim_{sim::testing::SerialSimRig::OneDeviceWithCards(2, 0)};
    std::unique_ptr<TCommunicateThread> worker_;
    win::MessageWindow window_;
    std::vector<uint32_t> messages_;
};

TEST_F(SmartScanRequestTest, PolarityStepIsFramedByTheRouteBit) {
    TSmartScanArgs args = Args();
    args.nDA = 0;
    ASSERT_TRUE(Run(cfg::SendType_SmartScan2, args));
    EXPECT_EQ(sim_.link.SendResult, cfg::seOK);
    EXPECT_EQ(sim_.controller.ReceivingCard(0, 0, 1)->memory.Read(kSmartDaAddress, 1), Bytes{0});
    std::vector<std::pair<uint16_t, uint8_t>> order;
    for (const auto& r : Requests())
        order.emplace_back(r.dst, r.command);
    const std::vector<std::pair<uint16_t, uint8_t>> expected = {{0xF000, kCmdControlWrite},
                                                                {kCard, kCmdMemoryWrite},
                                                                {kCard, kCmdControlWrite},
                                                                {0xF000, kCmdControlWrite}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(sim_.controller.SendDevice(0)->registers[0] & 0x08, 0);
    ASSERT_GE(messages_.size(), 2u);
    EXPECT_EQ(messages_[messages_.size() - 2], WM_SMART_SCAN_DONE) << "1125 before the final 1124";
    EXPECT_EQ(messages_.back(), WM_SEND_STATUS);
}

TEST_F(SmartScanRequestTest, RefusedByteSendsNoControlWrite) {
    sim_.controller.ReceivingCard(0, 0, 1)->muted.insert(kCmdMemoryWrite);
    TSmartScanArgs args = Args();
    args.rxcDataFlowWaitTime = 50;
    ASSERT_TRUE(Run(cfg::SendType_SmartScan3, args));
    EXPECT_TRUE(cfg::IsExchangeFailure(sim_.link.SendResult)) << "the card did not answer";
    for (const auto& r : Requests())
        if (r.dst == kCard) {
            EXPECT_NE(r.command, kCmdControlWrite);
        }
    EXPECT_EQ(sim_.controller.SendDevice(0)->registers[0] & 0x08, 0) << "released after the failure too";
}

TEST_F(SmartScanRequestTest, ModuleSizeStepWritesThePiecesAndTheTables) {
    TSmartScanArgs args = Args();
    args.nRealWidth = 256;
    args.nRealHeight = 64;
    ASSERT_TRUE(Run(cfg::SendType_SmartScan5, args));
    EXPECT_EQ(sim_.link.SendResult, cfg::seOK);
    sim::SimCard& card = *sim_.controller.ReceivingCard(0, 0, 1);
    EXPECT_EQ(card.memory.Read(76, 6), (Bytes{0x00, 0x01, 0x40, 0x00, 0x00, 0x01}));
    EXPECT_EQ(card.memory.Read(2, 1), Bytes{16});
    EXPECT_EQ(card.registers[1] & 0x07, 0x07);
    EXPECT_TRUE(card.savedBlocks.empty()) << "nothing is saved";
}

TEST_F(SmartScanRequestTest, ChipStepGivesTheSendCardATrialArea) {
    sim_.controller.SendDevice(0)->version[5] |= 0x10;  // firmware without the old port-height limit
    tx.GetTxc(0).LCD_W = 1920;
    tx.GetTxc(0).LCD_H = 1080;
    tx.GetTxc(0).Resolution_X = 100;
    Run(cfg::SendType_SmartScan1, Args());
    sim::SimCard& device = *sim_.controller.SendDevice(0);
    for (uint32_t copy : {0u, 256u}) {
        const Bytes area = device.memory.Read(4 + copy, 50);
        for (std::size_t port : {4u, 15u, 28u, 39u})
            EXPECT_EQ(Bytes(area.begin() + port, area.begin() + port + 8),
                      (Bytes{0, 0, 0, 0, 0x00, 0x05, 0x00, 0x02}))
                << "port at " << port << ", copy " << copy;
        EXPECT_EQ(device.memory.Read(56 + copy, 8), (Bytes{0, 0, 0, 0, 0x80, 0x07, 0x38, 0x04}));
    }
    EXPECT_EQ(device.registers[0] & 0x08, 0) << "route bit released";
}

TEST_F(SmartScanRequestTest, SaveWithoutANewScanReloadsAndStaysBusy) {
    TSmartScanArgs args = Args();
    args.bSmarted = false;
    ASSERT_TRUE(Run(cfg::SendType_SmartScan8, args));
    EXPECT_EQ(sim_.link.SendResult, cfg::seBusy);
    EXPECT_FALSE(sim_.controller.ReceivingCard(0, 0, 1)->reloadedBlocks.empty());
    EXPECT_EQ(sim_.controller.SendDevice(0)->reloadedBlocks, Bytes{0});
    EXPECT_EQ(sim_.controller.ReceivingCard(0, 0, 1)->registers[1] & 0x0F, 0x0F);
}

}  // namespace
}  // namespace kav::link
