/*
 * Checks how status reports reach a window. A report is stored in a mailbox and the window gets a
 * message whose second parameter is the report's id, with which the receiver can look at the
 * report or take it out. The guard's progress reports go the same way. Delivery needs the event
 * loop, so the tests pump it before they look at what arrived. The last test covers the rule for
 * adding a report's text to a list of messages.
 */
#include "config/link/guard/status_mailbox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/link/guard/link_guard.h"
#include "config/link/guard/link_messages.h"
#include "platform/win/clock.h"
#include "testing/pump_until.h"

namespace kav::link {
namespace {

using kav::testing::PumpUntil;

TEST(StatusMailboxTest, WindowTakesEachReportOnce) {
    StatusMailbox mailbox;
    win::MessageWindow window;
    std::vector<std::pair<win::WParam, win::LParam>> got;
    window.Bind(WM_SEND_STATUS, [&](win::WParam w, win::LParam l) {
        got.emplace_back(w, l);
        return 0;
    });
    TStatusReport first;
    first.Status.szMessagestr = "one";
    TStatusReport second;
    second.Status.szMessagestr = "two";
    second.Record = TReportRecord{kReportReadingFinished, {}};
    ASSERT_TRUE(mailbox.Post(window.handle(), WM_SEND_STATUS, first));
    ASSERT_TRUE(mailbox.Post(window.handle(), WM_SEND_STATUS, second));
    PumpUntil([&] { return got.size() == 2; });
    ASSERT_EQ(got.size(), 2u);
    // Without a Record the first parameter is 0, with one it is the record's code, so a handler
    // can tell the two apart before taking the report.
    EXPECT_EQ(got[0].first, 0u);
    EXPECT_EQ(got[1].first, kReportReadingFinished);
    auto a = mailbox.Take(got[0].second);
    auto b = mailbox.Take(got[1].second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Status.szMessagestr, "one");
    EXPECT_EQ(b->Status.szMessagestr, "two");
    EXPECT_FALSE(mailbox.Take(got[0].second)) << "taken once";
    EXPECT_EQ(mailbox.Pending(), 0u);
}

TEST(StatusMailboxTest, PeekLeavesTheReportForTheTaker) {
    StatusMailbox mailbox;
    win::MessageWindow window;
    // 0 means that no message has come yet; the wait below relies on ids being non-zero.
    win::LParam id = 0;
    window.Bind(WM_SEND_STATUS, [&](win::WParam, win::LParam l) {
        id = l;
        return 0;
    });
    TStatusReport report;
    report.Status.szMessagestr = "peeked";
    ASSERT_TRUE(mailbox.Post(window.handle(), WM_SEND_STATUS, report));
    ASSERT_TRUE(PumpUntil([&] { return id != 0; }));
    const auto seen = mailbox.Peek(id);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Status.szMessagestr, "peeked");
    const auto taken = mailbox.Take(id);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Status.szMessagestr, "peeked");
    EXPECT_FALSE(mailbox.Peek(id)) << "gone once taken";
}

// A null window is refused at once. A report whose window has gone stays stored until the next
// Post clears it out, so the count after that Post is 1 and not 2.
TEST(StatusMailboxTest, ReportsForGoneWindowsAreDropped) {
    StatusMailbox mailbox;
    EXPECT_FALSE(mailbox.Post(0, WM_SEND_STATUS, {}));
    // Held by pointer so that the window can be destroyed with its message still undelivered.
    auto gone = std::make_unique<win::MessageWindow>();
    ASSERT_TRUE(mailbox.Post(gone->handle(), WM_SEND_STATUS, {}));
    EXPECT_EQ(mailbox.Pending(), 1u);
    gone.reset();
    win::MessageWindow live;
    ASSERT_TRUE(mailbox.Post(live.handle(), WM_SEND_STATUS, {}));
    EXPECT_EQ(mailbox.Pending(), 1u) << "the gone window's report was dropped";
}

TEST(ReportProgressTest, PercentRoundedHalfUpAndOnlyWhenShown) {
    win::ManualClock clock;
    TLinkGuard guard(clock);
    win::MessageWindow window;
    std::vector<win::LParam> ids;
    window.Bind(WM_SEND_STATUS, [&](win::WParam, win::LParam l) {
        ids.push_back(l);
        return 0;
    });
    cfg::tag_SendStatus status;
    // Not shown, so it must post nothing. A message from it would arrive first, and the first
    // percentage would be 50 instead of 13.
    guard.ReportProgress(false, 1, 2, window.handle(), status);
    // 12.5 goes up to 13, 33.3 down to 33, 66.7 up to 67 and 39.4 down to 39.
    const struct {
        uint32_t done, total, percent;
    } cases[] = {{1, 8, 13}, {1, 3, 33}, {2, 3, 67}, {512, 1300, 39}, {1300, 1300, 100}};
    for (const auto& c : cases)
        guard.ReportProgress(true, c.done, c.total, window.handle(), status);
    PumpUntil([&] { return ids.size() == std::size(cases); });
    ASSERT_EQ(ids.size(), std::size(cases));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto report = guard.TakeReport(ids[i]);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->Status.nPercentValue, cases[i].percent) << i;
    }
}

// A list of a request's messages takes a shown message once: the reports that end the request repeat
// the status as it was left and add nothing the list already holds.
TEST(ReportLineTest, EndingReportsDoNotRepeatListedMessages) {
    const std::vector<std::string> lines = {"Search 1 send cards!", "Check ( Send card 1 ) successfully!",
                                            "Controller type: QY-TKN"};
    // A report without a result is a step in progress and is listed even if its text is already
    // there. One with a result ends the request and adds its text only if the list lacks it. A
    // text not marked as shown gives no line in either case.
    const struct {
        bool shown;
        std::optional<cfg::TSendResult> result;
        const char* text;
        std::optional<std::string> line;
    } cases[] = {
        {false, std::nullopt, "Not shown", std::nullopt},
        {true, std::nullopt, "Send card 2:", "Send card 2:"},
        {true, std::nullopt, "Search 1 send cards!", "Search 1 send cards!"},  // a step may repeat itself
        {true, cfg::seOK, "Check ( Send card 1 ) successfully!", std::nullopt},
        {true, cfg::seSendError, "Send error!", "Send error!"},
        {false, cfg::seOK, "Send error!", std::nullopt},
    };
    for (const auto& c : cases) {
        TStatusReport report;
        report.Status.bShowString = c.shown;
        report.Status.szMessagestr = c.text;
        report.Result = c.result;
        EXPECT_EQ(ReportLine(report, lines), c.line) << c.text;
    }
}

}  // namespace
}  // namespace kav::link
