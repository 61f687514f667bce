/*
 * Runs the setup task against a simulated device and checks the requests it sent, the values the
 * device then holds and the reports that reached the window. A test first shapes the device, the
 * model profile and the parameter record, then makes one call to the task, because the request log
 * is judged as the result of that call. Generations 1 to 3 are run with sign 0 and still go
 * through their full course, whereas for generation 0 the sign bits select which groups are
 * compared and written. The generation 0 tests share a fixture whose device already agrees with
 * the record in the groups they touch, so a write can be traced to the one field a test changed.
 */
#include "config/link/videoproc/tasks/setupparas/setup_paras_task.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/screenwrite/testing/qiv_task_rig.h"
#include "config/model/common/shared_tables.h"
#include "config/model/common/testing/every_catalog.h"
#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

using testing::QIVTaskRig;

// Command byte of the parameter requests. The second argument of Sent narrows these by the first
// data byte, which is the sub-command, as in {0x31, 5, 90, 0}.
constexpr std::uint8_t kParam = 0xB0;

bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

TEST(SetupParasTask, GenerationOneWritesTheWholeListAndReadsEverythingBack) {
    QIVTaskRig rig(1);
    ASSERT_TRUE(rig.sim.opened);
    rig.para.Brightness = 77;
    rig.para.VGA_X = -3;
    // Negative positions travel as 16-bit two's complement, so -3 becomes 65536 - 3 = 0xFFFD, the
    // value expected at index 67 below.
    rig.para.DVI2_EDID_Freq = 30;
    // The device keeps its EDID settings in flash behind the 0xAA 0xAA mark.
    rig.sim.system.WithDevices([](auto& d) { d[0].WriteFlash(0xAA000, {0xAA, 0xAA}); });
    EXPECT_TRUE(RunQIVSetupParasTask(rig.env, "Setup", 0, false, rig.para));
    const auto writes = rig.Sent(kParam, 0x57);
    // An ASSERT rather than an EXPECT, since writes[0] is used next and would be out of range on
    // an empty result.
    ASSERT_EQ(writes.size(), 1u);
    const auto indexes = QIVTaskRig::TripleIndexes(writes[0].data, 1);
    EXPECT_EQ(indexes.front(), 1);
    EXPECT_FALSE(Contains(indexes, 3));    // the LED rate is not part of the list
    EXPECT_FALSE(Contains(indexes, 77));   // read-only source resolutions
    EXPECT_FALSE(Contains(indexes, 169));  // no DVI output on this model
    EXPECT_EQ(rig.Device(6), 77);
    EXPECT_EQ(rig.Device(67), 0xFFFD);
    EXPECT_EQ(rig.Device(165), 30);
    EXPECT_EQ(rig.Reports(QIVReport_Parameters).size(), 1u);
    EXPECT_EQ(rig.Reports(QIVReport_Edid).size(), 1u);
    EXPECT_EQ(rig.Reports(QIVReport_Crop).size(), 1u);
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seOK);
    EXPECT_EQ(rig.LastText(), "Setup successfully!");
}

TEST(SetupParasTask, GenerationThreeListFollowsTheModel) {
    QIVTaskRig rig(3);
    rig.profile.Range_WinCount = 2;
    rig.profile.Range_Splic_Mode = 1;
    rig.profile.Range_LED_OutCount = 2;
    rig.profile.Source_Array = {2, 3, 6};  // HDMI1, HDMI2, VGA
    rig.profile.Source_ArrayCount = 3;
    // The bits count positions in Source_Array, not source numbers: bits 0 and 2 pick entries 2
    // and 6, which are HDMI1 and VGA.
    rig.profile.Range_Cut_Source = 0b101;   // HDMI1 and VGA can be cropped
    rig.profile.Range_EDID_Source = 0b011;  // HDMI1 and HDMI2 have EDID
    rig.para.Win2_HotSpare = 0;             // "none" travels as 255
    EXPECT_TRUE(RunQIVSetupParasTask(rig.env, "Setup", 0, false, rig.para));
    const auto writes = rig.Sent(kParam, 0x31);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data[1], 0xC0);
    // The triples start after two bytes here, 0x31 and 0xC0, where the generation 1 list has only
    // its sub-command in front; hence 2 instead of 1.
    const auto indexes = QIVTaskRig::TripleIndexes(writes[0].data, 2);
    // Both index lists are samples of what the profile switches on or off. An index found in
    // neither is not checked, so a change to the list can need a new entry here.
    for (int present : {22, 30, 56, 61, 100, 103, 112, 127, 140, 164, 167, 176, 181}) {
        EXPECT_TRUE(Contains(indexes, present)) << present;
    }
    for (int absent : {1, 36, 44, 57, 62, 107, 115, 121, 128, 152, 170, 184}) {
        EXPECT_FALSE(Contains(indexes, absent)) << absent;
    }
    EXPECT_EQ(rig.Device(56), 255);
    EXPECT_TRUE(rig.Reports(QIVReport_Edid).empty());
    EXPECT_EQ(rig.Reports(QIVReport_Parameters).size(), 1u);
}

// The failed EDID read decides the return value and SendResult, yet the parameter and crop reports
// must still arrive. Returning early on the first read error would break this.
TEST(SetupParasTask, AFailedReadBackFailsTheTaskButReportsWhatWasRead) {
    QIVTaskRig rig(2);
    rig.sim.system.WithDevices([](auto& d) { d[0].flash.clear(); });  // erased: the EDID read fails
    EXPECT_FALSE(RunQIVSetupParasTask(rig.env, "Setup", 0, false, rig.para));
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seQIVReadErr);
    EXPECT_EQ(rig.Reports(QIVReport_Parameters).size(), 1u);
    EXPECT_EQ(rig.Reports(QIVReport_Crop).size(), 1u);
}

TEST(SetupParasTask, RefusedListWriteFails) {
    QIVTaskRig rig(1);
    // Replaces the device's answer to the list write with the single byte 2, which the task has to
    // take as a refusal and report as a setup error, not as a read error.
    rig.sim.system.AddHandler(kParam, 0x57, [](sim::SimQIVDevice&, const sim::SimQIVRequest&) {
        return std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{2});
    });
    EXPECT_FALSE(RunQIVSetupParasTask(rig.env, "Setup", 0, false, rig.para));
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seqivSetupErr);
    EXPECT_EQ(rig.LastText(), "Setup failed! Parameters setting not completed!");
}

// Generation 0: the device starts with the record's values where a test says so.
class Proto0 : public ::testing::Test {
  protected:
    // Generation 0 numbers its items differently: brightness is item 5 here but index 6 in the
    // generation 1 test. Without these equal values, a selected group would differ from the record
    // and cause writes that the tests do not expect.
    Proto0() : rig(0) {
        // Device values equal to the record for the groups the tests touch.
        rig.SetDevice(5, rig.para.Brightness);
        rig.SetDevice(6, rig.para.Contrast);
        rig.SetDevice(7, rig.para.Saturation);
        rig.SetDevice(8, rig.para.Dycontrast);
        // The colour items run red, blue, green, so 36 is blue and 37 is green.
        rig.SetDevice(35, rig.para.ColorTemp_R);
        rig.SetDevice(36, rig.para.ColorTemp_B);
        rig.SetDevice(37, rig.para.ColorTemp_G);
        rig.SetDevice(38, rig.para.ColorTemp_Type);
        rig.SetDevice(39, rig.para.LED_W);
        rig.SetDevice(40, rig.para.LED_H);
        rig.SetDevice(41, rig.para.LED_Freq);
        rig.SetDevice(0, rig.para.Win1_W);
        rig.SetDevice(1, rig.para.Win1_H);
        rig.SetDevice(2, rig.para.Win1_X);
        rig.SetDevice(3, rig.para.Win1_Y);
    }
    // Counts the three parameter write sub-commands only. Block reads (0x36), hold requests (0xA0)
    // and EDID requests (0x86) are left out, so zero does not mean that nothing was sent.
    std::size_t Writes() {
        return rig.Sent(kParam, 0x31).size() + rig.Sent(kParam, 0x45).size() + rig.Sent(kParam, 0x50).size();
    }

    QIVTaskRig rig;
};

TEST_F(Proto0, SignZeroOnlyReadsAndReportsTheBlock) {
    EXPECT_TRUE(RunQIVSetupParasTask(rig.env, "Setup", 0, false, rig.para));
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(rig.Sent(kParam, 0x36).size(), 1u);
    const auto blocks = rig.Reports(QIVReport_Parameters);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].Status.szMessagestr,
              "Parameters consistent with the video processor, please modify the parameters!");
}

TEST_F(Proto0, BrightnessAloneIsPatchedWithoutASecondRead) {
    rig.para.Brightness = 90;
    EXPECT_TRUE(RunQIVSetupParasTask(rig.env, "Setup", kQIVSetupPicture, false, rig.para));
    const auto writes = rig.Sent(kParam, 0x31);
    ASSERT_EQ(writes.size(), 1u);
    // Item 5, then the value with its low byte first: 90 is sent as 90, 0.
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{0x31, 5, 90, 0}));
    // With a single block read, made before the write, the 90 found in the reported block below
    // can only come from patching the copy already in memory.
    EXPECT_EQ(rig.Sent(kParam, 0x36).size(), 1u);
    const auto blocks = rig.Reports(QIVReport_Parameters);
    ASSERT_EQ(blocks.size(), 1u);
    const auto& block = std::any_cast<const cfg::tag_QIVParameters&>(blocks[0].Record->Data);
    EXPECT_EQ(block.Para[5].data, 90);
    EXPECT_EQ(blocks[0].Status.szMessagestr, "Setup successfully!");
    EXPECT_TRUE(rig.Sent(0xA0).empty());  // one group: no hold
}

// The hold depends on how many groups are selected, not on whether anything differs: nothing is
// written, but the pair is still sent. The last byte is 4 to hold and 0 to release, and the order
// matters.
TEST_F(Proto0, TwoEqualGroupsStillHoldAndRelease) {
    EXPECT_TRUE(
        RunQIVSetupParasTask(rig.env, "Setup", kQIVSetupPicture | kQIVSetupImage1Window, false, rig.para));
    EXPECT_EQ(Writes(), 0u);
    const auto control = rig.Sent(0xA0);
    ASSERT_EQ(control.size(), 2u);
    EXPECT_EQ(control[0].data, (std::vector<std::uint8_t>{9, 4, 0, 4}));
    EXPECT_EQ(control[1].data, (std::vector<std::uint8_t>{9, 4, 0, 0}));
}

// These two sign bits together count as one group, unlike picture plus image 1 window above, so no
// hold is sent. The changed width goes out through sub-command 0x45 and, unlike the brightness
// write, leads to a second block read.
TEST_F(Proto0, LedScreenAndImageOneWindowCountOneGroupForTheHold) {
    rig.para.LED_W = 1920;
    EXPECT_TRUE(
        RunQIVSetupParasTask(rig.env, "Setup", kQIVSetupLedScreen | kQIVSetupImage1Window, false, rig.para));
    EXPECT_TRUE(rig.Sent(0xA0).empty());
    const auto led = rig.Sent(kParam, 0x45);
    ASSERT_EQ(led.size(), 1u);
    EXPECT_EQ(rig.Device(39), 1920);
    // The device reported finished: the block is read again at the end.
    EXPECT_EQ(rig.Sent(kParam, 0x36).size(), 2u);
}

TEST_F(Proto0, ImageOneSourceClosesImageTwoFirstAndClearsTheCrop) {
    rig.SetDevice(53, 0x0001);  // image 1 DVI, image 2 HDMI
    rig.SetDevice(18, 1);       // image 2 open
    rig.para.Win1_Source = 2;   // VGA
    rig.para.Win2_Type = 1;
    rig.para.Cut_Switch = 1;
    EXPECT_TRUE(RunQIVSetupParasTask(rig.env, "Setup", kQIVSetupImage1Source, false, rig.para));
    const auto writes = rig.Sent(kParam, 0x31);
    ASSERT_EQ(writes.size(), 2u);
    // Closing image 2 through item 18 has to come before the source change. Item 53 then goes from
    // 1 to 2, which moves image 1 from DVI to VGA and leaves image 2 at 0, HDMI.
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{0x31, 18, 0, 0}));
    EXPECT_EQ(writes[1].data, (std::vector<std::uint8_t>{0x31, 53, 2, 0}));
    // The task changes the caller's record too: para is passed by reference and its crop switch is
    // reset along with the source.
    EXPECT_EQ(rig.para.Cut_Switch, 0);
}

// The steps of the first generation's setup are reported in the console's language.
TEST_F(Proto0, StepsAreReportedInTheWindowLanguage) {
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"es", "tr", "kk"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        const std::string step = TrFormat("Set the image 1 signal source of the %s to ", kDeviceWord);
        // A missing translation falls back to the English text, and the prefix search below would
        // then match English against English. This check keeps that from passing.
        EXPECT_EQ(step.find("signal source"), std::string::npos) << step;
        // A new rig for each language, so that a report from the previous pass cannot satisfy the
        // search.
        QIVTaskRig run(0);
        run.SetDevice(53, 0x0001);  // image 1 DVI
        run.para.Win1_Source = 2;   // VGA
        EXPECT_TRUE(RunQIVSetupParasTask(run.env, "Setup", kQIVSetupImage1Source, false, run.para));
        run.window.Drain();
        // Matches the start of the text only, because the step ends in "to " and the source name
        // follows it.
        const bool reported = std::any_of(
            run.window.reports.begin(), run.window.reports.end(),
            [&](const link::TStatusReport& r) { return r.Status.szMessagestr.rfind(step, 0) == 0; });
        EXPECT_TRUE(reported) << run.LastText();
    }
    // The run above covers only the image 1 source step; the other texts are checked directly in
    // the catalogs. They are lookup keys and must equal the texts used by the setup exactly,
    // including trailing spaces.
    cfg::testing::ExpectEveryLanguageTranslates(
        {"Set %s output resolution", "Modify the image 1 parameter of the %s",
         "Modify the image 2 parameter of the %s", "Modify the image 3 parameter of the %s",
         "Modify the image 4 parameter of the %s", "Set the image 1 signal source of the %s to ",
         "Set the image 2 signal source of the %s to ", "Query %s signal source",
         "Modify the hot spare of the %s", "Modify the video output state of the %s"});
}

TEST_F(Proto0, EdidChangeWaitsBeforeTheClosingRead) {
    rig.para.ResoIn_DVI_Ord = 3;
    const auto before = rig.sim.clock.Now();
    EXPECT_TRUE(RunQIVSetupParasTask(rig.env, "Setup", kQIVSetupDviEdid, false, rig.para));
    const auto edid = rig.Sent(0x86);
    ASSERT_EQ(edid.size(), 1u);
    EXPECT_EQ(edid[0].data[0], 0x81);
    EXPECT_EQ(edid[0].data[1], 3);
    EXPECT_EQ(rig.Device(61), 3);
    // At least 6 * 560 = 3360 ms must pass on the rig's clock. It is a lower bound, so other
    // delays in the task do not disturb it.
    EXPECT_GE(rig.sim.clock.Now() - before, std::chrono::milliseconds(6 * 560));
    EXPECT_EQ(rig.Sent(kParam, 0x36).size(), 2u);
}

// The base of 167 applies even with no group selected, and shares are added once on top: 167 + 248
// + 61 = 476. The step counter of the generation 0 setup runs towards this total, so added or
// removed steps need the shares adjusted.
TEST(SetupParasTaskTotals, Proto0TotalAddsTheSelectedShares) {
    EXPECT_EQ(QIVSetupProto0Total(0, 30), 167u);
    EXPECT_EQ(QIVSetupProto0Total(kQIVSetupPicture | kQIVSetupLedScreen, 30), 167u + 248 + 61);
}

}  // namespace
}  // namespace kav::vp
