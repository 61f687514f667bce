// The USB player keys: the value joins the play mode of the last read-back with the key's code, the
// mode menu writes the mode with its sign, only protocol-3 models are written, the state shown comes
// from the read-back, and a key reaches the simulated device's USB register.
#include <gtest/gtest.h>

#include <mutex>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/usbplayback/usb_playback_presenter.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

// Swaps the register-write operation for a handler that records the request and reports success,
// so the tests see exactly what the presenter queued without involving the device. Protocol 3 is
// the starting profile because the presenter refuses to write for others.
class QIVUsbTest : public ::testing::Test {
  protected:
    QIVUsbTest() : worker(rig.guard, rig.link), dispatcher(rig.guard, rig.link, &worker, window.handle()) {
        worker.RegisterOperation(cfg::SendType_QIV_WriteComPara, [this](link::TWorkerJob& job) {
            // The handler runs on the worker's thread while Taken() reads the list on the test's
            // thread, hence the lock.
            std::lock_guard lock(mutex);
            seen.push_back(job.request);
            return true;
        });
        qiv.GetQIV_filepara(0).QIV_Type = 0x5C52;
        qiv.GetQIV_filepara(0).Address_No = 1;
        qiv.GetQIV_para(0).QIV_Type = 0x5C52;
        UseProtocol(3);
    }
    // Stops the worker while the members its handler uses, the mutex and the list, are still
    // alive.
    ~QIVUsbTest() override { worker.TerminateThread(); }

    // Sets a whole new profile, so fields other than the protocol return to their defaults.
    void UseProtocol(std::uint16_t protocol) {
        tag_QIVRange profile;
        profile.QIV_Protocol = protocol;
        rig.state.SetProfile(profile);
    }
    // What the worker took after `queued` requests.
    std::vector<link::TWorkerRequest> Taken(int queued) {
        // FinishedCount() runs on over the whole test, so the wait is relative to the count kept
        // from the previous call: after one request has been taken, Taken(1) waits for a count of
        // 2.
        EXPECT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() >= finished + queued; }));
        finished = worker.FinishedCount();
        std::lock_guard lock(mutex);
        // Emptying the list under the lock makes each call return just the requests that came
        // since the last one.
        return std::exchange(seen, {});
    }

    // Members are built in this order and destroyed in reverse: the worker and dispatcher need the
    // rig and window, the mutex and list must outlive the worker, and the presenter comes last
    // because it uses the dispatcher and qiv.
    testing::QIVSerialSimRig rig{1, false};
    testing::QIVReportWindow window{rig.guard};
    std::mutex mutex;
    std::vector<link::TWorkerRequest> seen;
    std::uint64_t finished = 0;
    link::TCommunicateThread worker;
    cfg::Tqiv qiv;
    TQIVDispatcher dispatcher;
    TQIVUsbPresenter usb{{dispatcher, qiv, rig.state, {}, nullptr}};
};

TEST_F(QIVUsbTest, KeysJoinTheReadBackModeWithTheirCode) {
    struct Case {
        std::uint16_t usbDisk;
        TQIVUsbKey key;
        std::uint16_t value;
        const char* text;
    };
    // Bits 3 and 4 hold the play mode and the low three bits the key code. From 0x2018 the mode
    // part is 0x18, so pause (3) gives 0x1B and next (5) gives 0x1D. State bits and an old key
    // code are dropped: 0x8013 keeps only 0x10, and last (4) makes it 0x14. PlayPause sends 3
    // while 0x2000 is set and 2 otherwise.
    const Case cases[] = {
        {0x2018, TQIVUsbKey::PlayPause, 0x1B, "Pause USB broadcast"},  // playing, random
        {0x2018, TQIVUsbKey::Next, 0x1D, "Switch to Next song"},
        {0x0008, TQIVUsbKey::PlayPause, 0x0A, "Play USB file"},  // stopped, single loop
        {0x4010, TQIVUsbKey::PlayPause, 0x12, "Play USB file"},  // paused: plays on
        {0x8013, TQIVUsbKey::Last, 0x14, "Switch to Last song"},
        {0xA018, TQIVUsbKey::Stop, 0x19, "Stop USB broadcast"},
    };
    for (const Case& c : cases) {
        qiv.GetQIV_para(0).USBDisk = c.usbDisk;
        ASSERT_TRUE(usb.PressKey(c.key));
        const auto taken = Taken(1);
        ASSERT_EQ(taken.size(), 1u);
        const auto* item = taken[0].ArgsAs<link::TQIVItemRequest>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->qiv_addr, kQIVUsbAddress);
        EXPECT_EQ(item->qiv_data, c.value) << std::hex << c.usbDisk;
        EXPECT_EQ(item->qiv_SpecialSign, 0);
        EXPECT_EQ(taken[0].MessageStr, c.text);
        // The keys act on the read-back; the working copy stays as it was.
        EXPECT_EQ(qiv.GetQIV_filepara(0).USBDisk, 0);
    }
}

TEST_F(QIVUsbTest, PlayModesAreWrittenWithTheModeSign) {
    // Mode 0 with a leftover key code of 3 and the playing bit. None of it may reach the written
    // value, which is the new mode alone: 2 shifted left by three is 16.
    qiv.GetQIV_para(0).USBDisk = 0x2003;
    ASSERT_TRUE(usb.ChooseMode(TQIVUsbPlayMode::FullLoop));
    const auto taken = Taken(1);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].ArgsAs<link::TQIVItemRequest>()->qiv_data, 16);
    // The sign tells a mode write from a key write, which carries 0.
    EXPECT_EQ(taken[0].ArgsAs<link::TQIVItemRequest>()->qiv_SpecialSign, 1);
    EXPECT_EQ(taken[0].MessageStr, "Switch to Full loop play");
}

TEST_F(QIVUsbTest, OtherGenerationsAndABusyLinkSendNothing) {
    UseProtocol(1);
    EXPECT_FALSE(usb.PressKey(TQIVUsbKey::PlayPause));
    EXPECT_FALSE(usb.ChooseMode(TQIVUsbPlayMode::Random));
    // Back to the accepted protocol, so that the refusal below can come from the held link alone.
    UseProtocol(3);
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
    EXPECT_FALSE(usb.PressKey(TQIVUsbKey::Stop));
    rig.guard.ReleaseLink(rig.link);
    // Besides the false results, this checks that the worker completed no request at all.
    EXPECT_EQ(worker.FinishedCount(), 0u);
}

TEST_F(QIVUsbTest, StateShownFromTheReadBack) {
    struct Case {
        std::uint16_t usbDisk;
        const char* status;
        bool playing;
        int mode;
    };
    // 0x8000 separates a present player from "USB connection...", 0x2000 means playing and 0x4000
    // paused. The mode index is bits 3 and 4 moved down: 0xC010 holds 0x10, which is 2.
    const Case cases[] = {
        {0x0000, "USB connection...", false, 0},
        {0xA008, "Playing", true, 1},
        {0xC010, "Pause play", false, 2},
        {0x8018, "Stop play", false, 3},
    };
    for (const Case& c : cases) {
        qiv.GetQIV_para(0).USBDisk = c.usbDisk;
        usb.LoadFromDevice();
        EXPECT_EQ(usb.view().status, c.status) << std::hex << c.usbDisk;
        EXPECT_EQ(usb.view().playing, c.playing);
        EXPECT_EQ(usb.view().playMode, c.mode);
    }
}

// End to end: the register-write task of the table puts the key into the device's USB register, beside
// the device's own play mode.
TEST(QIVUsbSimTest, AKeyReachesTheSimulatedDevice) {
    testing::QIVSerialSimRig rig(1, false);
    testing::QIVReportWindow window(rig.guard);
    link::TCommunicateThread worker(rig.guard, rig.link);
    const testing::SimTaskBlocksSettings settings;
    RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));
    tag_QIVRange profile;
    profile.QIV_Protocol = 3;
    rig.state.SetProfile(profile);
    cfg::Tqiv qiv;
    qiv.GetQIV_filepara(0).QIV_Type = sim::kSimQIVType;
    qiv.GetQIV_filepara(0).Address_No = 1;
    // The presenter computes the key's value from this read-back, while the write lands in the
    // device's own register, so both start with the same mode.
    qiv.GetQIV_para(0).USBDisk = 0x0010;  // stopped, full loop
    rig.system.WithDevices([](auto& devices) { devices[0].params[kQIVUsbAddress] = 0x0010; });
    TQIVDispatcher dispatcher(rig.guard, rig.link, &worker, window.handle());
    TQIVUsbPresenter usb({dispatcher, qiv, rig.state, {}, nullptr});

    ASSERT_TRUE(usb.PressKey(TQIVUsbKey::PlayPause));
    // The write happens on the worker's thread; the register may be checked only after the
    // finishing report has arrived.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
    EXPECT_EQ(std::any_cast<cfg::TSendResult>(window.OfKind(QIVReport_Finished)[0].Record->Data), cfg::seOK);
    // The mode 0x10 joined with the play code 2.
    EXPECT_EQ(rig.system.WithDevices([](auto& devices) { return devices[0].params[kQIVUsbAddress]; }), 0x12);
    // No fixture destructor does this here, so the worker is stopped before the locals it works
    // with go out of scope.
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
