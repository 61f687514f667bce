/*
 * Checks the dispatch table and the result rules as plain functions, without a worker or a link.
 * One test feeds rule, Boolean and left result into ApplyResultRule; the others look kinds up by
 * number and compare the entries and the set queries with values written out by hand. Because the
 * numbers are literal, a kind that moves to another number is noticed here even if the table moves
 * with it.
 */
#include "config/link/worker/dispatch_table.h"

#include <gtest/gtest.h>

namespace kav::link {
namespace {

// The same left result is tried under several rules to show where they part: after a failure the
// overflow stays under R1 and R2 but becomes seSendError under R3, and seBusy becomes seSendError
// under R1 and R4 but stays under R5.
TEST(ApplyResultRuleTest, EachRuleMapsTheOperationOutcome) {
    const struct {
        ResultRule rule;
        bool ok;
        cfg::TSendResult left, expected;
    } cases[] = {
        {ResultRule::R1, true, cfg::seBusy, cfg::seOK},
        {ResultRule::R1, false, cfg::seReSendCount_overflow, cfg::seReSendCount_overflow},
        // The cause of a failed exchange is kept; anything else left on the link is a send error.
        {ResultRule::R1, false, cfg::SeNoAnswer, cfg::SeNoAnswer},
        {ResultRule::R1, false, cfg::seBusy, cfg::seSendError},
        {ResultRule::R2, false, cfg::seAnswerError, cfg::seAnswerError},
        {ResultRule::R3, false, cfg::seSequenceNumberError, cfg::seSequenceNumberError},
        {ResultRule::R3, false, cfg::seNoRxc, cfg::seSendError},
        {ResultRule::R1, true, cfg::SeRxcVersionHighRefreshUnCompatbile, cfg::seOK},
        {ResultRule::R2, true, cfg::SeRxcVersionHighRefreshUnCompatbile,
         cfg::SeRxcVersionHighRefreshUnCompatbile},
        {ResultRule::R2, true, cfg::seBusy, cfg::seOK},
        {ResultRule::R2, false, cfg::seReSendCount_overflow, cfg::seReSendCount_overflow},
        {ResultRule::R2, false, cfg::SeRxcVersionHighRefreshUnCompatbile, cfg::seSendError},
        {ResultRule::R3, false, cfg::seReSendCount_overflow, cfg::seSendError},
        {ResultRule::R3, true, cfg::seNoRxc, cfg::seOK},
        {ResultRule::R4, false, cfg::seBusy, cfg::seSendError},
        {ResultRule::R4, false, cfg::seNoSupport, cfg::seNoSupport},
        {ResultRule::R5, false, cfg::seBusy, cfg::seBusy},
        {ResultRule::R5, false, cfg::seUnableSetup, cfg::seUnableSetup},
        {ResultRule::R5, true, cfg::seUnableSetup, cfg::seOK},
    };
    for (const auto& c : cases) {
        // A failure prints the rule as its position in the enum, so R1 appears as 0 and R5 as 4.
        EXPECT_EQ(ApplyResultRule(c.rule, c.ok, c.left), c.expected)
            << static_cast<int>(c.rule) << " " << c.ok << " " << int(c.left);
    }
}

TEST(DispatchTableTest, EntriesOfTheKinds) {
    const struct {
        // An int instead of the enum, so that a number without a kind, such as 46, can be listed
        // too.
        int kind;
        bool known;
        ProgressFlag progress;
        ResultRule rule;
        PacketTarget target;
        bool hasOperation;
    } cases[] = {
        {0, true, ProgressFlag::Off, ResultRule::R1, PacketTarget::Unchanged, true},
        {9, true, ProgressFlag::Off, ResultRule::R1, PacketTarget::SendDevice, true},
        {13, true, ProgressFlag::On, ResultRule::R2, PacketTarget::Unchanged, true},
        {21, true, ProgressFlag::Unchanged, ResultRule::R3, PacketTarget::Unchanged, false},
        {25, true, ProgressFlag::On, ResultRule::R4, PacketTarget::Unchanged, true},
        {28, true, ProgressFlag::Unchanged, ResultRule::Own, PacketTarget::SmartScanCard, true},
        {38, true, ProgressFlag::On, ResultRule::R3, PacketTarget::Unchanged, true},
        {54, true, ProgressFlag::Off, ResultRule::R3, PacketTarget::SendDeviceDestination, true},
        {58, true, ProgressFlag::Unchanged, ResultRule::R5, PacketTarget::Unchanged, false},
        {65, true, ProgressFlag::Off, ResultRule::R5, PacketTarget::VideoProcessor, true},
        {46, false, ProgressFlag::Unchanged, ResultRule::R3, PacketTarget::Unchanged, false},
    };
    for (const auto& c : cases) {
        const auto entry = FindDispatchEntry(static_cast<cfg::TSendType>(c.kind));
        ASSERT_EQ(entry.has_value(), c.known) << c.kind;
        // For an unknown kind there is nothing more to compare; the other columns of the row for
        // 46 are only fillers.
        if (!entry) continue;
        EXPECT_EQ(entry->progress, c.progress) << c.kind;
        EXPECT_EQ(entry->rule, c.rule) << c.kind;
        EXPECT_EQ(entry->target, c.target) << c.kind;
        EXPECT_EQ(entry->hasOperation, c.hasOperation) << c.kind;
    }
    // Goes through the numbers up to 78, the last video processor kind, so that the lookup and
    // IsSendType agree on the gaps as well as on the kinds.
    for (int kind = 0; kind <= 78; ++kind) {
        EXPECT_EQ(FindDispatchEntry(static_cast<cfg::TSendType>(kind)).has_value(), cfg::IsSendType(kind))
            << kind;
    }
}

// The chosen kinds show where the sets differ: 19 runs nothing but holds and reads, 27 is released
// without holding, its neighbour 28 is a smart scan in no set, and 38 holds without reading. 55
// and 78 are the two ends of the video processor range.
TEST(DispatchTableTest, RequestSets) {
    const struct {
        int kind;
        bool hold, route, reading, smart, qiv;
    } cases[] = {
        {0, true, true, true, false, false},    {1, false, false, false, false, false},
        {19, true, true, true, false, false},   {27, false, true, false, true, false},
        {28, false, false, false, true, false}, {38, true, true, false, false, false},
        {41, true, true, true, false, false},   {49, true, true, false, false, false},
        {55, false, false, false, false, true}, {78, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        const auto kind = static_cast<cfg::TSendType>(c.kind);
        EXPECT_EQ(InHoldSet(kind), c.hold) << c.kind;
        EXPECT_EQ(InRouteReleaseSet(kind), c.route) << c.kind;
        EXPECT_EQ(InReadingSet(kind), c.reading) << c.kind;
        EXPECT_EQ(IsSmartScanKind(kind), c.smart) << c.kind;
        EXPECT_EQ(IsVideoProcessorKind(kind), c.qiv) << c.kind;
    }
}

}  // namespace
}  // namespace kav::link
