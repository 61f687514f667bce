// The maintenance requests through the communication worker and the operation table: each kind
// reaches its operation with its request data, and the worker's result rule applies.
#include <gtest/gtest.h>

#include "config/link/operations/testing/operation_worker_test.h"

#include "config/link/readback/config_readback.h"
#include "config/model/firmware/tests/fcg_images.h"
#include "config/model/screen/tx.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

class WorkerRequestsTest : public testing::OperationWorkerTest {
  protected:
    // The base is given two receiving cards; the statistics test reads the second one at index 1.
    WorkerRequestsTest() : OperationWorkerTest(2, 0) {}

    static TFirmwareRequest Firmware(Bytes bytes, cfg::TTxc* txc = nullptr) {
        // The length is taken before the bytes are moved into the shared buffer, since the vector
        // is empty afterwards. Txc stays a plain pointer, so the caller's object must outlive the
        // run.
        TFirmwareRequest request;
        request.nSendLength = static_cast<uint32_t>(bytes.size());
        request.SendChar = std::make_shared<const Bytes>(std::move(bytes));
        request.Txc = txc;
        return request;
    }
};

TEST_F(WorkerRequestsTest, SendDeviceFirmware) {
    const Bytes image =
        cfg::test::MakeFcg({.controllerType = sim::kSimSendCardType, .controllerClass = 0, .location = 1},
                           cfg::test::Pattern(600));
    EXPECT_EQ(Run(cfg::SendType_Txc_Firmware, Firmware(image)), cfg::seOK);
    EXPECT_EQ(sim_.controller.SendDevice(0)->restarts.size(), 1u);
    Bytes bad = image;
    bad.back() ^= 1;
    EXPECT_EQ(Run(cfg::SendType_Txc_Firmware, Firmware(bad)), cfg::seSendError);
    // Without request data there is no image to unpack, and the worker still has to end with an
    // error result.
    EXPECT_EQ(Run(cfg::SendType_Txc_Firmware), cfg::seSendError) << "a request without its image";
}

TEST_F(WorkerRequestsTest, RefusedEdidKeepsItsResult) {
    cfg::TTxc txc;
    txc.DVI_Clk = 200;  // level 3; the card reports level 1
    txc.Resolution_H = 768;
    // The specific result has to survive the failure of the operation and not be replaced by the
    // general seSendError.
    EXPECT_EQ(Run(cfg::SendType_Txc_EDID, Firmware({1, 2, 3}, &txc)), cfg::seUnCompatbile);
}

TEST_F(WorkerRequestsTest, ReadBackLeavesNothingWithoutABackup) {
    // The request shares the slot, so the test can still look into it after the run.
    auto slot = std::make_shared<TReadBackSlot>();
    EXPECT_EQ(Run(cfg::SendType_ReadBack, TReadBackRequest{slot}), cfg::seSendError);
    EXPECT_FALSE(slot->Take());
}

TEST_F(WorkerRequestsTest, StatisticsStartAndRead) {
    EXPECT_EQ(Run(cfg::SendType_Comm_Statistics_Play), cfg::seOK);
    // Bit 0 of register 3 on the second card shows that the start reached beyond the first card.
    EXPECT_EQ(sim_.controller.ReceivingCard(0, 0, 1)->registers[3] & 0x01, 0x01);
    EXPECT_EQ(Run(cfg::SendType_ReadComm_Statistics), cfg::seOK);
}

}  // namespace
}  // namespace kav::link
