// The sending exports over the simulator: how the guarded send turns the link and the operation's
// outcome into the export's result.
#include <gtest/gtest.h>

#include <stdexcept>

#include "config/api/tests/library_rig.h"
#include "config/link/commands/command_primitives.h"
#include "config/link/frame/phy1_packet.h"
#include "config/model/screen/tx.h"

namespace kav::api {
namespace {

using testing::HostRecord;
using testing::LibraryRig;

// A real exchange with the first sending device: set its route bit.
bool SetRouteBitOperation(link::TCommandCall& call, cfg::TTx&, const ExportArgs&) {
    // Addresses the packet before the exchange. With replies dropped the call yields false, which
    // the exports turn into a send error; when it succeeds, the test finds bit 0x08 set in the
    // card's register 0.
    call.packet.SetDst_addr(link::kSendDeviceAddress);
    call.packet.SetController_Class(0);
    return link::SetRouteBit(call, false, true);
}

// Imitates an operation that fails with a given code, without any exchange. The code is captured
// by value because the returned function outlives this call.
SendOperation FailWith(cfg::TSendResult result) {
    return [result](link::TCommandCall& call, cfg::TTx&, const ExportArgs&) {
        call.link.SendResult = result;
        return false;
    };
}

// One operation is run through two exports because they report the same failure differently:
// seNoSupport comes back as 251 from Send_Brightness but as 4 from Send_ScreenLock.
struct OutcomeCase {
    const char* name;
    SendOperation operation;
    bool dropReplies;
    std::int32_t brightness;  // Send_Brightness: seNoSupport and seOnlyPC keep their codes
    std::int32_t lock;        // Send_ScreenLock: every failure is a send error
};

TEST(GuardedSendTest, OperationOutcomesBecomeTheExportsResults) {
    const OutcomeCase cases[] = {
        {"acknowledged", SetRouteBitOperation, false, TUNORA_DONE, TUNORA_DONE},
        {"no reply", SetRouteBitOperation, true, TUNORA_SEND_ERROR, TUNORA_SEND_ERROR},
        {"not supported", FailWith(cfg::seNoSupport), false, TUNORA_NOT_SUPPORTED, TUNORA_SEND_ERROR},
        {"only the PC", FailWith(cfg::seOnlyPC), false, TUNORA_ONLY_PC, TUNORA_SEND_ERROR},
        {"throws",
         [](link::TCommandCall&, cfg::TTx&, const ExportArgs&) -> bool {
             // The exception must stay inside the library: both exports answer TUNORA_REFUSED, and
             // the link is let go as after any other outcome.
             throw std::runtime_error("broken");
         },
         false, TUNORA_REFUSED, TUNORA_REFUSED},
        {"not built", nullptr, false, TUNORA_SEND_ERROR, TUNORA_SEND_ERROR},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExportOperations operations;
        // Both slots get the same operation, so that each row exercises both exports.
        operations.SendMcuDataToAll = c.operation;
        operations.SendScreenLock = c.operation;
        LibraryRig rig(operations);
        rig.Start();
        if (c.dropReplies) rig.controller.SetStandingFault(sim::SimFault::Drop);
        EXPECT_EQ(rig.library.SendBrightness(), c.brightness);
        EXPECT_EQ(rig.library.SendScreenLock(1), c.lock);
        rig.With([&](LibraryState& s) {
            EXPECT_FALSE(s.link->bBusy) << "the link is let go";
            EXPECT_FALSE(s.link->bOpen) << "and closed";
            EXPECT_FALSE(s.exportBusy);
            // The lock export ran last, so this is its result. Even where the operation itself
            // stored seNoSupport or seOnlyPC, the link ends up with seSendError.
            const cfg::TSendResult expected = c.lock == TUNORA_DONE ? cfg::seOK : cfg::seSendError;
            EXPECT_EQ(s.link->SendResult, expected);
        });
        // Only the acknowledged row gets here; in the other rows no successful exchange is
        // expected.
        if (c.lock == TUNORA_DONE) {
            EXPECT_EQ(rig.controller.SendDevice(0)->registers[0] & 0x08, 0x08)
                << "the route bit reached the card";
        }
        // The next export opens the link again after any outcome.
        EXPECT_NE(rig.library.SendScreenLock(0), TUNORA_OPEN_FAILED);
        // A failed operation is not reported to the host as a lost connection; that is kept for a
        // link that cannot open.
        EXPECT_TRUE(HostRecord::Get().ConnectStates().empty());
    }
}

TEST(GuardedSendTest, ArgumentsReachTheOperations) {
    std::vector<std::int32_t> values;
    std::vector<std::uint8_t> mcuTypes;
    // Returning true reports success, so the exports answer TUNORA_DONE without any exchange.
    const auto record = [&](link::TCommandCall&, cfg::TTx&, const ExportArgs& args) {
        values.push_back(args.value);
        return true;
    };
    ExportOperations operations;
    operations.SendBrightLevel = record;
    operations.SendSwitchStatus = record;
    // The kind of data travels in the configuration's MCU_Data_Type and not in the arguments, so
    // it has to be read while the operation runs.
    operations.SendMcuDataToAll = [&](link::TCommandCall&, cfg::TTx& tx, const ExportArgs&) {
        mcuTypes.push_back(tx.MCU_Data_Type);
        return true;
    };
    LibraryRig rig(operations);
    rig.Start();
    EXPECT_EQ(rig.library.SendCurrentBrightLevel(16), TUNORA_DONE);
    EXPECT_EQ(rig.library.SendCurrentBrightLevel(1), TUNORA_DONE);
    EXPECT_EQ(rig.library.SendSwitchStatus(0x100), TUNORA_DONE);  // the low byte: off
    // A level becomes level * 16 - 1: 16 gives 255 and 1 gives 15. The switch value 0x100 has a
    // low byte of 0 and arrives as 0.
    EXPECT_EQ(values, (std::vector<std::int32_t>{255, 15, 0}));
    EXPECT_EQ(rig.library.SendCurrentTime(), TUNORA_DONE);
    EXPECT_EQ(rig.library.SendTimerSwitch(1), TUNORA_DONE);
    EXPECT_EQ(rig.library.SendTimerSwitch(0), TUNORA_DONE);
    EXPECT_EQ(rig.library.SendBrightness(), TUNORA_DONE);
    // In call order: the time sends 1, the timer switch 2 when enabled and 255 when disabled,
    // brightness 3.
    EXPECT_EQ(mcuTypes, (std::vector<std::uint8_t>{1, 2, 255, 3}));
}

TEST(GuardedSendTest, OnlyBrightnessLevelsOneToSixteenAreSent) {
    struct LevelCase {
        std::int32_t level;
        std::int32_t result;
        std::vector<std::int32_t> sent;  // register values that reached the operation
    };
    // The limits follow from level * 16 - 1 kept in one byte: 0 gives -1, which is 0xFF, and 17
    // gives 271, which is 271 - 256 = 15. Both would pass for valid levels, so they have to be
    // refused before the conversion.
    const LevelCase cases[] = {
        {0, TUNORA_REFUSED, {}},  // would be 0xFF: full brightness
        {1, TUNORA_DONE, {15}},   {16, TUNORA_DONE, {255}}, {17, TUNORA_REFUSED, {}},  // would wrap to 15
        {-1, TUNORA_REFUSED, {}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<std::int32_t> sent;
        ExportOperations operations;
        operations.SendBrightLevel = [&](link::TCommandCall&, cfg::TTx&, const ExportArgs& args) {
            sent.push_back(args.value);
            return true;
        };
        LibraryRig rig(operations);
        rig.Start();
        EXPECT_EQ(rig.library.SendCurrentBrightLevel(c.level), c.result);
        // An empty list shows that a refused level never reached the operation.
        EXPECT_EQ(sent, c.sent);
        // A refusal must not leave the link held or the export marked as running, or later sends
        // would be affected.
        rig.With([](LibraryState& s) {
            EXPECT_FALSE(s.link->bBusy);
            EXPECT_FALSE(s.exportBusy);
        });
    }
}

TEST(GuardedSendTest, AHeldLinkAnswersBusyAndChangesNothing) {
    int runs = 0;
    ExportOperations operations;
    // Counts the run and reports success in one expression, since the incremented count is above
    // 0.
    operations.SendScreenLock = [&](link::TCommandCall&, cfg::TTx&, const ExportArgs&) { return ++runs > 0; };
    LibraryRig rig(operations);
    rig.Start();
    // The test takes the link itself, playing another transfer that is under way.
    rig.With([&](LibraryState& s) {
        ASSERT_EQ(s.guard->AcquireLink(*s.link, 0, cfg::ptNormal, true), link::AcquireResult::Free);
    });
    EXPECT_EQ(rig.library.SendScreenLock(1), TUNORA_BUSY);
    EXPECT_EQ(runs, 0);
    rig.With([&](LibraryState& s) {
        EXPECT_FALSE(s.exportBusy);
        // An export that was turned away must not release a link it never acquired.
        EXPECT_TRUE(s.link->bBusy) << "the holder keeps the link";
        s.guard->ReleaseLink(*s.link);
    });
    // The same call succeeds once the holder lets go, so the busy answer leaves nothing behind.
    EXPECT_EQ(rig.library.SendScreenLock(1), TUNORA_DONE);
    EXPECT_EQ(runs, 1);
}

TEST(GuardedSendTest, ALinkThatCannotOpenTellsTheHostOnlyOnSerialModes) {
    int runs = 0;
    ExportOperations operations;
    operations.SendScreenLock = [&](link::TCommandCall&, cfg::TTx&, const ExportArgs&) { return ++runs > 0; };
    LibraryRig rig(operations);
    rig.Start();
    // Points the serial link at a path that does not exist, so opening fails before the operation
    // can run.
    rig.With([&](LibraryState& s) { s.link->tagSerialPort.szComPort = (rig.home() / "gone").string(); });
    EXPECT_EQ(rig.library.SendScreenLock(1), TUNORA_OPEN_FAILED);
    // Exactly one notification, with state 0, is expected for the failed open.
    EXPECT_EQ(HostRecord::Get().ConnectStates(), (std::vector<std::int32_t>{0}));

    rig.With([&](LibraryState& s) {
        EXPECT_EQ(s.link->SendResult, cfg::seOpenCommError);
        EXPECT_FALSE(s.link->bBusy);
        // Repeats the failure in network adapter mode, with an interface name that is not expected
        // to exist.
        s.link->Tx_Mode = cfg::Nic_Mode;
        s.link->tagPcap.AdapterID = "kavnone0";
    });
    // Forgets the notification of the serial attempt, so that the empty list below speaks for the
    // network attempt alone.
    HostRecord::Get().Clear();
    EXPECT_EQ(rig.library.SendScreenLock(1), TUNORA_OPEN_FAILED);
    EXPECT_TRUE(HostRecord::Get().ConnectStates().empty());
    // Covers both attempts: without an open link the operation is not run in either mode.
    EXPECT_EQ(runs, 0);
}

TEST(GuardedSendTest, SettingTheOutputOffsetSendsNothing) {
    LibraryRig rig;
    rig.Start();
    // Counted after the start, so that only requests caused by the export itself would show up.
    const auto before = rig.controller.RequestCount();
    EXPECT_EQ(rig.library.SetTxcOutputOffset(10, 20), TUNORA_DONE);
    EXPECT_EQ(rig.controller.RequestCount(), before);
}

}  // namespace
}  // namespace kav::api
