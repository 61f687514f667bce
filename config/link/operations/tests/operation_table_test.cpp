// The worker runs the table's operations for their request kinds against the simulator.
#include "config/link/operations/operation_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "config/link/mfc/mfc_requests.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/screen/mfc.h"
#include "config/model/screen/screen.h"
#include "sim/controller/testing/serial_sim_rig.h"

namespace kav::link {
namespace {

class OperationTableTest : public ::testing::Test {
  protected:
    OperationTableTest()
        : sim_(sim::testing::SerialSimRig::OneDeviceWithCards(2, 1)), worker_(sim_.guard, sim_.link) {
        RegisterLinkOperations(worker_, catalog_);
    }

    // Queues a request and waits (bounded) until the worker has finished it.
    cfg::TSendResult Run(cfg::TSendType kind, TRequestArgs args = {}) {
        const auto before = worker_.FinishedCount();
        sim_.link.SendType = kind;
        worker_.SendCommand(sim_.link, "Step", 0, std::move(args));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (worker_.FinishedCount() == before && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_GT(worker_.FinishedCount(), before);
        return sim_.link.SendResult;
    }

    cfg::TCatalog catalogs_ = cfg::LoadControllerList();
    std::mutex mutex_;
    TControllerLookup catalog_{catalogs_.list, mutex_};
    sim::testing::SerialSimRig sim_;
    TCommunicateThread worker_;
};

TEST_F(OperationTableTest, RelayRequestSwitchesTheCardsOutputs) {
    cfg::TTx tx;
    auto screen = std::make_unique<cfg::TScreen>();
    screen->GetMfc(0).IO_Enabled = 0x01;
    screen->GetMfc(0).IO_Status = 0x01;
    tx.AddScreen(std::move(screen));
    TMfcRequest request;
    request.Tx = &tx;
    EXPECT_EQ(Run(cfg::SendType_Mfc_IOStatus, request), cfg::seOK);
    EXPECT_EQ(sim_.controller.MultiFunctionCard(0, 0, 0)->registers[2] & 0x03, 0x03);
    EXPECT_FALSE(sim_.link.bOpen);
}

TEST_F(OperationTableTest, RequestsWithoutTheirDataFail) {
    EXPECT_EQ(Run(cfg::SendType_Mfc_IOStatus), cfg::seSendError);
    EXPECT_EQ(Run(cfg::SendType_Mfc_RAM), cfg::seSendError);
    EXPECT_EQ(sim_.controller.MultiFunctionCard(0, 0, 0)->savedBlocks.size(), 0u);
}

TEST_F(OperationTableTest, VersionAndConfigurationRequests) {
    EXPECT_EQ(Run(cfg::SendType_Mfc_Version), cfg::seOK);
    TMfcRequest request;
    request.Settings.TP_Type = 2;
    EXPECT_EQ(Run(cfg::SendType_Mfc_RAM, request), cfg::seOK);
    EXPECT_EQ(sim_.controller.MultiFunctionCard(0, 0, 0)->savedBlocks, (std::vector<uint8_t>{0, 1}));
}

}  // namespace
}  // namespace kav::link
