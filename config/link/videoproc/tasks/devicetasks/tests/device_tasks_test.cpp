/*
 * Runs the three device tasks directly, without the worker thread, against one simulated video
 * processor. Each test builds a QIVTaskRig, may set device parameters or queue faults, runs a task
 * in rig.env and then checks the frames sent, the send result and the last text. Queued faults are
 * used up in the order of the requests, so a None entry stands for every request that must get
 * through before the fault is due.
 */
#include "config/link/videoproc/tasks/devicetasks/device_tasks.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/commands/device_blocks.h"
#include "config/link/videoproc/tasks/screenwrite/testing/qiv_task_rig.h"

namespace kav::vp {
namespace {

using testing::QIVTaskRig;

// Shared by the VGA code, the image switch and the test pattern; the second argument of Sent tells
// them apart by the first data byte.
constexpr std::uint8_t kParam = 0xB0;
constexpr std::uint8_t kClock = 0x87;
// 0x3E is 62, the value of kQIVSelectedImageIndex, so the pattern tests below take the way that
// selects the image first.
constexpr std::uint8_t kPattern = 0x3E;

// Device 1 with the model the simulation reports, so the device check passes unless a test changes
// the type.
QIVDeviceTarget Target(bool applyAll = false) {
    return {1, sim::kSimQIVType, applyAll};
}

TEST(DeviceTasks, VgaCodeIsSentAlone) {
    QIVTaskRig rig(1);
    ASSERT_TRUE(rig.sim.opened);
    EXPECT_TRUE(RunQIVVgaTask(rig.env, "VGA-DDC writing", Target(), 0x54));
    const auto sent = rig.Sent(kParam, 0x54);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data, (std::vector<std::uint8_t>{0x54}));
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seOK);
    EXPECT_EQ(rig.LastText(), "VGA-DDC writing successfully!");
}

// The frame is tried twice; a final refusal or two lost answers fail the task.
TEST(DeviceTasks, FrameTriesAndFailures) {
    struct Case {
        const char* name;
        std::function<bool(QIVTaskRig&)> run;
        std::uint8_t command;
        sim::SimQIVFault fault;
        // How many requests in a row get the fault, counted from the first one after the
        // identification; `tries` is the number of command frames expected in all.
        int faults;
        std::size_t tries;
        bool ok;
    };
    const auto vga = [](QIVTaskRig& r) { return RunQIVVgaTask(r.env, "VGA-DDC writing", Target(), 0x54); };
    const auto clock = [](QIVTaskRig& r) { return RunQIVTimingTask(r.env, "Set the time", Target()); };
    // Two dropped frames use up both tries and fail the task, while one dropped frame still leaves
    // the second try to succeed.
    const Case cases[] = {
        {"VGA-DDC writing", vga, kParam, sim::SimQIVFault::Drop, 1, 2, true},
        {"VGA-DDC writing", vga, kParam, sim::SimQIVFault::Drop, 2, 2, false},
        {"VGA-DDC writing", vga, kParam, sim::SimQIVFault::Refuse, 1, 1, false},
        {"Set the time", clock, kClock, sim::SimQIVFault::Drop, 2, 2, false},
        // A refused parameter command is final; a refused clock frame is tried again.
        {"Set the time", clock, kClock, sim::SimQIVFault::Refuse, 1, 2, true},
        {"Set the time", clock, kClock, sim::SimQIVFault::Refuse, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " faults " + std::to_string(c.faults));
        QIVTaskRig rig(1);
        ASSERT_TRUE(rig.sim.opened);
        // Without this entry the first fault would hit the identification, and the command itself
        // would not be tested.
        rig.sim.system.QueueFault(sim::SimQIVFault::None);  // the identify
        rig.sim.system.QueueFault(c.fault, c.faults);
        EXPECT_EQ(c.run(rig), c.ok);
        // Frames that got no answer count as well: two drops are expected to show up as two tries.
        EXPECT_EQ(rig.Sent(c.command).size(), c.tries);
        EXPECT_EQ(rig.sim.link.SendResult, c.ok ? cfg::seOK : cfg::seqivSetupErr);
        EXPECT_EQ(rig.LastText(), std::string(c.name) + (c.ok ? " successfully!" : " failed!"));
    }
}

TEST(DeviceTasks, ClockCarriesThePcsLocalTime) {
    QIVTaskRig rig(1);
    ASSERT_TRUE(rig.sim.opened);
    // The clock may move on while the task runs, so the frame is compared with the time taken
    // before and after it and may match either.
    const QIVBytes before = BuildClock(LocalDateTime(rig.sim.clock.Now()));
    EXPECT_TRUE(RunQIVTimingTask(rig.env, "Set the time", Target()));
    const QIVBytes after = BuildClock(LocalDateTime(rig.sim.clock.Now()));
    const auto sent = rig.Sent(kClock);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].data.size(), 8u);
    EXPECT_TRUE(sent[0].data == before || sent[0].data == after);
    EXPECT_EQ(rig.LastText(), "Set the time successfully!");
}

// With apply-to-all, each task returns true right after its check. Three tasks make three 0x82
// requests, and the lack of 0xB0 frames covers the image switch as well as the VGA code and the
// pattern.
TEST(DeviceTasks, ApplyAllChecksTheDeviceAndSendsNothingFurther) {
    QIVTaskRig rig(1);
    ASSERT_TRUE(rig.sim.opened);
    EXPECT_TRUE(RunQIVVgaTask(rig.env, "VGA-DDC writing", Target(true), 0x54));
    EXPECT_TRUE(RunQIVTimingTask(rig.env, "Set the time", Target(true)));
    EXPECT_TRUE(RunQIVTestPatternTask(rig.env, "Test pattern", 1, Target(true), 0x0300, kPattern));
    EXPECT_TRUE(rig.Sent(kParam).empty());
    EXPECT_TRUE(rig.Sent(kClock).empty());
    EXPECT_EQ(rig.Sent(0x82).size(), 3u);
}

// A wrong model must stop both ways through the code: the clock stands for the tasks that send a
// single command, the pattern for the one that may switch the image first.
TEST(DeviceTasks, AnotherModelIsRefusedBeforeAnyFrame) {
    QIVTaskRig rig(1);
    ASSERT_TRUE(rig.sim.opened);
    QIVDeviceTarget other = Target();
    // Adding 1 promotes the type to int, hence the cast back to 16 bits.
    other.type = static_cast<std::uint16_t>(sim::kSimQIVType + 1);
    EXPECT_FALSE(RunQIVTimingTask(rig.env, "Set the time", other));
    EXPECT_FALSE(RunQIVTestPatternTask(rig.env, "Test pattern", 0, other, 0x0100, kPattern));
    EXPECT_TRUE(rig.Sent(kClock).empty());
    EXPECT_TRUE(rig.Sent(kParam).empty());
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seQIVTypeErr);
}

TEST(DeviceTasks, TestPatternSwitchesTheImageFirst) {
    QIVTaskRig rig(1);
    ASSERT_TRUE(rig.sim.opened);
    // The device starts on image 0 and the task asks for image 1, which forces a switch.
    rig.SetDevice(62, 0);
    EXPECT_TRUE(RunQIVTestPatternTask(rig.env, "Test pattern", 1, Target(), 0x0300, kPattern));
    EXPECT_EQ(rig.Device(62), 1);
    const auto switches = rig.Sent(kParam, 0x31);
    ASSERT_EQ(switches.size(), 1u);
    // The code 0x31, the parameter number 62 and the new value 1, low byte first.
    EXPECT_EQ(switches[0].data, (std::vector<std::uint8_t>{0x31, 62, 0x01, 0x00}));
    const auto patterns = rig.Sent(kParam, kPattern);
    ASSERT_EQ(patterns.size(), 1u);
    // The value 0x0300 has pattern number 3 in its high byte, which is sent last.
    EXPECT_EQ(patterns[0].data, (std::vector<std::uint8_t>{0x3E, 0x00, 0x03}));
    EXPECT_EQ(rig.LastText(), "Test pattern successfully!");
}

TEST(DeviceTasks, TestPatternOfTheSelectedImageNeedsNoSwitch) {
    // Pattern 0 (close) is sent like any other pattern.
    for (const std::uint16_t value : {std::uint16_t{0x0500}, std::uint16_t{0x0000}}) {
        QIVTaskRig rig(1);
        ASSERT_TRUE(rig.sim.opened);
        // The device already has the wanted image, so the first read settles the matter and no
        // switch is written.
        rig.SetDevice(62, 1);
        EXPECT_TRUE(RunQIVTestPatternTask(rig.env, "Test pattern", 1, Target(), value, kPattern));
        EXPECT_TRUE(rig.Sent(kParam, 0x31).empty());
        EXPECT_TRUE(rig.Sent(0xA1).empty());  // no ready or finish wait
        const auto patterns = rig.Sent(kParam, kPattern);
        ASSERT_EQ(patterns.size(), 1u);
        // Byte 2 is the high byte of the value: 5 for 0x0500 and 0 for the closing pattern.
        EXPECT_EQ(patterns[0].data[2], value >> 8);
    }
}

TEST(DeviceTasks, RefusedImageSwitchSendsNoPattern) {
    QIVTaskRig rig(1);
    ASSERT_TRUE(rig.sim.opened);
    rig.SetDevice(62, 0);
    // identify, read 62, status query of the ready wait answer; both tries of the switch are refused.
    rig.sim.system.QueueFault(sim::SimQIVFault::None, 3);
    rig.sim.system.QueueFault(sim::SimQIVFault::Refuse, 2);
    EXPECT_FALSE(RunQIVTestPatternTask(rig.env, "Test pattern", 1, Target(), 0x0300, kPattern));
    EXPECT_TRUE(rig.Sent(kParam, kPattern).empty());
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seqivSetupErr);
    // A refused switch fails under the task's own text; the caption "Switch to image 2" is used
    // when the read-back does not confirm the image, as the next test shows.
    EXPECT_EQ(rig.LastText(), "Test pattern failed! Parameters setting not completed!");
}

TEST(DeviceTasks, ImageNotSelectedAfterTheSwitchEndsTheTask) {
    QIVTaskRig rig(1);
    ASSERT_TRUE(rig.sim.opened);
    rig.SetDevice(62, 0);
    // identify, read 62, ready wait, switch, finish wait answer; both tries of the read-back are refused,
    // so the selected image is not known to be image 2.
    rig.sim.system.QueueFault(sim::SimQIVFault::None, 5);
    rig.sim.system.QueueFault(sim::SimQIVFault::Refuse, 2);
    EXPECT_FALSE(RunQIVTestPatternTask(rig.env, "Test pattern", 1, Target(), 0x0300, kPattern));
    // One switch frame shows that the write itself went through, so the failure comes from the
    // read-back.
    EXPECT_EQ(rig.Sent(kParam, 0x31).size(), 1u);
    EXPECT_TRUE(rig.Sent(kParam, kPattern).empty());
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seqivSetupErr);
    // The task was given image 1, counted from 0, and the text counts from 1.
    EXPECT_EQ(rig.LastText(), "Switch to image 2 failed! Parameters setting not completed!");
}

}  // namespace
}  // namespace kav::vp
