#include "config/link/worker/communicate_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "config/link/worker/tests/worker_rig.h"

namespace kav::link {
namespace {

using sim::SimFault;
using testing::WorkerRig;

// The row of Txc_GetArea has no operation, so the result stays seBusy instead of going through R3,
// which would make it seSendError. The link must still end closed and free, with no request sent
// to the controller.
TEST(WorkerTest, UnhandledKindOpensClosesAndReportsBusy) {
    WorkerRig rig;
    rig.Send(cfg::SendType_Txc_GetArea);
    ASSERT_TRUE(rig.WaitFinished(1));
    EXPECT_EQ(rig.FinalResults(), std::vector<cfg::TSendResult>{cfg::seBusy});
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seBusy);
    EXPECT_FALSE(rig.sim.link.bOpen);
    EXPECT_FALSE(rig.sim.link.bBusy);
    EXPECT_EQ(rig.sim.link.Priority.load(), cfg::ptNone);
    EXPECT_EQ(rig.sim.controller.RequestCount(), 0u);
}

TEST(WorkerTest, OperationRunsOnTheOpenLinkAddressedByItsEntry) {
    WorkerRig rig;
    // Atomic because the operation sets it while the test's thread is waiting elsewhere.
    std::atomic<bool> sawOpenBusyLink = false;
    rig.worker.RegisterOperation(cfg::SendType_Txc_SetArea, [&](TWorkerJob& job) {
        // Takes in one go what must hold while an operation runs: link open and busy at normal
        // priority, packet addressed to the send device as the row of Txc_SetArea asks, and the
        // hold flag set. The flag must be down again after the finish.
        sawOpenBusyLink = job.link.bOpen && job.link.bBusy && job.link.Priority == cfg::ptNormal &&
                          job.packet.Dst_addr() == kSendDeviceAddress && job.packet.Controller_Class() == 0 &&
                          job.packet.Src_addr() == kPcAddress && rig.worker.WorkerHoldRequest();
        auto call = job.Call();
        return WriteControlRegister(call, kSendDeviceAddress, 5, 0xFF, 0, 0x42);
    });
    rig.Send(cfg::SendType_Txc_SetArea);
    ASSERT_TRUE(rig.WaitFinished(1));
    EXPECT_TRUE(sawOpenBusyLink);
    EXPECT_EQ(rig.FinalResults(), std::vector<cfg::TSendResult>{cfg::seOK});
    EXPECT_EQ(rig.sim.controller.SendDevice(0)->registers[5], 0x42);
    EXPECT_FALSE(rig.worker.WorkerHoldRequest());
}

// A request that is still waiting is replaced by a newer one. The EDID operation keeps the worker
// occupied while "first" and "second" are sent, so only "second" is left to run once it is
// released.
TEST(WorkerTest, OfTwoQuickRequestsOnlyTheSecondRuns) {
    WorkerRig rig;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::promise<void> started;
    std::mutex mutex;
    std::vector<std::string> ran;
    const auto record = [&](const char* name) {
        return [&, name](TWorkerJob& job) {
            std::lock_guard lock(mutex);
            ran.push_back(std::string(name) + ":" + job.request.MessageStr);
            return true;
        };
    };
    rig.worker.RegisterOperation(cfg::SendType_Txc_EDID, [&](TWorkerJob&) {
        started.set_value();
        released.wait();
        return true;
    });
    rig.worker.RegisterOperation(cfg::SendType_Txc_ResetEDID, record("reset"));
    rig.worker.RegisterOperation(cfg::SendType_Txc_3D, record("3d"));
    rig.Send(cfg::SendType_Txc_EDID);
    // Makes sure the EDID request is already running; if it were still waiting, the next two could
    // replace it and the count of finished requests would differ.
    started.get_future().wait();
    // The kind travels in the link's SendType, so it is set before each SendCommand, here even
    // while another request is running.
    rig.sim.link.SendType = cfg::SendType_Txc_ResetEDID;
    rig.worker.SendCommand(rig.sim.link, "first", rig.window.handle());
    rig.sim.link.SendType = cfg::SendType_Txc_3D;
    rig.worker.SendCommand(rig.sim.link, "second", rig.window.handle());
    release.set_value();
    ASSERT_TRUE(rig.WaitFinished(2));
    // A wait of zero only asks whether a third request has finished: EDID and 3D make two, and the
    // replaced one must not be counted.
    EXPECT_FALSE(rig.WaitFinished(3, std::chrono::seconds(0)));
    EXPECT_EQ(ran, std::vector<std::string>{"3d:second"});
    EXPECT_EQ(rig.FinalResults(), (std::vector<cfg::TSendResult>{cfg::seOK, cfg::seOK}));
}

// Sends the same kind twice, first with save data and then without. The second run must find no
// save data left over from the first, so it records -1 and returns false, which R2 turns into
// seSendError.
TEST(WorkerTest, EachRequestCarriesOnlyItsOwnData) {
    WorkerRig rig;
    std::mutex mutex;
    std::vector<int> seen;  // the block flag count, or -1 without save data
    rig.worker.RegisterOperation(cfg::SendType_Scan_RamToFlash, [&](TWorkerJob& job) {
        const auto* save = job.request.ArgsAs<TSaveBlocksRequest>();
        std::lock_guard lock(mutex);
        // ArgsAs gives null when the request carries another type. The first request has blocks 0
        // and 3 set, hence the expected 2.
        seen.push_back(save ? CountTrueFlags(save->Blocks) : -1);
        return save != nullptr;
    });
    TSaveBlocksRequest save;
    save.Blocks[0] = save.Blocks[3] = true;
    rig.sim.link.SendType = cfg::SendType_Scan_RamToFlash;
    rig.worker.SendCommand(rig.sim.link, "Save", rig.window.handle(), save);
    ASSERT_TRUE(rig.WaitFinished(1));
    rig.worker.SendCommand(rig.sim.link, "Save", rig.window.handle(), TDataRequest{});
    ASSERT_TRUE(rig.WaitFinished(2));
    EXPECT_EQ(seen, (std::vector<int>{2, -1}));
    EXPECT_EQ(rig.FinalResults(), (std::vector<cfg::TSendResult>{cfg::seOK, cfg::seSendError}));
}

// A smart scan sends its own message ahead of the usual status report, so two messages arrive in a
// fixed order. The arguments also have to reach the packet and the link before the operation
// starts: address 0x0003, and 1234 as the read timeout.
TEST(WorkerTest, SmartScanDoneComesBeforeTheFinalReport) {
    WorkerRig rig;
    std::atomic<bool> addressed = false;
    rig.worker.RegisterOperation(cfg::SendType_SmartScan2, [&](TWorkerJob& job) {
        addressed = job.packet.Dst_addr() == 0x0003 && job.packet.Controller_Class() == 1 &&
                    job.link.nReadWaitTimeOut == 1234;
        return true;
    });
    TSmartScanArgs args;
    args.Dst_addr = 0x0003;
    args.rxcDataFlowWaitTime = 1234;
    rig.sim.link.SendType = cfg::SendType_SmartScan2;
    rig.worker.SendCommand(rig.sim.link, "Smart", rig.window.handle(), args);
    ASSERT_TRUE(rig.WaitFinished(1));
    EXPECT_TRUE(addressed);
    ASSERT_EQ(rig.received.size(), 2u);
    EXPECT_EQ(rig.received[0].message, WM_SMART_SCAN_DONE);
    EXPECT_EQ(rig.received[1].message, WM_SEND_STATUS);
    ASSERT_TRUE(rig.received[1].report && rig.received[1].report->Result);
    EXPECT_EQ(*rig.received[1].report->Result, cfg::seOK);
}

// A reading request gives three reports: the one the operation posts, the final one without a
// record, and then the one that says reading has finished, which repeats the result.
TEST(WorkerTest, ReadingRequestFollowsItsFinalReportWithKindSix) {
    WorkerRig rig;
    rig.worker.RegisterOperation(cfg::SendType_Txc_Version, [&](TWorkerJob& job) {
        job.status.szMessagestr = "read";
        job.guard.PostStatus(job.wnd(), job.status, TReportRecord{kReportVersion, cfg::tag_ReadVersion{}});
        return true;
    });
    rig.Send(cfg::SendType_Txc_Version);
    ASSERT_TRUE(rig.WaitFinished(1));
    ASSERT_EQ(rig.received.size(), 3u);
    std::vector<int> kinds;
    for (const auto& r : rig.received) {
        ASSERT_TRUE(r.report);
        // The final report has no record and is listed as 0, so one vector shows both the kinds
        // and their order.
        kinds.push_back(r.report->Record ? r.report->Record->Kind : 0);
    }
    EXPECT_EQ(kinds, (std::vector<int>{kReportVersion, 0, kReportReadingFinished}));
    EXPECT_TRUE(rig.received[0].report->Status.bReadData);
    EXPECT_FALSE(rig.received[1].report->Status.bShowProgress) << "the final report ends the progress";
    EXPECT_EQ(*rig.received[2].report->Result, cfg::seOK);
}

// With every reply dropped, frames fail until the link reports the resend overflow. A report
// naming the card comes first and has no result, and the final report then carries the overflow
// with the same text. Address 0x0001 appears as receiver card 2 because the text counts cards from
// one.
TEST(WorkerTest, ResendOverflowNamesTheFaultyCardBeforeTheFinalReport) {
    WorkerRig rig;
    rig.sim.controller.SetStandingFault(SimFault::Drop);
    rig.sim.link.nReadWaitTimeOut = 100;  // nothing answers: short waits keep the test fast
    rig.worker.RegisterOperation(cfg::SendType_RamToFlash, [&](TWorkerJob& job) {
        job.packet.SetDst_addr(0x0001);
        job.packet.SetController_Class(1);
        auto call = job.Call();
        for (int frame = 0; frame < 40; ++frame) {
            if (!SaveBlock0ToFlash(call, 0x0001)) {
                // Other failures are passed over so that they can add up; only the overflow ends
                // the loop, well before its 40 frames.
                if (job.link.SendResult == cfg::seReSendCount_overflow) return false;
            }
        }
        return true;
    });
    rig.Send(cfg::SendType_RamToFlash);
    ASSERT_TRUE(rig.WaitFinished(1));
    ASSERT_EQ(rig.received.size(), 2u);
    const auto& fault = *rig.received[0].report;
    EXPECT_FALSE(fault.Result);
    EXPECT_EQ(fault.Status.szMessagestr,
              "Detected ( Send card 1, Port 1, receiver card 2 ) receiver card may be faulty, please check!");
    EXPECT_EQ(*rig.received[1].report->Result, cfg::seReSendCount_overflow);
    EXPECT_EQ(rig.received[1].report->Status.szMessagestr, fault.Status.szMessagestr) << "the message stays";
    // Waits for 50 requests, one more than the 49 expected (16 * 3 + 1), so that a surplus one has
    // 200 ms to show up before the exact count is checked. RamToFlash is in no request set, so no
    // route release adds to the number.
    rig.sim.controller.WaitForRequests(16 * 3 + 2, std::chrono::milliseconds(200));  // no more may come
    EXPECT_EQ(rig.sim.controller.RequestCount(), 16u * 3u + 1u);
}

// The port name does not exist, so opening fails before the operation could run. The request still
// gets a final report, with text for the user, and the link must not stay marked busy.
TEST(WorkerTest, LinkThatCannotOpenGivesOpenErrorWithItsMessage) {
    WorkerRig rig;
    bool ran = false;
    rig.worker.RegisterOperation(cfg::SendType_Txc_SetArea, [&](TWorkerJob&) { return ran = true; });
    rig.sim.link.tagSerialPort.szComPort = "/dev/ttyMISSING";
    rig.Send(cfg::SendType_Txc_SetArea);
    ASSERT_TRUE(rig.WaitFinished(1));
    EXPECT_FALSE(ran);
    EXPECT_EQ(rig.FinalResults(), std::vector<cfg::TSendResult>{cfg::seOpenCommError});
    EXPECT_EQ(
        rig.received.back().report->Status.szMessagestr,
        "Not detected serial, check the serial cable is properly connected and installed serial driver!");
    EXPECT_FALSE(rig.sim.link.bBusy);
}

// Each case leaves a result on the link and fails, or throws, and the row's rule decides what the
// window sees. A thrown error counts as a plain false: Mfc_RAM with seBusy left becomes
// seSendError under R3.
TEST(WorkerTest, FailuresOfOperationsFollowTheirRules) {
    const struct {
        const char* name;
        cfg::TSendType kind;
        // Only matters for the Rxc_Firmware cases. With Type_MFcg the operation is not run and
        // seBusy is reported as it is; had R1 been applied to a failure, it would have become
        // seSendError.
        cfg::TFirmwareType firmware;
        bool throws;
        cfg::TSendResult left;
        cfg::TSendResult expected;
        bool runs;
    } cases[] = {
        {"R1 failure keeps its cause", cfg::SendType_Txc_Version, cfg::Type_Fcg, false, cfg::SeNoAnswer,
         cfg::SeNoAnswer, true},
        {"R1 bad reply", cfg::SendType_Txc_Version, cfg::Type_Fcg, false, cfg::seAnswerError,
         cfg::seAnswerError, true},
        {"R4 keeps own", cfg::SendType_Txc_EDID, cfg::Type_Fcg, false, cfg::seNoSupport, cfg::seNoSupport,
         true},
        {"R4 nothing set", cfg::SendType_Txc_3D, cfg::Type_Fcg, false, cfg::seBusy, cfg::seSendError, true},
        {"raised error", cfg::SendType_Mfc_RAM, cfg::Type_Fcg, true, cfg::seBusy, cfg::seSendError, true},
        {"card firmware from another file kind", cfg::SendType_Rxc_Firmware, cfg::Type_MFcg, false,
         cfg::seBusy, cfg::seBusy, false},
        {"card firmware", cfg::SendType_Rxc_Firmware, cfg::Type_RFcg, false, cfg::SeNoAnswer, cfg::SeNoAnswer,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case keeps the link state and the received reports of one case out
        // of the next.
        WorkerRig rig;
        bool ran = false;
        rig.worker.RegisterOperation(c.kind, [&](TWorkerJob& job) -> bool {
            ran = true;
            if (c.throws) throw std::runtime_error("broken");
            job.link.SendResult = c.left;
            return false;
        });
        rig.sim.link.SendType = c.kind;
        TFirmwareRequest firmware;
        firmware.FirmwareType = c.firmware;
        rig.worker.SendCommand(rig.sim.link, "Step", rig.window.handle(), firmware);
        ASSERT_TRUE(rig.WaitFinished(1));
        EXPECT_EQ(ran, c.runs);
        ASSERT_FALSE(rig.FinalResults().empty());
        EXPECT_EQ(rig.FinalResults().front(), c.expected);
        EXPECT_FALSE(rig.sim.link.bBusy);
        EXPECT_FALSE(rig.sim.link.bOpen);
    }
}

// An opened link disables the console first and ends with SetupRefused or EnableAll, depending on
// the result; a link that cannot open gives AfterFailedLink alone. In each case the second report
// carries the result in its record.
TEST(WorkerTest, VideoProcessorRequestsSwitchTheConsoleAndReportKind18) {
    const struct {
        const char* name;
        bool opens;
        cfg::TSendResult left;
        std::vector<ConsoleEnable> calls;
    } cases[] = {
        {"setup refused", true, cfg::seUnableSetup, {ConsoleEnable::Disable, ConsoleEnable::SetupRefused}},
        {"done", true, cfg::seOK, {ConsoleEnable::Disable, ConsoleEnable::EnableAll}},
        {"link failed", false, cfg::seOK, {ConsoleEnable::AfterFailedLink}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerRig rig;
        rig.sim.link.Tx_Mode = cfg::QIV_Mode;
        rig.sim.link.QIV_Comm_Mode = cfg::Serial_connect;
        // The video processor port has its own setting, so the good cases point it at the
        // simulator's serial port and the failing case at a name that does not exist.
        rig.sim.link.tagQIVPort.szComPort = c.opens ? rig.sim.link.tagSerialPort.szComPort : "/dev/ttyNONE";
        std::vector<ConsoleEnable> calls;
        rig.worker.SetConsoleEnabler([&](ConsoleEnable e) { calls.push_back(e); });
        std::atomic<bool> addressed = false;
        rig.worker.RegisterOperation(cfg::SendType_QIV_ReadParas, [&](TWorkerJob& job) {
            addressed = job.packet.Dst_addr() == kVideoProcessorAddress &&
                        job.packet.Controller_Class() == 8 && rig.worker.WorkerQIVRequest();
            job.link.SendResult = c.left;
            return c.left == cfg::seOK;
        });
        rig.Send(cfg::SendType_QIV_ReadParas);
        ASSERT_TRUE(rig.WaitFinished(1));
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(addressed, c.opens);
        ASSERT_EQ(rig.received.size(), 2u);
        const auto& qiv = *rig.received[1].report;
        ASSERT_TRUE(qiv.Record);
        EXPECT_EQ(qiv.Record->Kind, kReportQIVFinished);
        // any_cast throws if the record holds any other type, so this line also checks that the
        // data is a TSendResult.
        const auto result = std::any_cast<cfg::TSendResult>(qiv.Record->Data);
        // In the failing case the operation never runs and its seOK is never set; the result is
        // the open error instead.
        EXPECT_EQ(result, c.opens ? c.left : cfg::seOpenCommError);
        EXPECT_FALSE(rig.worker.WorkerQIVRequest());
    }
}

// Neither operation sends anything, so any request the controller sees comes from the route
// release. Rxc_Scan has no set and causes none; Txc_Version is in the set and causes exactly one,
// which clears the 0x08 put into register 0.
TEST(WorkerTest, RouteBitReleasedAfterRequestsOfTheRouteSet) {
    WorkerRig rig;
    rig.sim.guard.ControllerSearchState = 1;
    rig.sim.controller.SendDevice(0)->registers[0] = 0x08;
    rig.worker.RegisterOperation(cfg::SendType_Txc_Version, [](TWorkerJob&) { return true; });
    rig.worker.RegisterOperation(cfg::SendType_Rxc_Scan, [](TWorkerJob&) { return true; });
    rig.Send(cfg::SendType_Rxc_Scan);  // not in the set
    ASSERT_TRUE(rig.WaitFinished(1));
    EXPECT_EQ(rig.sim.controller.RequestCount(), 0u);
    rig.Send(cfg::SendType_Txc_Version);
    ASSERT_TRUE(rig.WaitFinished(2));
    const auto requests = rig.sim.controller.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].dst, kSendDeviceAddress);
    EXPECT_EQ(requests[0].data, (std::vector<uint8_t>{0, 0x08, 0, 0}));
    EXPECT_EQ(rig.sim.controller.SendDevice(0)->registers[0], 0);
}

// The monitor read runs at low priority and would go on for good. Asking for the link from the
// window interrupts it: the call returns Free, the read fails, and R3 reports seSendError. The
// interrupt request must be gone afterwards, or it could hit the next holder.
TEST(WorkerTest, NormalRequestInterruptsTheLowPriorityMonitorRead) {
    WorkerRig rig;
    std::atomic<bool> polling = false;
    std::atomic<cfg::TPriorityType> seen = cfg::ptNone;
    rig.worker.RegisterOperation(cfg::SendType_Mfc_ReadRAM2, [&](TWorkerJob& job) {
        seen = job.link.Priority.load();
        auto call = job.Call();
        job.packet.SetDst_addr(kSendDeviceAddress);
        // A failed read is the only way out of this loop, so the request finishes only if the
        // interrupt makes ReadStatusRegister return false.
        while (true) {
            uint8_t value = 0;
            if (!ReadStatusRegister(call, kSendDeviceAddress, 0, value)) return false;
            polling = true;
        }
    });
    rig.Send(cfg::SendType_Mfc_ReadRAM2);
    // Waits for the first successful read, so that the interrupt meets an operation that is
    // already using the link.
    while (!polling)
        std::this_thread::yield();
    EXPECT_EQ(rig.sim.guard.IsLinkBusy(rig.sim.link, rig.window.handle()), AcquireResult::Free);
    ASSERT_TRUE(rig.WaitFinished(1));
    EXPECT_EQ(seen.load(), cfg::ptLow);
    EXPECT_EQ(rig.FinalResults(), std::vector<cfg::TSendResult>{cfg::seSendError});
    EXPECT_EQ(rig.sim.link.Priority.load(), cfg::ptNone);
    EXPECT_FALSE(rig.sim.guard.LinkInterruptRequested);
}

// The test takes the link at normal priority before the request is sent. The worker then reports
// seBusy without running the operation, and must leave the link to its holder instead of closing
// it.
TEST(WorkerTest, RequestWhileAnotherCallerHoldsTheLinkIsBusy) {
    WorkerRig rig;
    bool ran = false;
    rig.worker.RegisterOperation(cfg::SendType_Txc_SetArea, [&](TWorkerJob&) { return ran = true; });
    ASSERT_EQ(rig.sim.guard.AcquireLink(rig.sim.link, 0, cfg::ptNormal, true), AcquireResult::Free);
    rig.Send(cfg::SendType_Txc_SetArea);
    ASSERT_TRUE(rig.WaitFinished(1));
    EXPECT_FALSE(ran);
    EXPECT_EQ(rig.FinalResults(), std::vector<cfg::TSendResult>{cfg::seBusy});
    EXPECT_TRUE(rig.sim.link.bBusy) << "the holder keeps the link";
    // The test acquired the link, so the test also has to give it back.
    rig.sim.guard.CloseLink(rig.sim.link, true);
}

}  // namespace
}  // namespace kav::link
