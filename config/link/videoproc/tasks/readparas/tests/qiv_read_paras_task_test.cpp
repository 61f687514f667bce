/*
 * Runs the parameter reading task against simulated devices on a serial rig and checks the data
 * reports that reached the window, the command bytes the devices saw and the link's result code.
 * Rig() builds the simulator and the window for one profile, the test may then change device
 * memory or override an answer, and Run() sends one request and drains the window. Rig() has to
 * come before Run(), which uses the objects it creates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/readparas/qiv_read_paras_task.h"

namespace kav::vp {
namespace {

using testing::QIVReportWindow;
using testing::QIVSerialSimRig;

constexpr std::uint16_t kType = 21586;

class QIVReadParasTaskTest : public ::testing::Test {
  protected:
    // One device of the default model; the current profile has `protocol` and the schedule switch.
    void Rig(std::uint16_t protocol, bool schedule) {
        rig_ = std::make_unique<QIVSerialSimRig>(2);
        ASSERT_TRUE(rig_->opened);
        settings_.profile = TQIVProfileFacts{protocol, schedule};
        rig_->status.bShowProgress = true;
        window_ = std::make_unique<QIVReportWindow>(rig_->guard);
    }

    bool Run(std::uint8_t device, std::uint16_t type, bool applyAll = false) {
        auto call = rig_->Call(window_->handle());
        link::TWorkerRequest request;
        request.SendType = cfg::SendType_QIV_ReadParas;
        request.MessageStr = "Read the parameters";
        link::TQIVItemRequest item;
        item.qiv_AddressNo = device;
        item.qiv_type = type;
        item.ApplyAll = applyAll;
        request.Args = item;
        const bool ok = RunQIVReadParasTask(call, testing::SimTaskBlocks(settings_), request);
        window_->Drain();
        return ok;
    }

    // The command byte of each request in order of arrival, which shows a read that was left out
    // as well as one that was made.
    std::vector<std::uint8_t> Commands() const {
        std::vector<std::uint8_t> out;
        for (const auto& r : rig_->system.Requests())
            out.push_back(r.command);
        return out;
    }

    testing::SimTaskBlocksSettings settings_;
    // Declared before window_ so that it is destroyed after it: the window was built on this rig's
    // guard.
    std::unique_ptr<QIVSerialSimRig> rig_;
    std::unique_ptr<QIVReportWindow> window_;
};

TEST_F(QIVReadParasTaskTest, AGenerationOneDeviceGivesParametersEdidCropAndSchedule) {
    Rig(1, true);
    rig_->system.WithDevices([](auto& devices) {
        // Index 1 in the simulator's list is the device addressed as 2. Register 171 is the last
        // of the 172 that are read, so its value must turn up at the end of the report.
        devices[1].params[171] = 9;
        // The value follows the two 0xAA bytes with its low byte first: 0x80, 0x07 is 0x0780, the
        // 1920 expected below as parameter 1.
        std::vector<std::uint8_t> edid = {0xAA, 0xAA, 0x80, 0x07};
        devices[1].WriteFlash(0xAA000, edid);
        devices[1].crops[2] = {10, 20, 300, 400};
    });
    ASSERT_TRUE(Run(2, kType)) << rig_->status.szMessagestr;

    const auto params = window_->OfKind(QIVReport_Parameters);
    ASSERT_EQ(params.size(), 1u);
    const auto p = std::any_cast<cfg::tag_QIVParameters>(params[0].Record->Data);
    EXPECT_EQ(p.Paranum, 172);
    EXPECT_EQ(p.Para.back(), (cfg::tag_QIVonePara{171, 9}));
    EXPECT_EQ(p.Address_No, 2);
    EXPECT_EQ(p.QIV_Type, kType);

    const auto edid = window_->OfKind(QIVReport_Edid);
    ASSERT_EQ(edid.size(), 1u);
    const auto e = std::any_cast<cfg::tag_QIVEDIDParas>(edid[0].Record->Data);
    EXPECT_EQ(e.Paranum, 25);
    EXPECT_EQ(e.Para[0], (cfg::tag_QIVonePara{1, 1920}));
    EXPECT_EQ(e.Address_No, 2);

    const auto crop = window_->OfKind(QIVReport_Crop);
    ASSERT_EQ(crop.size(), 1u);
    const auto c = std::any_cast<cfg::tag_QIVCropParas>(crop[0].Record->Data);
    EXPECT_EQ(c.Cropnum, 7);
    // The report puts the crop number first and swaps the two pairs: 10, 20, 300, 400 in the
    // device arrives as 300, 400, 10, 20.
    EXPECT_EQ(c.Crop[2], (cfg::tag_QIVCropPara{2, 300, 400, 10, 20}));

    EXPECT_EQ(window_->OfKind(QIVReport_Schedule).size(), 1u);
    EXPECT_EQ(window_->reports.back().Status.nPercentValue, 100u);
    EXPECT_EQ(window_->reports.back().Status.szMessagestr, "Read the parameters successfully!");
}

TEST_F(QIVReadParasTaskTest, WhatIsReadFollowsTheGeneration) {
    struct Case {
        std::uint16_t protocol;
        int count;
        bool edidAndCrop;
    };
    // The number of registers grows with the generation, while EDID and crop are expected for 2,
    // as for 1 in the test above, but not for 0 and 3.
    const Case cases[] = {{0, 69, false}, {2, 172, true}, {3, 192, false}};
    for (const auto& c : cases) {
        Rig(c.protocol, false);
        ASSERT_TRUE(Run(1, kType)) << c.protocol;
        const auto params = window_->OfKind(QIVReport_Parameters);
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(std::any_cast<cfg::tag_QIVParameters>(params[0].Record->Data).Paranum, c.count);
        EXPECT_EQ(window_->OfKind(QIVReport_Edid).size(), c.edidAndCrop ? 1u : 0u) << c.protocol;
        EXPECT_EQ(window_->OfKind(QIVReport_Crop).size(), c.edidAndCrop ? 1u : 0u) << c.protocol;
        const auto commands = Commands();
        // The schedule switch is off in these cases, so no 0x89 request may go out.
        EXPECT_EQ(std::count(commands.begin(), commands.end(), 0x89), 0) << c.protocol;
        EXPECT_EQ(window_->reports.back().Status.nPercentValue, 100u) << c.protocol;
    }
}

TEST_F(QIVReadParasTaskTest, AnotherModelIsNotRead) {
    Rig(1, true);
    EXPECT_FALSE(Run(1, 1234));
    EXPECT_EQ(rig_->link.SendResult, cfg::seQIVTypeErr);
    // A single 0x82 request means the task stopped at the identification, before any parameter
    // read.
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x82}));
    EXPECT_EQ(window_->reports.back().Status.nPercentValue, 100u);
    EXPECT_EQ(window_->reports.back().Status.szMessagestr,
              "Video processor type is different! Please reconnect!");
}

TEST_F(QIVReadParasTaskTest, ASilentDeviceAsksForAReconnection) {
    Rig(1, true);
    EXPECT_FALSE(Run(5, kType));
    // The code is the same as for a wrong model; the message text is what tells the two apart.
    EXPECT_EQ(rig_->link.SendResult, cfg::seQIVTypeErr);
    EXPECT_EQ(window_->reports.back().Status.szMessagestr,
              "Read video processor version failed! Please reconnect!");
}

TEST_F(QIVReadParasTaskTest, AnApplyToAllRequestOnlyChecksTheDevice) {
    Rig(1, true);
    EXPECT_TRUE(Run(1, kType, true));
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x82}));
    EXPECT_TRUE(window_->OfKind(QIVReport_Parameters).empty());
}

TEST_F(QIVReadParasTaskTest, OneFailedReadFailsTheRequestButNotTheOtherReads) {
    Rig(1, true);
    // The silence is limited to subcommand 0x33, so the other 0xB0 reads still get answers.
    rig_->system.AddHandler(0xB0, 0x33, [](sim::SimQIVDevice&, const sim::SimQIVRequest&) {
        return std::optional<std::vector<std::uint8_t>>{};  // the crop read gets no answer
    });
    EXPECT_FALSE(Run(1, kType));
    EXPECT_EQ(rig_->link.SendResult, cfg::seQIVReadErr);
    // The schedule is still reported although the crop read failed: a failure is kept for the
    // final result and does not end the run at once.
    EXPECT_EQ(window_->OfKind(QIVReport_Schedule).size(), 1u);
    EXPECT_EQ(window_->reports.back().Status.szMessagestr, "Read the parameters failed!");
}

}  // namespace
}  // namespace kav::vp
