/*
 * Checks the rules of a command exchange on a simulated serial link: how often a request is
 * repeated, which replies are accepted, how sequence numbers advance, and when the exchange pauses
 * or refuses to send. Each test builds its own rig, so queued faults, counters and recorded
 * requests do not carry over. Faults are queued before the exchange, and the simulator's request
 * list afterwards shows what was really sent.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "config/link/videoproc/protocol/exchange/qiv_exchange.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"

namespace kav::vp {
namespace {

using testing::QIVSerialSimRig;

constexpr std::uint8_t kIdentify = 0x82;

// Options that expect the answer from the given device. `retries` counts the attempts after the
// first, so the default of 1 allows two requests.
TQIVExchangeOptions To(std::uint8_t device, std::uint16_t retries = 1) {
    TQIVExchangeOptions o;
    o.expectedSource = QIVDeviceAddress(device);
    o.retries = retries;
    return o;
}

// Request data for reading `count` items from `first` with the parameter command.
std::vector<std::uint8_t> ReadRange(std::uint8_t first, std::uint8_t count) {
    return {0x36, first, count, 0};
}

TEST(QIVExchangeSerialTest, AnAbsentDeviceCostsEveryAttemptAndLeavesNoAnswer) {
    QIVSerialSimRig rig;
    ASSERT_TRUE(rig.opened);
    auto call = rig.Call();
    call.AddressDevice(3);
    link::TPhy1Packet reply;
    std::uint8_t status = 0xEE;
    // One retry means two requests in all before the exchange gives up, and the same result is
    // also left in the link's SendResult.
    EXPECT_EQ(ExchangeQIVCommand(call, kIdentify, {}, reply, status, To(3, 1)), cfg::SeNoAnswer);
    EXPECT_EQ(rig.link.SendResult, cfg::SeNoAnswer);
    const auto requests = rig.system.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].seq, requests[1].seq);  // one number for all attempts
    EXPECT_EQ(requests[0].dst, 0xF103);
    EXPECT_EQ(requests[0].controllerClass, 8);
}

TEST(QIVExchangeSerialTest, RefusedStatusIsRetriedExceptForParameterAccess) {
    struct Case {
        std::uint8_t command;
        std::vector<std::uint8_t> data;
        std::size_t requests;
    };
    const Case cases[] = {
        {kIdentify, {}, 2},                          // status 1 refused: retried, then handed back
        {kQIVParameterCommand, ReadRange(0, 4), 1},  // status 1 accepted at once
    };
    for (const auto& c : cases) {
        QIVSerialSimRig rig;
        ASSERT_TRUE(rig.opened);
        // Two refusals are queued so that the retry is refused as well. With only one, the second
        // attempt of the identify command would bring status 0 and hide the rule under test.
        rig.system.QueueFault(sim::SimQIVFault::Refuse, 2);
        auto call = rig.Call();
        call.AddressDevice(1);
        link::TPhy1Packet reply;
        std::uint8_t status = 0;
        // A refused command still returns seOK, since a valid reply did arrive; the refusal is
        // reported through `status` alone.
        EXPECT_EQ(ExchangeQIVCommand(call, c.command, c.data, reply, status, To(1)), cfg::seOK);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(rig.system.RequestCount(), c.requests) << int(c.command);
    }
}

TEST(QIVExchangeSerialTest, JudgesTheReply) {
    struct Case {
        sim::SimQIVFault fault;
        bool tolerate;
        cfg::TSendResult result;
    };
    const Case cases[] = {
        {sim::SimQIVFault::None, false, cfg::seOK},
        {sim::SimQIVFault::WrongSource, false, cfg::seSrcAddrError},
        {sim::SimQIVFault::WrongCommand, false, cfg::seCommandGroupError},
        {sim::SimQIVFault::WrongSequence, false, cfg::seSequenceNumberError},
        {sim::SimQIVFault::StaleFirst, true, cfg::seOK},
    };
    for (const auto& c : cases) {
        QIVSerialSimRig rig;
        ASSERT_TRUE(rig.opened);
        rig.system.QueueFault(c.fault, 1);
        auto call = rig.Call();
        call.AddressDevice(1);
        link::TPhy1Packet reply;
        std::uint8_t status = 0xEE;
        // No retries: the fault is queued once, so a second attempt would get a good reply and
        // cover up the verdict on the first.
        auto options = To(1, 0);
        options.toleratePreviousReply = c.tolerate;
        EXPECT_EQ(ExchangeQIVCommand(call, kIdentify, {}, reply, status, options), c.result)
            << static_cast<int>(c.fault);
        if (c.result == cfg::seOK) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(reply.DataLen(), 13);
        }
    }
}

TEST(QIVExchangeSerialTest, AnInterruptedExchangeSendsNothing) {
    QIVSerialSimRig rig;
    ASSERT_TRUE(rig.opened);
    // The interrupt is requested before the exchange starts, so the first call must end with
    // seSendError without any request reaching the simulator.
    rig.guard.LinkInterruptRequested = true;
    auto call = rig.Call();
    call.AddressDevice(1);
    link::TPhy1Packet reply;
    std::uint8_t status = 0;
    EXPECT_EQ(ExchangeQIVCommand(call, kIdentify, {}, reply, status, To(1)), cfg::seSendError);
    EXPECT_EQ(rig.link.SendResult, cfg::seSendError);
    auto options = To(1);
    // The test does not clear the interrupt request, yet an exchange that is not abortable goes
    // through. The single request counted below is this one.
    options.abortable = false;
    EXPECT_EQ(ExchangeQIVCommand(call, kIdentify, {}, reply, status, options), cfg::seOK);
    EXPECT_EQ(rig.system.RequestCount(), 1u);
}

TEST(QIVExchangeSerialTest, SequenceNumbersRunOnAndPauseFollowsOnlySuccess) {
    QIVSerialSimRig rig;
    ASSERT_TRUE(rig.opened);
    rig.state.QIVSendUnitLen = 64;
    auto call = rig.Call();
    call.AddressDevice(1);
    link::TPhy1Packet reply;
    std::uint8_t status = 0;
    auto options = To(1);
    // 600000 ms is ten minutes, far more than the exchange's other waits, so the slept time shows
    // clearly whether the pause took place.
    options.pauseAfterMs = 600000;
    const auto before = rig.clock.slept();
    ASSERT_EQ(ExchangeQIVCommand(call, kIdentify, {}, reply, status, options), cfg::seOK);
    EXPECT_GE(rig.clock.slept() - before, std::chrono::minutes(10));
    EXPECT_EQ(rig.link.tagQIVPort.nSendUnit, 64u);

    call.AddressDevice(4);  // no device: no pause
    const auto failedFrom = rig.clock.slept();
    ASSERT_EQ(ExchangeQIVCommand(call, kIdentify, {}, reply, status, options), cfg::SeNoAnswer);
    EXPECT_LT(rig.clock.slept() - failedFrom, std::chrono::minutes(10));

    const auto requests = rig.system.Requests();
    // One request for the successful exchange and two for the absent device, which was tried
    // twice.
    ASSERT_EQ(requests.size(), 3u);
    // The next exchange takes the next number; its retry does not use up another.
    EXPECT_EQ(requests[1].seq, requests[0].seq + 1);
}

TEST(QIVExchangeSerialTest, SequenceCounterSkipsTheFramingBytesAndWraps) {
    QIVSerialSimRig rig;
    std::vector<int> seen;
    // One full round is 125 numbers: 1 to 89, then 92 to 127, with 90 and 91 left out. 130 draws
    // therefore go past the wrap, and index 125 is 1 again.
    for (int i = 0; i < 130; ++i)
        seen.push_back(rig.guard.NextQIVSeqNum());
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[88], 89);
    EXPECT_EQ(seen[89], 92);
    EXPECT_EQ(seen[124], 127);
    EXPECT_EQ(seen[125], 1);
}

TEST(QIVExchangeSerialTest, SearchOnASerialLinkSendsNothing) {
    QIVSerialSimRig rig;
    ASSERT_TRUE(rig.opened);
    auto call = rig.Call();
    link::tag_Net_SearchInfo found;
    EXPECT_FALSE(SearchQIVDevice(call, kQIVAddressBase, "Search", 0, found));
    // The search fails before anything is sent, and the link records it as a send error.
    EXPECT_EQ(rig.link.SendResult, cfg::seSendError);
    EXPECT_EQ(rig.system.RequestCount(), 0u);
}

}  // namespace
}  // namespace kav::vp
