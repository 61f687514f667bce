/*
 * Runs the version reading against a simulated video processor and checks it from three sides: the
 * firmware record in the data report, the link's send result and the requests the simulator
 * received. The fixture prepares the rig, the catalog and a request for device 1. A test then
 * switches parts on in the rig's profile, which has to happen before Run, and compares the
 * outcome. Tests that loop over cases build their own rig for each case, so reports and requests
 * do not carry over.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/tasks/screenwrite/testing/qiv_task_rig.h"
#include "config/link/videoproc/tasks/versions/read_version_task.h"

namespace kav::vp {
namespace {

using testing::QIVTaskRig;

constexpr std::uint8_t kIdentify = 0x82;
constexpr std::uint8_t kPartVersion = 0x38;

class ReadVersionTaskTest : public ::testing::Test {
  protected:
    // The protocol number is a parameter so that a derived fixture can repeat this setup on
    // another generation. No worker runs here to set the progress flag from its dispatch entry, so
    // the constructor switches it on itself.
    explicit ReadVersionTaskTest(std::uint16_t protocol = 3) : rig_(protocol) {
        rig_.sim.state.QIVCatalogClassList = QIVListCatalog().list;
        rig_.call.status.bShowProgress = true;
        request_.type = sim::kSimQIVType;  // the simulator's QIV-T5
    }

    bool Run() {
        const bool result = RunQIVReadVersionTask(rig_.env, "Read versions", request_);
        EXPECT_TRUE(rig_.sim.opened);
        return result;
    }

    // The record of the one data report 11.
    cfg::tag_QIVFirmware Record() {
        // The count is a soft check because this function returns a value. The empty record
        // returned for no report keeps front() from being called on an empty vector.
        const auto reports = rig_.Reports(QIVReport_Firmware);
        EXPECT_EQ(reports.size(), 1u);
        if (reports.empty()) return {};
        return std::any_cast<cfg::tag_QIVFirmware>(reports.front().Record->Data);
    }

    std::vector<sim::SimQIVRequest> Requests() const { return rig_.sim.system.Requests(); }

    int LastPercent() {
        rig_.window.Drain();
        // Starts at -1 so that a run without a status report cannot pass for 0 percent. The loop
        // keeps the last value, not the highest, so progress that falls back at the end is
        // noticed.
        int percent = -1;
        for (const auto& r : rig_.window.reports)
            percent = r.Status.nPercentValue;
        return percent;
    }

    QIVTaskRig rig_;
    QIVReadVersion request_;
};

TEST_F(ReadVersionTaskTest, EveryPartOfALaterGenerationModel) {
    rig_.profile.Enable_BarCode = true;
    rig_.profile.Enable_DSP2 = true;
    rig_.profile.Enable_FPGA1 = true;
    rig_.profile.Enable_FPGA2 = true;
    rig_.profile.Enable_FPGA3 = true;
    EXPECT_TRUE(Run());
    EXPECT_EQ(rig_.sim.link.SendResult, cfg::seOK);

    const cfg::tag_QIVFirmware r = Record();
    EXPECT_EQ(r.Address_No, 1);
    EXPECT_FALSE(r.MCU_Failed);
    EXPECT_EQ(r.MCU_Version.QIV_Type, sim::kSimQIVType);
    // The third group of the version text differs from part to part (81 here, B2 to B5 below), so
    // a field filled from another part's answer would fail its check.
    EXPECT_EQ(r.MCU_Version.Firmware_Version, "V01.05.81 2021-03-15");
    EXPECT_FALSE(r.BarCode_Faild);
    EXPECT_EQ(r.BarCode_Data, "QIVSIM0000000001");
    EXPECT_FALSE(r.DSP2_Failed);
    EXPECT_EQ(r.DSP2_Version.Firmware_Version, "V01.05.B4 2021-03-15");
    EXPECT_EQ(r.FPGA1_Version.Firmware_Version, "V01.05.B2 2021-03-15");
    EXPECT_EQ(r.FPGA2_Version.Firmware_Version, "V01.05.B3 2021-03-15");
    EXPECT_EQ(r.FPGA3_Version.Firmware_Version, "V01.05.B5 2021-03-15");
    EXPECT_FALSE(r.FPGA1_Failed || r.FPGA2_Failed || r.FPGA3_Failed);
    // The first DSP answers beside the processor, which the simulator does not serve.
    EXPECT_TRUE(r.DSP1_Failed);
    EXPECT_EQ(rig_.Reports(QIVReport_Firmware).front().Status.szMessagestr, "Read versions accomplish!");
    EXPECT_EQ(LastPercent(), 100);

    std::vector<std::uint16_t> partReads;
    for (const auto& q : Requests()) {
        // The empty check comes first because requests may carry no data, and data[0] would then
        // be out of range. Comparing the whole list below fixes number and order: two reads for
        // the silent DSP 1 plus one each for DSP 2 and three FPGAs make six.
        if (!q.data.empty() && q.data[0] == kPartVersion) partReads.push_back(q.dst);
    }
    // DSP 1 at 0xF201 (and its retry), then DSP 2 and the FPGAs at 0xF101.
    EXPECT_EQ(partReads, (std::vector<std::uint16_t>{0xF201, 0xF201, 0xF101, 0xF101, 0xF101, 0xF101}));
}

// Parts the profile leaves off are neither asked for nor marked failed, yet the percentage must
// still end at 100, so a skipped part has to count as a finished step.
TEST_F(ReadVersionTaskTest, ModelWithoutExtraPartsStillCountsEveryStep) {
    EXPECT_TRUE(Run());
    const cfg::tag_QIVFirmware r = Record();
    EXPECT_TRUE(r.BarCode_Data.empty());
    EXPECT_FALSE(r.BarCode_Faild);
    EXPECT_FALSE(r.Txc1_Failed || r.Txc2_Failed || r.DSP2_Failed || r.FPGA1_Failed);
    EXPECT_EQ(LastPercent(), 100);
    for (const auto& q : Requests()) {
        EXPECT_NE(q.command, 0xA2);  // no bar code
        EXPECT_NE(q.command, 0xB2);  // no FPGA
        // Class 0 belongs to the sending cards, and none is enabled here, so every request must
        // carry the processor's class 8.
        EXPECT_EQ(q.controllerClass, 8);
    }
}

TEST_F(ReadVersionTaskTest, PartThatDoesNotAnswerIsMarkedAndTheOthersAreRead) {
    rig_.profile.Enable_FPGA1 = true;
    rig_.profile.Enable_FPGA2 = true;
    // An empty optional makes the simulator stay silent. The handler covers only command 0xB3, the
    // version read of FPGA 2, so FPGA 1 still answers.
    rig_.sim.system.AddHandler(0xB3, kPartVersion, [](sim::SimQIVDevice&, const sim::SimQIVRequest&) {
        return std::optional<std::vector<std::uint8_t>>{};
    });
    EXPECT_TRUE(Run());  // decided by the setup permission alone
    const cfg::tag_QIVFirmware r = Record();
    EXPECT_TRUE(r.FPGA2_Failed);
    EXPECT_FALSE(r.FPGA1_Failed);
    EXPECT_EQ(r.FPGA1_Version.Firmware_Version.substr(0, 10), "V01.05.B2 ");
    // The failed part shows in the record only; its failed read must not remain as the result of
    // the whole request.
    EXPECT_EQ(rig_.sim.link.SendResult, cfg::seOK);
}

TEST_F(ReadVersionTaskTest, AnotherModelOrNoAnswerEndsAfterTheProcessor) {
    struct Case {
        std::uint8_t device;
        std::uint16_t type;
    };
    // The two ways to the same end: device 1 answers but is not type 999, and device 2 gives no
    // answer although the expected type is right.
    for (const Case c : {Case{1, 999}, Case{2, sim::kSimQIVType}}) {
        QIVTaskRig rig(3);
        rig.sim.state.QIVCatalogClassList = QIVListCatalog().list;
        // With an FPGA enabled, a task that went on after the failed identification would send its
        // version read and fail the command check below.
        rig.profile.Enable_FPGA1 = true;
        const QIVReadVersion request{c.device, c.type, false};
        EXPECT_FALSE(RunQIVReadVersionTask(rig.env, "Read versions", request));
        EXPECT_EQ(rig.sim.link.SendResult, cfg::seQIVTypeErr);
        EXPECT_EQ(rig.LastText(), "Video processor type is different! Please reconnect!");
        EXPECT_TRUE(rig.Reports(QIVReport_Firmware).empty());
        for (const auto& q : rig.sim.system.Requests())
            EXPECT_EQ(q.command, kIdentify) << int(c.device);
    }
}

// False comes with seOK here, so a caller cannot take false alone as a failure and has to look at
// the send result too. The enabled FPGA shows that the task really stops: one request in all.
TEST_F(ReadVersionTaskTest, ApplyToAllEndsAfterTheIdentification) {
    rig_.profile.Enable_FPGA1 = true;
    request_.applyAll = true;
    EXPECT_FALSE(Run());
    EXPECT_EQ(rig_.sim.link.SendResult, cfg::seOK);
    EXPECT_TRUE(rig_.Reports(QIVReport_Firmware).empty());
    EXPECT_EQ(rig_.sim.system.RequestCount(), 1u);
}

TEST_F(ReadVersionTaskTest, DeviceThatForbidsSettingReportsItsVersionsFirst) {
    // QIV-T5 sets parameters only with function bit 0.
    rig_.sim.system.WithDevices([](auto& devices) { devices[0].identity.function = 0x80; });
    EXPECT_FALSE(Run());
    EXPECT_EQ(rig_.sim.link.SendResult, cfg::seUnableSetup);
    EXPECT_FALSE(Record().MCU_Version.Setup_Enable);
}

TEST_F(ReadVersionTaskTest, SendingCardsAreReachedThroughTheProcessor) {
    struct Case {
        bool cascade;
        std::vector<std::pair<std::uint8_t, std::uint16_t>> expected;  // command and address, in order
    };
    // An address that does not answer appears twice in a list, as the first try and its retry.
    const Case cases[] = {
        // Without cascading the cards are identified at once (the simulator serves no card).
        {false,
         {{kIdentify, 0xF101},
          {kIdentify, 0xF000},
          {kIdentify, 0xF000},
          {kIdentify, 0xF001},
          {kIdentify, 0xF001}}},
        // With cascading the device is selected first; the simulator's answer comes from the device's
        // own address, so the selection fails and no card is read.
        {true, {{kIdentify, 0xF101}, {0xB1, 0xF100}, {0xB1, 0xF100}}},
    };
    for (const Case& c : cases) {
        QIVTaskRig rig(2);
        rig.sim.state.QIVCatalogClassList = QIVListCatalog().list;
        rig.profile.Enable_Txc1 = true;
        rig.profile.Enable_Txc2 = true;
        rig.profile.Cascade_Enable = c.cascade;
        const QIVReadVersion request{1, sim::kSimQIVType, false};
        // True in both cases: sending cards that cannot be read are marked in the record and do
        // not decide the task's result.
        EXPECT_TRUE(RunQIVReadVersionTask(rig.env, "Read versions", request));
        std::vector<std::pair<std::uint8_t, std::uint16_t>> sent;
        for (const auto& q : rig.sim.system.Requests()) {
            // Keeps the identifications and the selection command 0xB1 only, so other requests of
            // the run do not disturb the comparison of the order.
            if (q.command == kIdentify || q.command == 0xB1) sent.emplace_back(q.command, q.dst);
        }
        EXPECT_EQ(sent, c.expected) << c.cascade;
        for (const auto& q : rig.sim.system.Requests()) {
            // The two sending card addresses 0xF000 and 0xF001 go out with class 0; the
            // processor's own addresses, the selection at 0xF100 among them, use class 8.
            EXPECT_EQ(q.controllerClass, q.dst == 0xF000 || q.dst == 0xF001 ? 0 : 8);
        }
        auto reports = rig.Reports(QIVReport_Firmware);
        ASSERT_EQ(reports.size(), 1u);
        const auto r = std::any_cast<cfg::tag_QIVFirmware>(reports.front().Record->Data);
        EXPECT_TRUE(r.Txc1_Failed);
        EXPECT_EQ(r.Txc2_Failed, !c.cascade);  // a failed selection marks card 1 only
    }
}

TEST_F(ReadVersionTaskTest, WorkerRequestCarriesTheItem) {
    // Without an item in Args there is no device or model to ask for. The zero request count has
    // to be checked before the second half, which uses the same rig and does send.
    link::TWorkerRequest without;
    without.MessageStr = "Read versions";
    EXPECT_FALSE(RunQIVReadVersionRequest(rig_.env, without));
    EXPECT_EQ(rig_.sim.link.SendResult, cfg::seqivSetupErr);
    EXPECT_EQ(rig_.sim.system.RequestCount(), 0u);

    link::TWorkerRequest with;
    with.MessageStr = "Read versions";
    link::TQIVItemRequest item;
    item.qiv_AddressNo = 1;
    item.qiv_type = sim::kSimQIVType;
    with.Args = item;
    EXPECT_TRUE(RunQIVReadVersionRequest(rig_.env, with));
    EXPECT_EQ(Record().Address_No, 1);
}

class ReadVersionTaskGeneration0Test : public ReadVersionTaskTest {
  protected:
    ReadVersionTaskGeneration0Test() : ReadVersionTaskTest(0) {}
};

// The profile enables DSP 2, but generation 0 skips it. It must then look like a part that is not
// there: no 0xB4 request, no failed mark, and progress still reaching 100.
TEST_F(ReadVersionTaskGeneration0Test, SecondDspIsNotReadOnGenerationZero) {
    rig_.profile.Enable_DSP2 = true;
    EXPECT_TRUE(Run());
    const cfg::tag_QIVFirmware r = Record();
    EXPECT_FALSE(r.DSP2_Failed);
    EXPECT_EQ(r.MCU_Version.Firmware_Version, "V21031581");  // the short identity text
    for (const auto& q : Requests())
        EXPECT_NE(q.command, 0xB4);
    EXPECT_EQ(LastPercent(), 100);
}

}  // namespace
}  // namespace kav::vp
