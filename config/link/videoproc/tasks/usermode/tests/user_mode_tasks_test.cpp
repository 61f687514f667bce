/*
 * Runs the tasks that read, save, clear and load user modes against a simulated device, and checks
 * the frames sent, the questions asked, the reports and the final text. On generation 0 a mode
 * lives in a flash sector of its own and counts as held when the sector starts with the mark byte,
 * so most tests prepare sectors through Gen0Rig. On later generations the bits of device word 18
 * tell which modes are held. Answers to questions and simulated faults must be queued before the
 * task starts, because it uses them while it runs.
 */
#include "config/link/videoproc/tasks/usermode/user_mode_tasks.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/tasks/screenwrite/testing/qiv_task_rig.h"
#include "config/link/videoproc/tasks/screenwrite/write_task_helpers.h"
#include "config/link/videoproc/tasks/usermode/user_mode_image.h"
#include "config/model/common/shared_tables.h"
#include "config/model/common/testing/every_catalog.h"
#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

using testing::QIVTaskRig;

// Base of the mode sectors. Mode n starts n * 0x1000 above it, so mode 2 is at 0x9A000 and mode 3
// at 0x9B000.
constexpr std::uint32_t kSignal = 0x98000;
// Command codes by which the tests pick frames out of what the rig sent.
constexpr std::uint8_t kFlashRead = 0x72, kFlashErase = 0x70, kMemoryWrite = 0x60, kControl = 0xA0;

QIVUserModeRequest Mode(std::uint8_t mode) {
    return {1, sim::kSimQIVType, mode, false};
}

// Gives the same layout for any type. The 244 returns in the sector read as a length of 245, one
// more for the mark byte in front.
QIVModeLayout Layout(std::uint16_t) {
    return {kSignal, 244};
}

// A generation-0 rig whose profile keeps the modes where the simulated model does.
struct Gen0Rig : QIVTaskRig {
    // The same base as in Layout: the reading task is handed Layout, while the saving, clearing
    // and loading tasks are not. Both ways must lead to the sectors that HoldMode fills.
    Gen0Rig() : QIVTaskRig(0) { profile.Mode_Firmware_Signal = kSignal; }

    // Mode m holds the given parameters (index, value).
    void HoldMode(std::uint8_t mode, std::initializer_list<std::pair<std::size_t, std::uint16_t>> values) {
        std::vector<std::uint8_t> bytes(1 + kQIVModeImageSize, 0);
        // The mark alone makes a mode held, so HoldMode with an empty list gives a held mode whose
        // values are all zero.
        bytes[0] = kQIVModeMark;
        for (const auto& [i, v] : values) {
            // Entry i starts at byte 1 + 4 * i, behind the mark, low byte first. For {5, 80} byte
            // 21 is 80 and byte 22 is 0.
            bytes[1 + 4 * i] = static_cast<std::uint8_t>(v & 0xFF);
            bytes[2 + 4 * i] = static_cast<std::uint8_t>(v >> 8);
        }
        sim.system.WithDevices(
            [&](auto& devices) { devices[0].WriteFlash(QIVModeSectorAddress(kSignal, mode), bytes); });
    }
    // Reads the place of the mark, to see whether an erase reached the sector.
    std::uint8_t FirstByte(std::uint8_t mode) {
        return sim.system.WithDevices(
            [&](auto& devices) { return devices[0].ReadFlash(QIVModeSectorAddress(kSignal, mode), 1)[0]; });
    }
};

// Insists on exactly one user-mode report. Otherwise it records a failure and returns an empty
// record, so the caller continues without indexing a missing report.
cfg::tag_UserParameters UserReport(QIVTaskRig& rig) {
    const auto reports = rig.Reports(QIVReport_UserMode);
    if (reports.size() != 1) {
        ADD_FAILURE() << "user-mode reports: " << reports.size();
        return {};
    }
    return std::any_cast<const cfg::tag_UserParameters&>(reports[0].Record->Data);
}

TEST(UserModeTasks, ReadingAnEmptyModeOnProtocolTwoSendsNoQuery) {
    QIVTaskRig rig(2);
    ASSERT_TRUE(rig.sim.opened);
    // No mode bit is set, so the task can answer from this word and has no need to query the mode.
    rig.SetDevice(18, 0x0000);
    EXPECT_TRUE(RunQIVReadModeUserTask(rig.env, Layout, "Read user mode", Mode(0)));
    EXPECT_TRUE(rig.Sent(0xB0, 0x56).empty());
    const auto mode = UserReport(rig);
    EXPECT_FALSE(mode.Mode_Status);
    EXPECT_EQ(mode.Mode_Num, 0);
    EXPECT_EQ(mode.QIV_Type, sim::kSimQIVType);
    EXPECT_EQ(rig.Reports(QIVReport_Parameters).size(), 1u);  // the mode word
    // The mode number is zero-based on this protocol, and the text adds one: mode 0 is shown as
    // user mode 1.
    EXPECT_EQ(rig.LastText(), "No parameters in user mode 1!");
}

TEST(UserModeTasks, ReadingAHeldModeOnProtocolOneQueriesIt) {
    QIVTaskRig rig(1);
    // Bit 8 + index marks a held mode: 8 + 2 = 10, and 1 << 10 is 0x0400.
    rig.SetDevice(18, 0x0400);  // mode 2 (index 2) holds parameters
    rig.SetDevice(6, 42);
    EXPECT_TRUE(RunQIVReadModeUserTask(rig.env, Layout, "Read user mode", Mode(2)));
    ASSERT_EQ(rig.Sent(0xB0, 0x56).size(), 1u);
    const auto mode = UserReport(rig);
    EXPECT_TRUE(mode.Mode_Status);
    EXPECT_EQ(mode.Mode_Num, 2);
    EXPECT_NE(std::find(mode.Para.begin(), mode.Para.end(), cfg::tag_QIVonePara{6, 42}), mode.Para.end());
    EXPECT_EQ(rig.LastText(), "Read user mode successfully!");
}

TEST(UserModeTasks, ReadingProtocolZeroReadsTheModeSector) {
    Gen0Rig rig;
    EXPECT_TRUE(RunQIVReadModeUserTask(rig.env, Layout, "Read user mode", Mode(2)));
    const auto reads = rig.Sent(kFlashRead);
    ASSERT_EQ(reads.size(), 1u);
    // Start address 0x9A000 with the low byte first, then the length 245 in the same order.
    EXPECT_EQ(reads[0].data, (std::vector<std::uint8_t>{0x00, 0xA0, 0x09, 0x00, 245, 0, 0, 0}));
    EXPECT_FALSE(UserReport(rig).Mode_Status);
    // Here the number is already one-based and is shown as it was given, unlike on protocol 2
    // above.
    EXPECT_EQ(rig.LastText(), "No parameters in user mode 2!");

    // A fresh rig, because UserReport accepts only one user-mode report per rig.
    Gen0Rig held;
    held.HoldMode(2, {{5, 80}});
    EXPECT_TRUE(RunQIVReadModeUserTask(held.env, Layout, "Read user mode", Mode(2)));
    const auto mode = UserReport(held);
    EXPECT_TRUE(mode.Mode_Status);
    // The report counts from zero, so mode 2 of the request appears as 1.
    EXPECT_EQ(mode.Mode_Num, 1);
    EXPECT_NE(std::find(mode.Para.begin(), mode.Para.end(), cfg::tag_QIVonePara{5, 80}), mode.Para.end());
}

TEST(UserModeTasks, SavingOverAHeldModeAsksAndCancelLeavesTheFlash) {
    Gen0Rig rig;
    rig.HoldMode(1, {});
    rig.sim.prompter.Queue(win::PromptResult::Cancel);
    // Cancelling is a normal ending: the task returns true and the link's result stays seOK,
    // though nothing is written and no update code is sent.
    EXPECT_TRUE(RunQIVSaveModeTask(rig.env, "Save user mode", 1, rig.para));
    ASSERT_EQ(rig.sim.prompter.asked().size(), 1u);
    EXPECT_EQ(rig.sim.prompter.asked()[0].text, "User mode 1 has parameters, whether or not covered?");
    EXPECT_TRUE(rig.Sent(kMemoryWrite).empty());
    EXPECT_TRUE(rig.Sent(kControl).empty());
    EXPECT_EQ(rig.LastText(), "User mode 1 has parameters!");
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seOK);
}

// The questions and reports of the user modes are in the console's language.
TEST(UserModeTasks, QuestionsAndReportsAreInTheWindowLanguage) {
    // Builds the expected text from the current translation. A translation that lost its %d would
    // make replace throw, as find would return npos.
    const auto numbered = [](const char* key, int mode) {
        std::string text = win::_(key);
        text.replace(text.find("%d"), 2, std::to_string(mode));
        return text;
    };
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"es", "tr", "kk"}) {
        SCOPED_TRACE(std::string(code));
        // Set before the tasks run, so that their texts and the expected ones are looked up in the
        // same language.
        win::SetTranslationLanguage(code);
        Gen0Rig empty;
        EXPECT_TRUE(RunQIVReadModeUserTask(empty.env, Layout, "Read user mode", Mode(2)));
        EXPECT_EQ(empty.LastText(), numbered("No parameters in user mode %d!", 2));

        Gen0Rig held;
        held.HoldMode(1, {});
        held.sim.prompter.Queue(win::PromptResult::Cancel);
        EXPECT_TRUE(RunQIVSaveModeTask(held.env, "Save user mode", 1, held.para));
        ASSERT_EQ(held.sim.prompter.asked().size(), 1u);
        EXPECT_EQ(held.sim.prompter.asked()[0].text,
                  numbered("User mode %d has parameters, whether or not covered?", 1));
        EXPECT_EQ(held.LastText(), numbered("User mode %d has parameters!", 1));
    }
    // Covers further texts of the user modes that the two tasks above do not bring up, in all the
    // catalogs.
    cfg::testing::ExpectEveryLanguageTranslates(
        {"No parameters in user mode %d!", "User mode %d has parameters, whether or not covered?",
         "User mode %d has parameters!", "Whether to clear parameters in user mode %d?",
         "Cancel clearing parameters in user mode %d!", "Writing parameters to user mode %d flash",
         "Update user mode %d parameters", "Erase user mode %d flash"});
}

TEST(UserModeTasks, SavingWritesTheImageThenTheUpdateCode) {
    Gen0Rig rig;
    rig.para.Brightness = 66;
    EXPECT_TRUE(RunQIVSaveModeTask(rig.env, "Save user mode", 4, rig.para));
    // The sector holds no mark, so there is nothing to overwrite and no question is asked.
    EXPECT_TRUE(rig.sim.prompter.asked().empty());
    std::vector<std::uint8_t> image;
    for (const auto& w : rig.Sent(kMemoryWrite)) {
        ASSERT_GE(w.data.size(), 8u);
        // The first eight bytes of each write are skipped and the rest is joined in sending order.
        // The result must equal the image exactly, so a lost, repeated or misplaced piece shows
        // up.
        image.insert(image.end(), w.data.begin() + 8, w.data.end());
    }
    const QIVModeImage expected = BuildQIVModeSaveImage(rig.para);
    EXPECT_EQ(image, std::vector<std::uint8_t>(expected.begin(), expected.end()));
    const auto control = rig.Sent(kControl);
    ASSERT_EQ(control.size(), 1u);
    // The last byte is the number of the saved mode.
    EXPECT_EQ(control[0].data, (std::vector<std::uint8_t>{0x08, 0x0F, 0x00, 4}));
    EXPECT_EQ(control[0].dst, 0xF100);
    EXPECT_EQ(rig.LastText(), "Save user mode successfully!");
}

TEST(UserModeTasks, RefusedMemoryWriteFails) {
    Gen0Rig rig;
    // Faults are used up in request order: two requests go through normally, and the refusals
    // start with the first memory write. An extra request ahead of the write would shift them and
    // break the test.
    rig.sim.system.QueueFault(sim::SimQIVFault::None, 2);  // identify, sector read
    rig.sim.system.QueueFault(sim::SimQIVFault::Refuse, 2);
    EXPECT_FALSE(RunQIVSaveModeTask(rig.env, "Save user mode", 1, rig.para));
    // After a failed write the update code must not follow, or the device would be told to store
    // an incomplete image.
    EXPECT_TRUE(rig.Sent(kControl).empty());
    EXPECT_EQ(rig.LastText(), "Writing parameters to user mode 1 flash failed!");
}

TEST(UserModeTasks, ClearingAsksThenErasesTheSector) {
    Gen0Rig rig;
    rig.HoldMode(3, {{0, 1}});
    rig.sim.prompter.Queue(win::PromptResult::Ok);
    EXPECT_TRUE(RunQIVClearModeTask(rig.env, "Clear user mode", Mode(3)));
    EXPECT_EQ(rig.sim.prompter.asked().at(0).text, "Whether to clear parameters in user mode 3?");
    const auto erase = rig.Sent(kFlashErase);
    ASSERT_EQ(erase.size(), 1u);
    // Start address 0x9B000, the sector of mode 3, low byte first, followed by a count of 1.
    EXPECT_EQ(erase[0].data, (std::vector<std::uint8_t>{0x00, 0xB0, 0x09, 0x00, 1, 0, 0, 0}));
    // Erased flash reads 0xFF, so the mark is gone and the mode counts as empty.
    EXPECT_EQ(rig.FirstByte(3), 0xFF);
    EXPECT_EQ(rig.Sent(kControl).at(0).data, (std::vector<std::uint8_t>{0x04, 0x10, 0x00, 0x10}));
    EXPECT_EQ(rig.LastText(), "Clear user mode successfully!");

    // An empty mode is not erased; a cancelled clearing neither.
    Gen0Rig empty;
    EXPECT_TRUE(RunQIVClearModeTask(empty.env, "Clear user mode", Mode(3)));
    EXPECT_TRUE(empty.Sent(kFlashErase).empty());
    EXPECT_EQ(empty.LastText(), "No parameters in user mode 3!");
    Gen0Rig cancelled;
    cancelled.HoldMode(3, {});
    cancelled.sim.prompter.Queue(win::PromptResult::Cancel);
    EXPECT_TRUE(RunQIVClearModeTask(cancelled.env, "Clear user mode", Mode(3)));
    EXPECT_TRUE(cancelled.Sent(kFlashErase).empty());
    EXPECT_EQ(cancelled.LastText(), "Cancel clearing parameters in user mode 3!");
}

TEST(UserModeTasks, LoadingAModeReadsTheBlockBack) {
    Gen0Rig rig;
    rig.HoldMode(2, {{5, 91}});
    rig.sim.system.WithDevices([](auto& devices) { devices[0].params[254] = 2; });  // busy for two polls
    EXPECT_TRUE(RunQIVSetupModeTask(rig.env, "Load user mode", Mode(2)));
    // Differs from the saving code in its first byte, 0x07 instead of 0x08; the last byte is again
    // the mode number.
    EXPECT_EQ(rig.Sent(kControl).at(0).data, (std::vector<std::uint8_t>{0x07, 0x0F, 0x00, 2}));
    // Two polls find the device busy and the third finds it idle.
    EXPECT_EQ(rig.Sent(0xA1, 6).size(), 3u);
    const auto blocks = rig.Reports(QIVReport_Parameters);
    ASSERT_EQ(blocks.size(), 1u);
    const auto& block = std::any_cast<const cfg::tag_QIVParameters&>(blocks[0].Record->Data);
    // The value 91 was stored only in the mode's sector, so finding it in the parameter block
    // shows that the mode was loaded and then read back.
    EXPECT_EQ(QIVValueOf(block, 5), 91);
    EXPECT_EQ(rig.LastText(), "Load user mode successfully!");
}

TEST(UserModeTasks, LoadingFailsWhenTheDeviceStaysBusyOrTheModeIsEmpty) {
    Gen0Rig rig;
    rig.HoldMode(2, {});
    // Keeps the device busy for longer than the task is willing to poll.
    rig.sim.system.WithDevices([](auto& devices) { devices[0].params[254] = 1000; });
    EXPECT_FALSE(RunQIVSetupModeTask(rig.env, "Load user mode", Mode(2)));
    // The limit is derived from QIVIdlePolls for this call, so the test follows a change of that
    // number.
    EXPECT_EQ(rig.Sent(0xA1, 6).size(), 2 * QIVIdlePolls(rig.call) + 1);
    EXPECT_EQ(rig.LastText(), "Load user mode failed!");

    Gen0Rig empty;
    // An empty mode is no failure: the task returns true with a message and sends no load code,
    // whereas the timeout above returns false.
    EXPECT_TRUE(RunQIVSetupModeTask(empty.env, "Load user mode", Mode(2)));
    EXPECT_TRUE(empty.Sent(kControl).empty());
    EXPECT_EQ(empty.LastText(), "No parameters in user mode 2!");
}

TEST(UserModeTasks, AnotherModelIsRefusedBeforeAnyFlashAccess) {
    Gen0Rig rig;
    QIVUserModeRequest r = Mode(1);
    // One above the simulated type, so identification succeeds but the comparison does not.
    r.type = static_cast<std::uint16_t>(sim::kSimQIVType + 1);
    EXPECT_FALSE(RunQIVClearModeTask(rig.env, "Clear user mode", r));
    // Clearing would otherwise begin by reading the sector for its mark, so no flash read means
    // the refusal came first.
    EXPECT_TRUE(rig.Sent(kFlashRead).empty());
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seQIVTypeErr);
    EXPECT_EQ(rig.LastText(), "Video processor type is different! Please reconnect!");
}

TEST(UserModeTasks, LaterGenerationsSaveThroughTheModeRegister) {
    QIVTaskRig rig(1);
    EXPECT_TRUE(RunQIVSaveModeTask(rig.env, "Save user mode", 2, rig.para));
    // No image is sent on this generation. Saving shows up as the mode's bit in word 18, again
    // 0x0400 for mode 2; the mask leaves the other bits of the word unchecked.
    EXPECT_TRUE(rig.Sent(kMemoryWrite).empty());
    EXPECT_EQ(rig.Device(18) & 0x0400, 0x0400);
}

}  // namespace
}  // namespace kav::vp
