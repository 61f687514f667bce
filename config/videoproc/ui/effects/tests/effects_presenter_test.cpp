// The effect page's values: the repeat timers that send a value once after the last change, the
// parameter address by protocol generation, the range rules and the two lists that send at once,
// as the worker receives the requests and, end to end, as the simulated device stores them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/effects/effects_presenter.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

using namespace std::chrono_literals;
using V = TQIVRepeatValue;

// Looks each row's address up for a given protocol number. The cases favour places where the
// columns differ, such as Sharpness at 15 for protocol 1 and 14 for protocol 3.
TEST(QIVRepeatValuesTest, ParameterAddressFollowsTheRegisterMapOfEachGeneration) {
    struct Case {
        V value;
        std::uint16_t protocol;
        std::optional<std::uint8_t> address;
    };
    // In generation 0 green is 37 and blue 36, the reverse of the later order 12 and 13. An empty
    // result means there is no address: Sharpness has none in generation 0, and protocol 4 has no
    // column at all.
    const Case cases[] = {
        {V::Bright, 0, 5},
        {V::Bright, 2, 6},
        {V::Dycontrast, 3, 9},
        {V::ColorTemp_R, 0, 35},
        {V::ColorTemp_G, 0, 37},
        {V::ColorTemp_B, 0, 36},
        {V::ColorTemp_G, 1, 12},
        {V::Sharpness, 0, std::nullopt},
        {V::Sharpness, 1, 15},
        {V::Sharpness, 3, 14},
        {V::Audio_Volume, 3, 94},
        {V::Audio_Volume_L, 1, 92},
        {V::VGA_X, 0, 46},
        {V::VGA_Y, 3, 72},
        {V::Bright, 4, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QIVParamAddress(QIVRepeatRowOf(c.value).address, c.protocol), c.address)
            << static_cast<int>(c.value) << " protocol " << c.protocol;
}

// Filled by the worker's handler and emptied by the test, so both sides take the mutex.
struct Seen {
    std::mutex mutex;
    std::vector<link::TWorkerRequest> requests;
};

// Brightness gets a minimum above zero and VGA_X a negative one, so that raising to the minimum
// can be told apart from clamping at zero.
tag_QIVRange Profile(std::uint16_t protocol) {
    tag_QIVRange p;
    p.QIV_Protocol = protocol;
    p.Range_Bright_Min = 10, p.Range_Bright_Max = 100;
    p.Range_Contrast_Max = 100;
    p.Range_Sharpness_Max = 10;
    p.Range_ColorTemp_R_Max = p.Range_ColorTemp_G_Max = p.Range_ColorTemp_B_Max = 255;
    p.Range_Audio_Volume_Max = 100;
    p.Range_VGA_X_Min = -50, p.Range_VGA_X_Max = 50;
    return p;
}

// The presenter over a worker whose write operation only records the requests.
class QIVEffectsTest : public ::testing::Test {
  protected:
    // The apply-all choice is handed over as a function and not as a value, so a test can change
    // applyAll after the presenter exists.
    QIVEffectsTest()
        : worker(rig.guard, rig.link),
          dispatcher(rig.guard, rig.link, &worker, window.handle()),
          effects({dispatcher, qiv, rig.state, [this] { return applyAll; }, clock}) {
        worker.RegisterOperation(cfg::SendType_QIV_WriteComPara, [this](link::TWorkerJob& job) {
            std::lock_guard lock(seen.mutex);
            seen.requests.push_back(job.request);
            return true;
        });
        // Record 0 is the working copy. Its type and address are given distinct values so that a
        // test can recognise them in the request.
        cfg::TQIV_para& working = qiv.GetQIV_filepara(0);
        working.QIV_Type = 0x5C52;
        working.Address_No = 2;
        UseProtocol(1);
    }
    // Stops the thread before any member goes away; the dispatcher and the working copy are
    // declared after the worker and would be destroyed first.
    ~QIVEffectsTest() override { worker.TerminateThread(); }

    // The profile has to be in place before the reload, so that the presenter loads under the new
    // ranges and addresses.
    void UseProtocol(std::uint16_t protocol) {
        rig.state.SetProfile(Profile(protocol));
        effects.LoadFromDevice();
    }
    // Fires the due timers and waits for the worker to take what they queued.
    std::vector<link::TWorkerRequest> PollAndWait() {
        // Read before polling: a fast worker could finish the job before a later reading, and the
        // wait would then expect one job too many.
        const auto before = worker.FinishedCount();
        // One poll fires at most one timer, so a true result stands for a single queued job.
        const int queued = effects.Poll() ? 1 : 0;
        if (queued > 0) {
            EXPECT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() >= before + queued; }));
        }
        // Takes everything recorded since the last call, including requests that were sent at once
        // without a timer. The clear() is needed because a moved-from vector has no guaranteed
        // content.
        std::lock_guard lock(seen.mutex);
        std::vector<link::TWorkerRequest> out = std::move(seen.requests);
        seen.requests.clear();
        return out;
    }
    static const link::TQIVItemRequest& Item(const link::TWorkerRequest& r) {
        const auto* item = r.ArgsAs<link::TQIVItemRequest>();
        EXPECT_NE(item, nullptr);
        return *item;
    }

    // The order of these members matters. They are initialised from top to bottom, and the
    // dispatcher and the presenter are built from the ones above them; seen precedes the worker
    // and therefore outlives it.
    testing::QIVSerialSimRig rig{1, false};
    testing::QIVReportWindow window{rig.guard};
    Seen seen;
    link::TCommunicateThread worker;
    cfg::Tqiv qiv;
    win::ManualClock clock;
    bool applyAll = false;
    TQIVDispatcher dispatcher;
    TQIVEffectsPresenter effects;
};

// Each change restarts the interval. The last one comes at 500 ms, so nothing may go at 1499 ms
// and exactly one request goes at 1500 ms, with 42 and not 40 or 41.
TEST_F(QIVEffectsTest, AValueIsSentOnceOneIntervalAfterTheLastChange) {
    // The timers' standard interval: 1000 ms.
    effects.TrackChanged(V::Bright, 40);
    clock.Advance(500ms);
    effects.TrackChanged(V::Bright, 41);
    effects.SpinChanged(V::Bright, 42);
    EXPECT_EQ(qiv.GetQIV_filepara(0).Brightness, 42);  // stored at once
    EXPECT_EQ(effects.view().edits[0].trackPosition, 42);
    clock.Advance(999ms);
    EXPECT_TRUE(PollAndWait().empty());
    clock.Advance(1ms);
    // Switched on after the change but before the timer fires: the request must carry the choice
    // as it stands when sent.
    applyAll = true;
    const auto sent = PollAndWait();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].SendType, cfg::SendType_QIV_WriteComPara);
    EXPECT_EQ(sent[0].MessageStr, "Modify the brightness of the video processor");
    EXPECT_EQ(sent[0].hdl, window.handle());
    const auto& item = Item(sent[0]);
    EXPECT_EQ(item.qiv_addr, 6);
    EXPECT_EQ(item.qiv_data, 42);
    EXPECT_EQ(item.qiv_type, 0x5C52);
    EXPECT_EQ(item.qiv_AddressNo, 2);
    EXPECT_EQ(item.qiv_SpecialSign, 0);
    EXPECT_TRUE(item.ApplyAll);
    // Fired once: the timer is idle until the next change.
    EXPECT_FALSE(effects.timers().Running(V::Bright));
    // Five more intervals pass without a change, so a timer that restarted itself would show up
    // here.
    clock.Advance(5s);
    EXPECT_TRUE(PollAndWait().empty());

    // Once the console has handed the timers another interval, a value goes that long after its change.
    rig.state.QIVRepeatTimerInterval = 300;
    // The presenter is not rebuilt or reloaded; the new interval has to be picked up from the
    // shared state when this change starts its timer.
    effects.SpinChanged(V::Contrast, 33);
    clock.Advance(299ms);
    EXPECT_TRUE(PollAndWait().empty());
    clock.Advance(1ms);
    const auto later = PollAndWait();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(Item(later[0]).qiv_data, 33);
}

// Above the maximum: lowered at once; below the minimum: kept as typed and raised when sent.
TEST_F(QIVEffectsTest, ValuesOutsideTheRangeAreLoweredAtOnceAndRaisedWhenSent) {
    struct Case {
        V value;
        int typed;
        int shown;
        int stored;
        std::uint8_t address;
        std::uint16_t sent;
    };
    // A volume of 150 drops to 100 in the edit and the record straight away. A brightness of 3
    // stays 3 in both, yet 10 is sent. A VGA start of -80 goes out as -50, which is 65486 in the
    // request's unsigned 16 bits.
    const Case cases[] = {
        {V::Audio_Volume, 150, 100, 100, 90, 100},
        {V::Bright, 3, 3, 3, 6, 10},
        {V::VGA_X, -80, -80, -80, 67, static_cast<std::uint16_t>(-50)},  // signed bounds
        {V::VGA_X, 70, 50, 50, 67, 50},
    };
    // Each case runs its interval to the end, so no timer is left over when VGA_X is used a second
    // time.
    for (const Case& c : cases) {
        effects.SpinChanged(c.value, c.typed);
        EXPECT_EQ(effects.view().edits[static_cast<int>(c.value)].value, c.shown);
        EXPECT_EQ(QIVRepeatStored(QIVRepeatRowOf(c.value), qiv.GetQIV_filepara(0)), c.stored);
        clock.Advance(1s);
        const auto sent = PollAndWait();
        ASSERT_EQ(sent.size(), 1u) << c.typed;
        EXPECT_EQ(Item(sent[0]).qiv_addr, c.address);
        EXPECT_EQ(Item(sent[0]).qiv_data, c.sent) << c.typed;
    }
}

// Two timers due at the same poll go one per poll, so the second request cannot replace the first
// one still waiting for the worker.
TEST_F(QIVEffectsTest, TimersDueTogetherFireOnePerPoll) {
    // Both changes are made at the same clock time, so both timers fall due together.
    effects.SpinChanged(V::Bright, 20);
    effects.SpinChanged(V::Audio_Volume, 30);
    clock.Advance(1s);
    // Poll is called directly and only once, to see the state between the two sends: brightness
    // has gone and the volume timer is still waiting for the next poll.
    EXPECT_TRUE(effects.Poll());
    EXPECT_TRUE(effects.timers().Running(V::Audio_Volume));
    EXPECT_FALSE(effects.timers().Running(V::Bright));
}

// The first column of the Sharpness row is empty, so there is no register to write. The edit still
// reaches the working copy and still starts the timer.
TEST_F(QIVEffectsTest, SharpnessOfAGenerationZeroModelIsStoredButNeverSent) {
    UseProtocol(0);
    effects.SpinChanged(V::Sharpness, 7);
    EXPECT_EQ(qiv.GetQIV_filepara(0).Sharpness, 7);
    clock.Advance(1s);
    EXPECT_TRUE(PollAndWait().empty());
    // The timer must end even though nothing was sent, or it would fall due again at every poll.
    EXPECT_FALSE(effects.timers().Running(V::Sharpness));
}

// A value that falls due while the link is held is given up, not put off; the working copy keeps
// it all the same.
TEST_F(QIVEffectsTest, ABusyLinkDropsThePendingValue) {
    effects.SpinChanged(V::Contrast, 20);
    // The test holds the link itself, standing in for another exchange in progress.
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
    clock.Advance(1s);
    EXPECT_TRUE(PollAndWait().empty());
    rig.guard.ReleaseLink(rig.link);
    // A full interval after the release shows that no retry was left behind.
    clock.Advance(1s);
    EXPECT_TRUE(PollAndWait().empty());  // not sent later
    EXPECT_EQ(qiv.GetQIV_filepara(0).Contrast, 20);
}

// The text is judged on leaving the edit. A lone minus sign is no number and 5 equals the stored
// value, so neither starts the timer; -7 is both valid and new, so it is stored and the timer
// runs.
TEST_F(QIVEffectsTest, VgaStartActsWhenLeftWithANewValueOnly) {
    qiv.GetQIV_filepara(0).VGA_X = 5;
    effects.VGAEditExit(V::VGA_X, "-");
    effects.VGAEditExit(V::VGA_X, "5");
    EXPECT_FALSE(effects.timers().Running(V::VGA_X));
    effects.VGAEditExit(V::VGA_X, "-7");
    EXPECT_EQ(qiv.GetQIV_filepara(0).VGA_X, -7);
    EXPECT_TRUE(effects.timers().Running(V::VGA_X));
}

// The colour type has no repeat timer: the clock is never advanced here, yet the request arrives.
TEST_F(QIVEffectsTest, APresetColourTemperatureLocksTheColourEditsAndIsSentAtOnce) {
    effects.ColorTempTypeChanged(static_cast<int>(TQIVColorTempType::Warm));
    for (V v : {V::ColorTemp_R, V::ColorTemp_G, V::ColorTemp_B})
        EXPECT_FALSE(effects.view().edits[static_cast<int>(v)].enabled);
    EXPECT_EQ(qiv.GetQIV_filepara(0).ColorTemp_Type, 1);
    // The request was queued by the change itself, so the wait goes by the worker's finished count
    // and not by a poll.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() >= 1; }));
    // No timer is due, so this poll queues nothing and only collects what the worker has already
    // recorded.
    auto sent = PollAndWait();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Item(sent[0]).qiv_addr, 10);
    EXPECT_EQ(Item(sent[0]).qiv_data, 1);
    EXPECT_EQ(sent[0].MessageStr, "Set the color temperature type of the video processor to Warm");

    // On a busy link the choice is stored and the controls follow, but nothing is sent.
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
    // Custom is 0. It must unlock the colour edits and be stored even though the held link keeps
    // the request from going out.
    effects.ColorTempTypeChanged(static_cast<int>(TQIVColorTempType::Custom));
    rig.guard.ReleaseLink(rig.link);
    EXPECT_TRUE(effects.view().edits[static_cast<int>(V::ColorTemp_G)].enabled);
    EXPECT_EQ(qiv.GetQIV_filepara(0).ColorTemp_Type, 0);
    EXPECT_TRUE(PollAndWait().empty());
}

// Generation 3 has the switch at address 93, just before the volume at 94. Like the colour type,
// it is sent without an interval.
TEST_F(QIVEffectsTest, AudioSwitchOfAGenerationThreeModelIsSentAtOnceWithItsCaption) {
    UseProtocol(3);
    // Starts from closed, so that opening is a real change and the stored flag can be seen to
    // turn.
    qiv.GetQIV_filepara(0).Audio_Status = false;
    effects.AudioStatusChanged(static_cast<int>(TQIVAudioStatus::Open));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() >= 1; }));
    const auto sent = PollAndWait();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Item(sent[0]).qiv_addr, 93);
    EXPECT_EQ(Item(sent[0]).qiv_data, 1);
    EXPECT_EQ(sent[0].MessageStr, "Open the audio of the video processor");
    EXPECT_TRUE(qiv.GetQIV_filepara(0).Audio_Status);

    // A busy link changes nothing.
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
    // Unlike the colour type, a switch refused by a busy link is not stored either, so the record
    // keeps saying that the audio is open.
    effects.AudioStatusChanged(static_cast<int>(TQIVAudioStatus::Close));
    rig.guard.ReleaseLink(rig.link);
    EXPECT_TRUE(qiv.GetQIV_filepara(0).Audio_Status);
}

// End to end: the worker runs the register-write task of the table against the simulated device.
TEST(QIVEffectsSimTest, TheRepeatedValueReachesTheSimulatedDevice) {
    // The recording handler of the other tests is replaced by the registered tasks, so the value
    // travels through the link to the simulated device and the result comes back as a window
    // report.
    testing::QIVSerialSimRig rig(1, false);
    testing::QIVReportWindow window(rig.guard);
    link::TCommunicateThread worker(rig.guard, rig.link);
    const testing::SimTaskBlocksSettings settings;
    RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));
    rig.state.SetProfile(Profile(1));
    cfg::Tqiv qiv;
    // Type and address name the simulated device as the target of the write.
    qiv.GetQIV_filepara(0).QIV_Type = sim::kSimQIVType;
    qiv.GetQIV_filepara(0).Address_No = 1;
    win::ManualClock clock;
    TQIVDispatcher dispatcher(rig.guard, rig.link, &worker, window.handle());
    TQIVEffectsPresenter effects({dispatcher, qiv, rig.state, {}, clock});
    effects.LoadFromDevice();

    effects.SpinChanged(V::Bright, 73);
    clock.Advance(1s);
    ASSERT_TRUE(effects.Poll());
    // The finished report shows that the exchange is over; reading the device earlier would race
    // with the worker.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
    EXPECT_EQ(std::any_cast<cfg::TSendResult>(window.OfKind(QIVReport_Finished)[0].Record->Data), cfg::seOK);
    // Index 6 is the brightness address for protocol 1, the same number the row gives.
    EXPECT_EQ(rig.system.WithDevices([](auto& devices) { return devices[0].params[6]; }), 73);
    // Stops the worker while the objects declared after it, such as the dispatcher, still exist.
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
