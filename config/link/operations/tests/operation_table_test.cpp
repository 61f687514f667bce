// The worker runs the table's operations for their request kinds against the simulator.
#include <gtest/gtest.h>

#include "config/link/operations/testing/operation_worker_test.h"

#include "config/link/mfc/mfc_requests.h"
#include "config/model/screen/mfc.h"
#include "config/model/screen/screen.h"

namespace kav::link {
namespace {

class OperationTableTest : public testing::OperationWorkerTest {
  protected:
    // Two receiving cards and one multi-function card, which the tests address as
    // MultiFunctionCard(0, 0, 0).
    OperationTableTest() : OperationWorkerTest(2, 1) {}
};

// The enable bit and the status bit of the first output must both arrive: the mask 0x03 checks
// just these two bits of the register. The link must also be closed again afterwards.
TEST_F(OperationTableTest, RelayRequestSwitchesTheCardsOutputs) {
    cfg::TTx tx;
    auto screen = std::make_unique<cfg::TScreen>();
    screen->GetMfc(0).IO_Enabled = 0x01;
    screen->GetMfc(0).IO_Status = 0x01;
    tx.AddScreen(std::move(screen));
    TMfcRequest request;
    // The request only points at the local `tx`, which stays alive because Run waits for the
    // worker.
    request.Tx = &tx;
    EXPECT_EQ(Run(cfg::SendType_Mfc_IOStatus, request), cfg::seOK);
    EXPECT_EQ(sim_.controller.MultiFunctionCard(0, 0, 0)->registers[2] & 0x03, 0x03);
    EXPECT_FALSE(sim_.link.bOpen);
}

// Empty arguments must end in seSendError, and no block may have been saved on the card.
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
    // The configuration request saves block 0 and then block 1, once each.
    EXPECT_EQ(sim_.controller.MultiFunctionCard(0, 0, 0)->savedBlocks, (std::vector<uint8_t>{0, 1}));
}

}  // namespace
}  // namespace kav::link
