/*
 * Runs the write tasks against the simulated device and checks both sides: the requests that
 * reached it and the reports and result code that came back. Each test prepares the device's
 * registers and the record so that they agree or differ in chosen places, which decides the path
 * the task takes. The rig sets three idle polls and addresses device 1.
 */
#include "config/link/videoproc/tasks/screenwrite/screen_write_tasks.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/tasks/screenwrite/testing/qiv_task_rig.h"

namespace kav::vp {
namespace {

using testing::QIVTaskRig;

// Parameter reads and writes share this command; data byte 0 tells them apart, for example 0x36
// for the read and 0x50 for the LED block.
constexpr std::uint8_t kParam = 0xB0;

// Equal width and height end the task after the read, with success and without a read-back.
TEST(ScreenWriteTasks, LedScreenUnchangedWithoutSplicingWritesNothing) {
    QIVTaskRig rig(1);
    ASSERT_TRUE(rig.sim.opened);
    rig.SetDevice(1, rig.para.LED_W);
    rig.SetDevice(2, rig.para.LED_H);
    rig.para.Out1_W = 1;  // outputs are not compared without splicing
    EXPECT_TRUE(RunQIVLedScreenTask(rig.env, "Set LED screen", false, rig.para));
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seOK);
    EXPECT_TRUE(rig.Sent(kParam, 0x50).empty());
    const auto reads = rig.Sent(kParam, 0x36);
    ASSERT_EQ(reads.size(), 1u);
    // The read starts at index 1 and asks for 2 values: just width and height.
    EXPECT_EQ(reads[0].data, (std::vector<std::uint8_t>{0x36, 1, 2, 0}));
    EXPECT_EQ(rig.LastText(), "Set LED screen successfully!");
}

// The device's registers prove the write, and the single parameter report proves the read-back.
TEST(ScreenWriteTasks, LedScreenBlockIsWrittenAndReadBack) {
    QIVTaskRig rig(2);
    rig.para.LED_W = 1920;
    rig.para.LED_H = 1080;
    EXPECT_TRUE(RunQIVLedScreenTask(rig.env, "Set LED screen", false, rig.para));
    EXPECT_EQ(rig.Device(1), 1920);
    EXPECT_EQ(rig.Device(2), 1080);
    const auto blocks = rig.Reports(QIVReport_Parameters);
    ASSERT_EQ(blocks.size(), 1u);
    const auto& block = std::any_cast<const cfg::tag_QIVParameters&>(blocks[0].Record->Data);
    EXPECT_EQ(block.Paranum, 172);
    EXPECT_EQ(block.Address_No, 1);
    EXPECT_EQ(block.QIV_Type, sim::kSimQIVType);
}

// Only output 1's X differs, yet the list holds two triples: 100 for the mode, which goes along
// even when equal, and 103 for the X.
TEST(ScreenWriteTasks, Protocol3LedScreenSendsModeAndOnlyChangedOutputsWithinCount) {
    QIVTaskRig rig(3);
    rig.profile.Range_Splic_Mode = 1;
    rig.profile.Range_LED_OutCount = 2;
    // The device holds the record's values except output 1's X.
    rig.SetDevice(100, rig.para.DeviceMode);
    rig.SetDevice(101, rig.para.LED_W);
    rig.SetDevice(102, rig.para.LED_H);
    const std::uint8_t out1[] = {103, 104, 105, 106}, out2[] = {109, 110, 111, 112};
    // The 7 stands in for Out1_X and is the one deliberate difference, so the record's own value
    // must not be 7.
    const std::uint16_t values1[] = {7, rig.para.Out1_Y, rig.para.Out1_W, rig.para.Out1_H};
    const std::uint16_t values2[] = {rig.para.Out2_X, rig.para.Out2_Y, rig.para.Out2_W, rig.para.Out2_H};
    for (int i = 0; i < 4; ++i) {
        rig.SetDevice(out1[i], values1[i]);
        rig.SetDevice(out2[i], values2[i]);
    }
    rig.para.Out3_X = 99;  // beyond the model's two outputs: never sent
    EXPECT_TRUE(RunQIVLedScreenTask(rig.env, "Set LED screen", false, rig.para));
    const auto writes = rig.Sent(kParam, 0x31);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data[1], 0xC0);
    // The triples start after two leading bytes: the sub-command and the byte checked above.
    EXPECT_EQ(QIVTaskRig::TripleIndexes(writes[0].data, 2), (std::vector<int>{100, 103}));
    EXPECT_EQ(rig.Device(103), rig.para.Out1_X);
}

// With all windows selected, closed ones are skipped without failing the task.
TEST(ScreenWriteTasks, AllWindowsSkipClosedOnes) {
    QIVTaskRig rig(1);
    const std::uint16_t open = 0x0800;
    // Each window takes six registers, with this word two below the width: 19 for window 1 and 31
    // for window 3, whose width is at 33.
    rig.SetDevice(19, open);  // window 1 open, 2 closed, 3 open, 4 closed
    rig.SetDevice(31, open);
    EXPECT_TRUE(RunQIVWindowParasTask(rig.env, "Set windows", kQIVAllWindows, false, rig.para));
    std::vector<int> numbers;
    for (const auto& w : rig.Sent(kParam, 0x51))
        numbers.push_back(w.data[1]);
    EXPECT_EQ(numbers, (std::vector<int>{1, 3}));
    EXPECT_EQ(rig.Device(33), rig.para.Win3_W);
    // Two windows are written, but the block is read back once, after both.
    EXPECT_EQ(rig.Reports(QIVReport_Parameters).size(), 1u);
    EXPECT_EQ(rig.window.reports.back().Status.nPercentValue, 100u);
}

// Nothing is written, yet the block is still reported, unlike an unchanged LED screen, which ends
// without a read-back.
TEST(ScreenWriteTasks, EqualWindowIsConsistent) {
    QIVTaskRig rig(1);
    // Windows store size before position, the reverse of the LED outputs. Window 2 therefore fills
    // 27 to 30 as W, H, X, Y.
    const std::uint16_t values[] = {rig.para.Win2_W, rig.para.Win2_H, rig.para.Win2_X, rig.para.Win2_Y};
    for (int i = 0; i < 4; ++i)
        rig.SetDevice(static_cast<std::uint8_t>(27 + i), values[i]);
    EXPECT_TRUE(RunQIVWindowParasTask(rig.env, "Set window 2", 2, false, rig.para));
    EXPECT_TRUE(rig.Sent(kParam, 0x51).empty());
    EXPECT_EQ(rig.Reports(QIVReport_Parameters).size(), 1u);
    EXPECT_EQ(rig.LastText(),
              "Parameters consistent with the video processor, please modify the parameters!");
}

// Registers 49 and 51 receive Cut_X and Cut_W; a 999 in register 51 would mean that the source's
// own rectangle was taken.
TEST(ScreenWriteTasks, CropOfGenerationOneUsesTheOneRectangle) {
    QIVTaskRig rig(1);
    rig.para.Cut_X = 10;
    rig.para.Cut_W = 320;
    rig.para.HDMI1_Cut_W = 999;  // not used by generations 1 and 2
    EXPECT_TRUE(RunQIVCropParasTask(rig.env, "Crop", 2, false, rig.para));
    const auto writes = rig.Sent(kParam, 0x52);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data[1], 2);  // the selector travels as the source byte
    EXPECT_EQ(rig.Device(49), 10);
    EXPECT_EQ(rig.Device(51), 320);
}

TEST(ScreenWriteTasks, EdidOfGenerationOneIsWrittenAndItsFlashReported) {
    QIVTaskRig rig(1);
    rig.para.HDMI1_EDID_W = 1280;
    rig.para.HDMI1_EDID_H = 720;
    rig.para.HDMI1_EDID_Freq = 50;
    EXPECT_TRUE(RunQIVEdidParasTask(rig.env, "EDID", 2, false, rig.para));
    const auto edid = rig.Reports(QIVReport_Edid);
    ASSERT_EQ(edid.size(), 1u);
    // The reference points into the report, so the vector of reports has to outlive it. A record
    // of another type would make any_cast throw and fail the test.
    const auto& record = std::any_cast<const cfg::tag_QIVEDIDParas&>(edid[0].Record->Data);
    ASSERT_EQ(record.Paranum, 25);
    // The position is one below the ordinal, so entry 9 carries ordinal 10.
    EXPECT_EQ(record.Para[9].ord, 10);  // HDMI1 width
    EXPECT_EQ(record.Para[9].data, 1280);
    EXPECT_EQ(record.Para[11].data, 50);
}

// Each case has its own block and rig, so no requests or reports carry over from one to the next.
TEST(ScreenWriteTasks, CheckFailuresAndGenerationZero) {
    {
        QIVTaskRig rig(0);
        rig.para.LED_W = 1;
        EXPECT_TRUE(RunQIVLedScreenTask(rig.env, "LED", false, rig.para));
        EXPECT_TRUE(rig.Sent(kParam).empty());
    }
    {
        QIVTaskRig rig(1);
        rig.para.QIV_Type = 1;
        EXPECT_FALSE(RunQIVLedScreenTask(rig.env, "LED", false, rig.para));
        EXPECT_EQ(rig.sim.link.SendResult, cfg::seQIVTypeErr);
        EXPECT_EQ(rig.LastText(), "Video processor type is different! Please reconnect!");
        // The identify did reach the device, so only the parameter command is checked for absence
        // here.
        EXPECT_TRUE(rig.Sent(kParam).empty());
    }
    {
        QIVTaskRig rig(1);
        EXPECT_FALSE(RunQIVWindowParasTask(rig.env, "Window", 5, false, rig.para));
        EXPECT_TRUE(rig.sim.system.Requests().empty());  // refused before any exchange
    }
}

// The differing width takes the task past the comparison to the ready wait, where it gives up
// before writing.
TEST(ScreenWriteTasks, BusyDeviceIsNotWritten) {
    QIVTaskRig rig(1);
    // The status reply holds only zero bytes, so the ready bit never appears.
    rig.sim.system.AddHandler(0xA1, -1, [](sim::SimQIVDevice&, const sim::SimQIVRequest&) {
        return std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 0});
    });
    rig.para.LED_W = 1920;
    EXPECT_FALSE(RunQIVLedScreenTask(rig.env, "LED", false, rig.para));
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seqivBusyErr);
    EXPECT_TRUE(rig.Sent(kParam, 0x50).empty());
    // One status query for each of the rig's three idle polls.
    EXPECT_EQ(rig.Sent(0xA1).size(), 3u);
}

// Covers the way from the worker's request to the device, with the record held by a shared pointer
// and selector 2 choosing the window.
TEST(ScreenWriteTasks, WorkerRequestsCarryTheRecordAndTheSelector) {
    QIVTaskRig rig(1);
    auto para = std::make_shared<cfg::TQIV_para>();
    para->Assign(rig.para);
    para->Win2_W = 800;
    link::TWorkerRequest request;
    request.MessageStr = "Set window 2";
    request.Args = link::TQIVParasRequest{link::TQIVParas{para}, false, 2};
    EXPECT_TRUE(RunQIVWindowParasRequest(rig.env, request));
    const auto writes = rig.Sent(kParam, 0x51);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data[1], 2);
    EXPECT_EQ(rig.Device(27), 800);

    // Without arguments there is no record. The log is cleared first, since the write above filled
    // it and the last check expects no traffic at all.
    link::TWorkerRequest empty;
    empty.MessageStr = "Set window 2";
    rig.sim.system.ClearRequests();
    EXPECT_FALSE(RunQIVWindowParasRequest(rig.env, empty));
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seqivSetupErr);
    EXPECT_TRUE(rig.sim.system.Requests().empty());
}

}  // namespace
}  // namespace kav::vp
