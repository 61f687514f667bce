/*
 * Exercises the guard against a simulated serial controller: the retries around one exchange, the
 * numbering of frames, opening and closing, and the rules by which callers take the link from one
 * another. The exchange tests send a register write, often with a fault queued in the simulator,
 * and compare the result, the status byte, the requests received and the time slept. The tests for
 * acquiring the link open no port; they work on the busy state, the priority and the interrupt
 * request that holder and caller share. Waits of seconds are checked by the clock's own sum.
 */
#include "config/link/guard/link_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "config/model/common/numbers.h"
#include "platform/win/clock.h"
#include "platform/win/prompt.h"
#include "sim/controller/testing/serial_sim_rig.h"

namespace kav::link {
namespace {

using sim::SimFault;
using sim::testing::SerialSimRig;
using namespace std::chrono_literals;

// A control write to the sending device, as the primitives send it.
cfg::TSendResult WriteRegister(SerialSimRig& rig, uint16_t attempts, uint8_t& status,
                               bool interruptible = true, bool staleRetry = false,
                               uint16_t dst = kSendDeviceAddress, uint8_t cls = 0) {
    // Packet and reply are new for each call, so nothing carries over between writes but what the
    // guard and the link keep.
    TPhy1Packet packet;
    packet.SetSrc_addr(kPcAddress);
    packet.SetDst_addr(dst);
    packet.SetController_Class(cls);
    TPhy1Packet reply;
    const std::vector<uint8_t> data = {1, 0x0F, 0, 0x05};
    return rig.guard.SendWithRetry(
        rig.link, packet, dst, 0xA0, data, reply, status,
        {.interruptible = interruptible, .staleRetry = staleRetry, .attempts = attempts});
}

// The rig is a member, so each test starts with a rig of its own, opened before the body and
// closed after it.
class GuardExchangeTest : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, while TearDown still runs.
    void SetUp() override { ASSERT_TRUE(rig_.guard.OpenLink(rig_.link)); }
    void TearDown() override { rig_.guard.CloseLink(rig_.link, true); }
    SerialSimRig rig_;
};

struct FaultCase {
    const char* name;
    SimFault fault;
    cfg::TSendResult expected;
    uint8_t expectedStatus;
};

// One attempt per fault, so its result comes out instead of a retry. A missing, empty or damaged
// reply leaves the caller's status at 0xEE. A reply that arrives whole but fails a check on its
// header still has its status stored, so a status of 0 proves nothing until the result has been
// tested.
TEST_F(GuardExchangeTest, EachReplyFaultGivesItsResult) {
    const FaultCase cases[] = {
        {"good reply", SimFault::None, cfg::seOK, 0},
        {"no reply", SimFault::Drop, cfg::SeNoAnswer, 0xEE},
        {"reply without data", SimFault::NoData, cfg::SeNoAnswer, 0xEE},
        {"damaged reply", SimFault::Corrupt, cfg::seAnswerError, 0xEE},
        {"sequence number", SimFault::WrongSequence, cfg::seSequenceNumberError, 0},
        {"source address", SimFault::WrongSource, cfg::seSrcAddrError, 0},
        {"version", SimFault::WrongVersion, cfg::seVersionError, 0},
        {"command", SimFault::WrongCommand, cfg::seCommandGroupError, 0},
        // Answered correctly but refused: the exchange itself is good, the caller tests the status.
        {"refused", SimFault::Refuse, cfg::seOK, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig_.controller.QueueFault(c.fault);
        uint8_t status = 0xEE;
        // A marker: a success must leave it in place.
        rig_.link.SendResult = cfg::seBusy;
        EXPECT_EQ(WriteRegister(rig_, 1, status), c.expected);
        EXPECT_EQ(status, c.expectedStatus);
        // A failure's cause stays on the link for the request's result.
        EXPECT_EQ(rig_.link.SendResult, c.expected == cfg::seOK ? cfg::seBusy : c.expected);
    }
    EXPECT_EQ(rig_.guard.ResendCount, 0u);  // a single attempt is never counted
}

TEST_F(GuardExchangeTest, ThreeAttemptsEachWaitingTheReadTimeOutOneSecondApart) {
    rig_.controller.SetStandingFault(SimFault::Drop);
    uint8_t status = 0;
    const auto before = rig_.clock.slept();
    EXPECT_EQ(WriteRegister(rig_, 3, status), cfg::SeNoAnswer);
    // 3 reply waits of 800 ms and 2 intervals of 1 s, nothing else.
    EXPECT_EQ(rig_.clock.slept() - before, std::chrono::milliseconds(3 * 800 + 2 * 1000));
    // Dropped requests give no answer, so wait until the simulator has counted the third before
    // reading its list.
    rig_.controller.WaitForRequests(3);
    const auto requests = rig_.controller.Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests)
        EXPECT_EQ(request.seq, requests[0].seq) << "one sequence number";
    // Only repeats are counted: three attempts are two resends.
    EXPECT_EQ(rig_.guard.ResendCount, 2u);
}

// While attempts are left, a refusal is repeated like a failure, unlike the single attempt above,
// which returns seOK with status 1. Refused, damaged and good make three requests and two resends,
// and the success does not set the counter back.
TEST_F(GuardExchangeTest, RetriesUntilAcknowledged) {
    rig_.controller.QueueFault(SimFault::Refuse);
    rig_.controller.QueueFault(SimFault::Corrupt);
    uint8_t status = 0xEE;
    EXPECT_EQ(WriteRegister(rig_, 3, status), cfg::seOK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rig_.controller.RequestCount(), 3u);
    EXPECT_EQ(rig_.guard.ResendCount, 2u);
}

// The resend counter runs on from frame to frame. Sixteen frames of three attempts send 48
// requests and use 32 resends. The seventeenth sends its first attempt, may not repeat it and ends
// with the overflow result, which makes 49 requests.
TEST_F(GuardExchangeTest, ResendCapEndsTheSeventeenthFailingFrameWithOverflow) {
    rig_.controller.SetStandingFault(SimFault::Drop);
    rig_.link.nReadWaitTimeOut = 100;  // nothing answers: short waits keep the test fast
    // Port 1 goes with the address 0x1002 used below: less the port's block of 0x1000 it is card
    // 2, the number the fault target must hold.
    SetLinkTarget(0, 1, rig_.link);
    for (int frame = 1; frame <= 16; ++frame) {
        uint8_t status = 0;
        ASSERT_EQ(WriteRegister(rig_, 3, status, true, false, 0x1002, 1), cfg::SeNoAnswer)
            << "frame " << frame;
    }
    EXPECT_EQ(rig_.guard.ResendCount, 32u);
    rig_.controller.WaitForRequests(48);
    EXPECT_EQ(rig_.controller.RequestCount(), 48u);
    uint8_t status = 0;
    EXPECT_EQ(WriteRegister(rig_, 3, status, true, false, 0x1002, 1), cfg::seReSendCount_overflow);
    EXPECT_EQ(rig_.link.SendResult, cfg::seReSendCount_overflow);
    // The 200 ms give a wrong extra attempt time to arrive before the count is read.
    rig_.controller.WaitForRequests(50, std::chrono::milliseconds(200));  // no 50th may come
    EXPECT_EQ(rig_.controller.RequestCount(), 49u) << "the 17th frame ends after its first failure";
    const FaultTarget target = rig_.guard.faultTarget();
    EXPECT_EQ(target.Controller_Class, 1);
    EXPECT_EQ(target.PortOrd, 1u);
    EXPECT_EQ(target.CardNumber, 2);
}

// Both writes allow one attempt, so the first succeeds by passing over the old reply. Without
// staleRetry the same reply ends the exchange.
TEST_F(GuardExchangeTest, StaleReplySkippedOnlyWithStaleRetry) {
    uint8_t status = 0xEE;
    rig_.controller.QueueFault(SimFault::StaleFirst);
    EXPECT_EQ(WriteRegister(rig_, 1, status, true, true), cfg::seOK);
    rig_.controller.QueueFault(SimFault::StaleFirst);
    EXPECT_EQ(WriteRegister(rig_, 1, status, true, false), cfg::seSequenceNumberError);
}

// The flag is tested before anything is sent, as the count of 0 shows. An exchange does not clear
// it: it is still up when the second write, marked not interruptible, goes through.
TEST_F(GuardExchangeTest, InterruptionEndsOnlyInterruptibleExchanges) {
    rig_.guard.LinkInterruptRequested = true;
    uint8_t status = 0xEE;
    EXPECT_EQ(WriteRegister(rig_, 3, status, true), cfg::seSendError);
    EXPECT_EQ(rig_.link.SendResult, cfg::seSendError);
    EXPECT_EQ(rig_.controller.RequestCount(), 0u);
    EXPECT_EQ(WriteRegister(rig_, 3, status, false), cfg::seOK);
    EXPECT_EQ(rig_.controller.RequestCount(), 1u);
}

// The numbers are random, so 200 writes are a sample, and a forbidden value may take more than one
// run to show.
TEST_F(GuardExchangeTest, RandomSequenceNumbersAvoidTheFramingBytes) {
    for (int i = 0; i < 200; ++i) {
        uint8_t status = 0;
        ASSERT_EQ(WriteRegister(rig_, 1, status), cfg::seOK);
    }
    for (const auto& request : rig_.controller.Requests()) {
        EXPECT_FALSE(cfg::IsEscapeByte(request.seq)) << int(request.seq);
        EXPECT_NE(request.seq, 0xFF);
    }
}

// The values 1 to 127 without 0x5A and 0x5B are 125 numbers, so writes 126 to 128 start over with
// 1, 2 and 3. Zero is left out at the wrap.
TEST(GuardConsoleTest, ConsoleSequenceNumbersCountFromOneSkippingFramingBytes) {
    SerialSimRig rig;
    rig.link.QIV_Comm_Mode = cfg::Serial_connect;
    // Both settings name the same simulated port, so the controller also hears what is sent
    // through tagQIVPort.
    rig.link.tagQIVPort.szComPort = rig.link.tagSerialPort.szComPort;
    rig.guard.QIVConsoleActive = true;
    ASSERT_TRUE(rig.guard.OpenLink(rig.link));
    ASSERT_TRUE(rig.link.tagQIVPort.ComPort.valid()) << "the console opens the video processor's port";
    for (int i = 0; i < 128; ++i) {
        uint8_t status = 0;
        ASSERT_EQ(WriteRegister(rig, 1, status), cfg::seOK);
    }
    std::vector<int> expected;
    for (int n = 1; n <= 127; ++n) {
        if (n != 0x5A && n != 0x5B) expected.push_back(n);
    }
    expected.push_back(1);
    expected.push_back(2);
    expected.push_back(3);
    std::vector<int> seen;
    for (const auto& request : rig.controller.Requests())
        seen.push_back(request.seq);
    EXPECT_EQ(seen, expected);
    rig.guard.CloseLink(rig.link, true);
}

// An exchange does not open the port itself; on a closed link it returns an error and sends
// nothing.
TEST(GuardTransportTest, UnopenedPortGivesNoPortResult) {
    SerialSimRig rig;
    uint8_t status = 0;
    EXPECT_EQ(WriteRegister(rig, 1, status), cfg::seNoneSerialProt);
    EXPECT_EQ(rig.controller.RequestCount(), 0u);
}

// A false return from OpenLink does not mean that the link is closed: a second open is refused
// while bOpen stays true. After a close, a port name that is not listed is refused and bOpen stays
// false.
TEST(GuardOpenTest, OpenOnlyOnceAndOnlyListedPorts) {
    SerialSimRig rig;
    EXPECT_TRUE(rig.guard.OpenLink(rig.link));
    EXPECT_FALSE(rig.guard.OpenLink(rig.link));
    EXPECT_TRUE(rig.link.bOpen) << "a second open leaves the link open";
    rig.guard.CloseLink(rig.link, false);
    EXPECT_FALSE(rig.link.bOpen);
    rig.link.tagSerialPort.szComPort = "/dev/ttyNOPE";
    EXPECT_FALSE(rig.guard.OpenLink(rig.link));
    EXPECT_FALSE(rig.link.bOpen);
}

// Acquiring the link with a holder that never lets go.
struct AcquireCase {
    const char* name;
    bool busy;
    cfg::TPriorityType running;
    cfg::TPriorityType asked;
    // Whether a link found free is taken at once, with `asked` as its priority.
    bool assign;
    bool window;
    AcquireResult expected;
    bool boxShown;
    cfg::TPriorityType priorityAfter;
};

// The box appears only when a caller of normal priority meets a normal holder and has a window; a
// caller of low priority is turned away silently. A low holder that does not give way leaves the
// caller with Busy and no box, even with a window. In the busy rows the link keeps its holder's
// priority.
TEST(AcquireLinkTest, PriorityRules) {
    const AcquireCase cases[] = {
        {"free, assigned", false, cfg::ptNone, cfg::ptNormal, true, false, AcquireResult::Free, false,
         cfg::ptNormal},
        {"free, asked only", false, cfg::ptNone, cfg::ptNormal, false, true, AcquireResult::Free, false,
         cfg::ptNone},
        {"normal holder, window", true, cfg::ptNormal, cfg::ptNormal, false, true, AcquireResult::Busy, true,
         cfg::ptNormal},
        {"normal holder, no window", true, cfg::ptNormal, cfg::ptNormal, false, false, AcquireResult::Busy,
         false, cfg::ptNormal},
        {"low asks normal holder", true, cfg::ptNormal, cfg::ptLow, false, true, AcquireResult::Busy, false,
         cfg::ptNormal},
        {"low asks low holder", true, cfg::ptLow, cfg::ptLow, true, true, AcquireResult::Busy, false,
         cfg::ptLow},
        {"low holder never gives way", true, cfg::ptLow, cfg::ptNormal, true, true, AcquireResult::Busy,
         false, cfg::ptLow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::ManualClock clock;
        win::ScriptedPrompter prompter;
        TLinkGuard guard(clock, &prompter);
        TCommunication link;
        if (c.busy) {
            ASSERT_TRUE(guard.HoldLink(link, c.running));
        }
        // The handle only has to be non-zero; the scripted prompter records the question.
        const win::WindowHandle wnd = c.window ? 0x1234 : 0;
        EXPECT_EQ(guard.AcquireLink(link, wnd, c.asked, c.assign), c.expected);
        EXPECT_EQ(prompter.asked().size(), c.boxShown ? 1u : 0u);
        if (c.boxShown) {
            EXPECT_EQ(prompter.asked()[0].text, "Is communication, please try again later!");
            EXPECT_EQ(prompter.asked()[0].caption, "Prompt");
        }
        EXPECT_EQ(link.Priority.load(), c.priorityAfter);
        // A flag left up after a failed wait would end the next interruptible exchange with
        // seSendError.
        EXPECT_FALSE(guard.LinkInterruptRequested);
        EXPECT_FALSE(guard.LinkAcquireBusy);
    }
}

// The holder watches the interrupt flag and releases the link when asked. The caller then gets it
// as free, after a pause of at least kLinkAfterReleaseMs.
TEST(AcquireLinkTest, LowHolderThatGivesWayIsInterrupted) {
    sim::ScaledClock clock;
    TLinkGuard guard(clock);
    TCommunication link;
    ASSERT_TRUE(guard.HoldLink(link, cfg::ptLow));
    // Declared after the guard and the link, so it is stopped and joined before they are
    // destroyed. The stop token ends the loop even if the flag is never raised.
    std::jthread holder([&](std::stop_token stop) {
        while (!stop.stop_requested() && !guard.LinkInterruptRequested)
            std::this_thread::yield();
        guard.ReleaseLink(link);
    });
    EXPECT_EQ(guard.IsLinkBusy(link, 0), AcquireResult::Free);
    EXPECT_FALSE(guard.LinkInterruptRequested);
    EXPECT_FALSE(link.bBusy);
    EXPECT_EQ(link.Priority.load(), cfg::ptNone) << "asking does not assign";
    EXPECT_GE(clock.slept(), std::chrono::milliseconds(kLinkAfterReleaseMs));
}

// Eight threads try 3000 times each and alternate between HoldLink and AcquireLink with
// assignment, so the two ways in compete with each other as well as with themselves. `most` keeps
// the highest number of holders seen at once.
TEST(AcquireLinkTest, TwoCallersNeverHoldTheLinkAtOnce) {
    win::ManualClock clock;
    TLinkGuard guard(clock);
    TCommunication link;
    std::atomic<int> holders = 0;
    std::atomic<int> most = 0;
    std::atomic<int> granted = 0;
    {
        // The end of this scope joins the callers, so the counters are final when they are
        // compared.
        std::vector<std::jthread> callers;
        for (int t = 0; t < 8; ++t) {
            callers.emplace_back([&] {
                for (int i = 0; i < 3000; ++i) {
                    const bool viaHold = (i % 2) == 0;
                    const bool got =
                        viaHold ? guard.HoldLink(link, cfg::ptNormal)
                                : guard.AcquireLink(link, 0, cfg::ptNormal, true) == AcquireResult::Free;
                    if (!got) continue;
                    const int now = ++holders;
                    int seen = most;
                    // A failed exchange reloads `seen`, so the loop ends once `most` is at least
                    // `now`.
                    while (now > seen && !most.compare_exchange_weak(seen, now)) {
                    }
                    ++granted;
                    // Counted out before the release. The other way round, the next holder could
                    // count itself while this one was still included, and a correct handover would
                    // show as 2.
                    --holders;
                    guard.ReleaseLink(link);
                }
            });
        }
    }
    EXPECT_EQ(most, 1);
    // Rules out a pass in which no caller ever got the link.
    EXPECT_GT(granted, 0);
}

// An equal or higher holder means an immediate refusal. A lower one is asked to give way and
// waited for, at least kLinkReleaseWaitMs, and the request is withdrawn if it does not.
TEST(HoldLinkTest, EqualOrHigherHolderRefusesAndLowerIsWaitedFor) {
    win::ManualClock clock;
    TLinkGuard guard(clock);
    TCommunication link;
    ASSERT_TRUE(guard.HoldLink(link, cfg::ptNormal));
    EXPECT_FALSE(guard.HoldLink(link, cfg::ptNormal));
    EXPECT_FALSE(guard.HoldLink(link, cfg::ptLow));
    EXPECT_EQ(clock.slept(), std::chrono::nanoseconds(0)) << "no wait for an equal or higher holder";
    guard.ReleaseLink(link);
    ASSERT_TRUE(guard.HoldLink(link, cfg::ptLow));
    EXPECT_FALSE(guard.HoldLink(link, cfg::ptNormal)) << "the low holder here never gives way";
    EXPECT_GE(clock.slept(), std::chrono::milliseconds(kLinkReleaseWaitMs));
    EXPECT_FALSE(guard.LinkInterruptRequested);
}

}  // namespace
}  // namespace kav::link
