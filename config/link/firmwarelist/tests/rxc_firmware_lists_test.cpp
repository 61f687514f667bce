// Reading the receiving cards' firmware lists as the worker's request, against the simulator.
#include "config/link/firmwarelist/rxc_firmware_lists.h"

#include <gtest/gtest.h>

#include "config/link/firmware/loader_commands.h"
#include "config/link/guard/link_messages.h"
#include "config/link/operations/operation_table.h"
#include "config/link/worker/tests/worker_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "sim/controller/sim_loader.h"

namespace kav::link {
namespace {

// Runs the request through a real worker on a simulated serial link with one sending device and
// three receiving cards on its first port.
class RxcFirmwareListsTest : public ::testing::Test {
  protected:
    RxcFirmwareListsTest() : rig_(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0)) {
        // The simulated loader and the worker's operations have to be in place before the first
        // request is sent.
        loader_.Install(rig_.sim.controller);
        RegisterLinkOperations(rig_.worker, catalog_);
    }

    // Waits for the first finished request, so a test calls this once. A failed assertion here
    // ends this helper but not the test that called it.
    void Run(uint32_t readCard) {
        rig_.sim.link.SendType = cfg::SendType_RxcFirmwareList;
        rig_.worker.SendCommand(rig_.sim.link, "Read firmware list", rig_.window.handle(),
                                TFirmwareListRequest{readCard});
        ASSERT_TRUE(rig_.WaitFinished(1));
    }
    // Progress and result messages arrive in the same queue, so entries are picked out by their
    // record kind, in the order received.
    std::vector<TStatusReport> Entries() const {
        std::vector<TStatusReport> out;
        for (const auto& r : rig_.received) {
            if (r.report && r.report->Record && r.report->Record->Kind == kReportFirmwareInfo)
                out.push_back(*r.report);
        }
        return out;
    }
    // Collects the addresses asked for a list, which shows both how many cards were read and which
    // ones.
    std::vector<uint16_t> ListReadsAt() const {
        std::vector<uint16_t> out;
        for (const auto& r : rig_.sim.controller.Requests())
            if (r.command == kCmdFirmwareList) out.push_back(r.dst);
        return out;
    }

    // Order matters from here on: `catalog_` is built from `catalogs_` and `mutex_`, and `rig_`
    // comes after it, so the worker is destroyed before the lookup it was registered with.
    cfg::TCatalog catalogs_ = cfg::LoadControllerList();
    std::mutex mutex_;
    TControllerLookup catalog_{catalogs_.list, mutex_};
    testing::WorkerRig rig_;
    sim::SimLoader loader_;
};

TEST_F(RxcFirmwareListsTest, EachEntryOfTheChosenCardIsReported) {
    rig_.sim.controller.Locked([&] {
        // The two entries differ in each field, so a swapped or repeated entry would show.
        loader_.Card(1).firmwareList = {sim::SimFirmwareListEntry(0, 0, 0x1234, 0x80000, 0x10010002),
                                        sim::SimFirmwareListEntry(1, 7, 0x4321, 0x40000, 0x01020304)};
        return 0;
    });
    Run(1);
    EXPECT_EQ(rig_.FinalResults(), std::vector<cfg::TSendResult>{cfg::seOK});
    EXPECT_EQ(ListReadsAt(), std::vector<uint16_t>{1}) << "the second card of the first port";
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // `any_cast` throws if the record holds another type, so this also checks what the report
    // carries.
    const auto first = std::any_cast<cfg::tag_FirmwareInfo>(entries[0].Record->Data);
    const auto second = std::any_cast<cfg::tag_FirmwareInfo>(entries[1].Record->Data);
    EXPECT_EQ(first.Function_Code, 0x1234u);
    EXPECT_EQ(first.Firmware_Address, 0x80000u);
    EXPECT_EQ(first.Firmware_Version, "V10010002");
    EXPECT_EQ((std::vector<uint32_t>{second.Firmware_Type, second.Firmware_Location}),
              (std::vector<uint32_t>{1, 7}));
    EXPECT_TRUE(entries[0].Status.bReadData);
    // The walk sets this bit to reach the receiving cards; left set, it would keep the route open
    // after the request.
    EXPECT_EQ(rig_.sim.controller.SendDevice(0)->registers[0] & 0x08, 0) << "route bit cleared";
}

TEST_F(RxcFirmwareListsTest, ACardThatDoesNotAnswerFailsAndReleasesTheRoute) {
    // Mutes a single command on the first card. The search still finds the card, and the failure
    // comes from the list read itself.
    rig_.sim.controller.ReceivingCard(0, 0, 0)->muted.insert(kCmdFirmwareList);
    Run(0);
    ASSERT_EQ(rig_.FinalResults().size(), 1u);
    EXPECT_NE(rig_.FinalResults()[0], cfg::seOK);
    EXPECT_TRUE(Entries().empty());
    bool failedText = false;
    // The failure text may come in any of the messages, so all of them are searched.
    for (const auto& r : rig_.received)
        failedText |= r.report && r.report->Status.szMessagestr == "Read firmware list failed!";
    EXPECT_TRUE(failedText);
    EXPECT_EQ(rig_.sim.controller.SendDevice(0)->registers[0] & 0x08, 0) << "route bit cleared";
}

TEST_F(RxcFirmwareListsTest, GigabitLinkHasNothingToRead) {
    // Only sending cards and video processors carry the lists; nothing goes out on another link.
    rig_.sim.link.Tx_Mode = cfg::Nic_Mode;
    TPhy1Packet packet;
    cfg::tag_SendStatus status;
    // Called directly and without a window, since no report is expected on this link.
    TCommandCall call{rig_.sim.guard, rig_.sim.link, packet, status, 0};
    EXPECT_TRUE(ReadRxcFirmwareLists(call, catalog_, "Read", 0));
    EXPECT_EQ(rig_.sim.controller.RequestCount(), 0u);
}

}  // namespace
}  // namespace kav::link
