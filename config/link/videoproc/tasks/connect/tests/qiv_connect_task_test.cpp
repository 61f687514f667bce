/*
 * Runs the connect task against a chain of simulated video processors and checks the reports it
 * posts, the send result and the texts. A test first calls Rig with the number of devices and the
 * model facts, may then alter the simulated devices, and calls Run. Run drains the report window,
 * so the reading helpers (Records, Percents, LastText) work on the collected reports afterwards.
 * RequestsTo looks at the other side, the requests that reached the simulated system, and shows
 * which commands were not sent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/qiv_connect_task.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"

namespace kav::vp {
namespace {

using testing::QIVReportWindow;
using testing::QIVSerialSimRig;
using testing::SimTaskBlocksSettings;

constexpr const char* kText = "Connect the video processor";

// The catalog's model 21586: its generation, cascading and schedule.
TQIVModelFacts Model(std::uint16_t protocol, bool cascade, std::uint32_t cascadeMax, bool schedule) {
    // The first field and the type 21586 stay fixed, so a test varies just the four facts it
    // passes in.
    return TQIVModelFacts{true, 21586, protocol, cascade, cascadeMax, schedule};
}

class QIVConnectTaskTest : public ::testing::Test {
  protected:
    // Must come before Run and before a test touches rig_ or window_, which are null until then. A
    // second call replaces both, which gives the cases of a loop fresh devices and an empty report
    // list.
    void Rig(std::size_t devices, const TQIVModelFacts& model) {
        rig_ = std::make_unique<QIVSerialSimRig>(devices);
        // The ASSERT_ macros need a function that returns void, so the check sits here and not in
        // Run, which returns the task's result.
        ASSERT_TRUE(rig_->opened);
        settings_.model = model;
        rig_->status.bShowProgress = true;
        window_ = std::make_unique<QIVReportWindow>(rig_->guard);
    }

    bool Run() {
        auto call = rig_->Call(window_->handle());
        link::TWorkerRequest request;
        request.SendType = cfg::SendType_QIV_Connecting;
        request.MessageStr = kText;
        const bool ok = RunQIVConnectTask(call, testing::SimTaskBlocks(settings_), request);
        // The tests read window_->reports directly after Run, so the window is drained before the
        // result is handed back.
        window_->Drain();
        return ok;
    }

    // Record must be the exact type stored for that kind, for example tag_QIVVersion for
    // QIVReport_Device; any_cast throws std::bad_any_cast on a mismatch. The order of the reports
    // is kept.
    template <typename Record>
    std::vector<Record> Records(TQIVReportKind kind) const {
        std::vector<Record> out;
        for (const auto& r : window_->OfKind(kind))
            out.push_back(std::any_cast<Record>(r.Record->Data));
        return out;
    }

    // One entry per report, with or without a record, so back() is the percentage that came with
    // the last report.
    std::vector<std::uint32_t> Percents() const {
        std::vector<std::uint32_t> out;
        for (const auto& r : window_->reports)
            out.push_back(r.Status.nPercentValue);
        return out;
    }

    // A request counts only when both address and command match; a result of 0 therefore shows
    // that the command never reached that address.
    std::size_t RequestsTo(std::uint16_t dst, std::uint8_t command) const {
        const auto requests = rig_->system.Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const auto& r) {
            return r.dst == dst && r.command == command;
        }));
    }

    // Needs at least one report, since back() on an empty vector is undefined.
    std::string LastText() const { return window_->reports.back().Status.szMessagestr; }

    SimTaskBlocksSettings settings_;
    std::unique_ptr<QIVSerialSimRig> rig_;
    // Declared after rig_ and so destroyed before it, while the guard it was built on still
    // exists.
    std::unique_ptr<QIVReportWindow> window_;
};

// The rig has two devices and the model allows four, yet cascading is off: the flag decides, not
// the count, and device 2 gets no request 0x82.
TEST_F(QIVConnectTaskTest, ReadsTheOneDeviceOfAModelWithoutCascading) {
    Rig(2, Model(1, false, 4, true));
    rig_->system.WithDevices([](auto& devices) {
        // A value unlike its neighbours, so that the check of Para[5] below proves that index and
        // value stay together.
        devices[0].params[5] = 77;
        devices[0].schedule = {{3, std::vector<std::uint8_t>(14, 1)}};
    });
    ASSERT_TRUE(Run()) << rig_->status.szMessagestr;

    const auto versions = Records<cfg::tag_QIVVersion>(QIVReport_Device);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].Address, 1);
    EXPECT_EQ(versions[0].QIV_Type, 21586);
    EXPECT_FALSE(versions[0].Cascade_Enable);
    EXPECT_TRUE(window_->OfKind(QIVReport_CascadeDevice).empty());
    const auto params = Records<cfg::tag_QIVParameters>(QIVReport_Parameters);
    ASSERT_EQ(params.size(), 1u);
    // The size of the parameter block follows the protocol: 172 entries here with protocol 1, 192
    // in the next test with protocol 3.
    EXPECT_EQ(params[0].Paranum, 172);
    EXPECT_EQ(params[0].Para[5], (cfg::tag_QIVonePara{5, 77}));
    EXPECT_EQ(params[0].Address_No, 1);
    const auto schedules = Records<cfg::tag_QIVSchedule>(QIVReport_Schedule);
    ASSERT_EQ(schedules.size(), 1u);
    EXPECT_EQ(schedules[0].Task_Count, 1);
    EXPECT_EQ(schedules[0].QIV_Type, 21586);

    EXPECT_EQ(RequestsTo(0xF102, 0x82), 0u);  // no cascade search
    EXPECT_EQ(Percents().back(), 100u);
    EXPECT_EQ(LastText(), std::string(kText) + " successfully!");
}

// The search may not stop at the first silent address: device 3 is missing, and device 4 must
// still be found and read.
TEST_F(QIVConnectTaskTest, ACascadeWithAGapIsSearchedToTheEndAndEveryDeviceRead) {
    Rig(4, Model(3, true, 4, false));
    // Devices count from 1 and the vector from 0, so begin() + 2 is device 3; the ones left are 1,
    // 2 and 4.
    rig_->system.WithDevices([](auto& devices) { devices.erase(devices.begin() + 2); });  // device 3
    ASSERT_TRUE(Run()) << rig_->status.szMessagestr;

    std::vector<int> cascaded;
    for (const auto& v : Records<cfg::tag_QIVVersion>(QIVReport_CascadeDevice))
        cascaded.push_back(v.Address);
    // Device 1 is missing from this list because it is reported as QIVReport_Device, not as a
    // cascaded one.
    EXPECT_EQ(cascaded, (std::vector<int>{2, 4}));
    std::vector<int> read;
    for (const auto& p : Records<cfg::tag_QIVParameters>(QIVReport_Parameters)) {
        read.push_back(p.Address_No);
        EXPECT_EQ(p.Paranum, 192);
    }
    EXPECT_EQ(read, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(window_->OfKind(QIVReport_Schedule).empty());
    // With the schedule fact off there is no schedule report, and no 0x89 request goes to the
    // first device either.
    EXPECT_EQ(RequestsTo(0xF101, 0x89), 0u);
    const auto percents = Percents();
    // The gap must not upset the progress count: it may not pass 100 on the way and still has to
    // end there.
    EXPECT_LE(*std::max_element(percents.begin(), percents.end()), 100u);
    EXPECT_EQ(percents.back(), 100u);
}

// Cascading is on but limited to one device, so the second device of the rig must stay unasked
// although it would answer.
TEST_F(QIVConnectTaskTest, CascadingUpToOneDeviceProbesNoFurther) {
    Rig(2, Model(1, true, 1, false));
    ASSERT_TRUE(Run()) << rig_->status.szMessagestr;
    EXPECT_EQ(RequestsTo(0xF102, 0x82), 0u);
    EXPECT_EQ(window_->OfKind(QIVReport_Parameters).size(), 1u);
    // Up to the first parameter block the count stays at the identification's step (20 %), reported
    // after it and again after the search.
    std::vector<std::uint32_t> before;
    for (const auto& r : window_->reports) {
        // Reports with a record, such as the device report, are left out of the list; the first
        // parameter block ends the stretch under test.
        if (r.Record && r.Record->Kind == QIVReport_Parameters) break;
        if (!r.Record) before.push_back(r.Status.nPercentValue);
    }
    EXPECT_EQ(before, (std::vector<std::uint32_t>{20, 20}));
}

// Device 2 says 21587 where the model is 21586. Device 1 has been reported by then, but its
// parameters are not requested, so a mixed cascade ends with nothing read.
TEST_F(QIVConnectTaskTest, ACascadedDeviceOfAnotherModelEndsTheConnectionBeforeAnyRead) {
    Rig(2, Model(1, true, 2, false));
    rig_->system.WithDevices([](auto& devices) { devices[1].identity.type = 21587; });
    EXPECT_FALSE(Run());
    EXPECT_EQ(rig_->link.SendResult, cfg::seQIVTypeErr);
    EXPECT_EQ(window_->OfKind(QIVReport_Device).size(), 1u);
    EXPECT_TRUE(window_->OfKind(QIVReport_Parameters).empty());
    EXPECT_EQ(RequestsTo(0xF101, 0xB0), 0u);
    EXPECT_NE(LastText().find("Unable to support cascading video processors"), std::string::npos);
}

// The first two cases share seQIVTypeErr, so only the text tells a silent line from a model that
// is not in the catalog. The third finds a known model whose function value 0x80 rules out setting
// parameters.
TEST_F(QIVConnectTaskTest, FailuresBeforeReadingTellTheirCause) {
    struct Case {
        const char* name;
        std::function<void(QIVSerialSimRig&)> setup;
        cfg::TSendResult result;
        std::string text;
    };
    const Case cases[] = {
        {"silent", [](QIVSerialSimRig& r) { r.system.WithDevices([](auto& d) { d.clear(); }); },
         cfg::seQIVTypeErr,
         std::string(kText) +
             " failed! Please check whether the serial port is connected to a video processor or "
             "restart the video processor!"},
        {"unknown model",
         [](QIVSerialSimRig& r) { r.system.WithDevices([](auto& d) { d[0].identity.type = 999; }); },
         cfg::seQIVTypeErr, "Unable to identify the video processor model, please update the software!"},
        {"setup refused",
         [](QIVSerialSimRig& r) { r.system.WithDevices([](auto& d) { d[0].identity.function = 0x80; }); },
         cfg::seUnableSetup,
         "The current version of video processors cannot set parameters, please upgrade to the latest "
         "version!"},
    };
    for (const auto& c : cases) {
        // Devices, send result and reports start anew for each case, so nothing left by the case
        // before can satisfy the checks.
        Rig(1, Model(1, false, 1, false));
        c.setup(*rig_);
        EXPECT_FALSE(Run()) << c.name;
        EXPECT_EQ(rig_->link.SendResult, c.result) << c.name;
        EXPECT_EQ(LastText(), c.text) << c.name;
        EXPECT_TRUE(window_->OfKind(QIVReport_Parameters).empty()) << c.name;
    }
}

// The device answers with the right type, but protocol 4 in its model facts is refused before a
// device report is posted.
TEST_F(QIVConnectTaskTest, AnUnknownProtocolIsAnUnknownModel) {
    Rig(1, Model(4, false, 1, false));
    EXPECT_FALSE(Run());
    EXPECT_EQ(rig_->link.SendResult, cfg::seQIVTypeErr);
    EXPECT_TRUE(window_->OfKind(QIVReport_Device).empty());
}

// The schedule is still read after the parameters have failed, and its success must not cover up
// seQIVReadErr or turn the task's result into true.
TEST_F(QIVConnectTaskTest, AFailedReadIsReportedEvenWhenTheScheduleReadSucceeds) {
    Rig(1, Model(1, false, 1, true));
    // Handles just the 0xB0 requests with code 0x36 and returns an empty optional instead of data,
    // which makes the parameter read fail while the schedule read works.
    rig_->system.AddHandler(0xB0, 0x36, [](sim::SimQIVDevice&, const sim::SimQIVRequest&) {
        return std::optional<std::vector<std::uint8_t>>{};
    });
    EXPECT_FALSE(Run());
    EXPECT_EQ(window_->OfKind(QIVReport_Schedule).size(), 1u);
    EXPECT_EQ(rig_->link.SendResult, cfg::seQIVReadErr);
}

}  // namespace
}  // namespace kav::vp
