/*
 * Drives single register writes through the task against a simulated device and checks what the
 * task sent, asked, said and reported. A test typically seeds registers with SetDevice, queues the
 * user's answer where a question is expected, runs one request, then looks at the 0x31 write
 * frames and the last message. The number given to the rig picks the protocol generation, and with
 * it the register numbers and rules. Refusals and cancellations still return true; a write the
 * device rejects returns false.
 */
#include "config/link/videoproc/tasks/regwrite/write_com_para_task.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/tasks/screenwrite/testing/qiv_task_rig.h"
#include "config/model/common/shared_tables.h"
#include "config/model/common/testing/every_catalog.h"
#include "config/model/screen/format_text.h"
#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

using testing::QIVTaskRig;

constexpr std::uint8_t kParam = 0xB0;

// Addresses device 1 with the simulator's own model so that the device check passes. What sign
// means depends on the register: the part of a window register to change, or save (1) and clear
// (2) for the user mode.
QIVWriteComPara Request(std::uint8_t index, std::uint16_t value, std::uint16_t sign = 0) {
    QIVWriteComPara r;
    r.device = 1;
    r.type = sim::kSimQIVType;
    r.index = index;
    r.value = value;
    r.sign = sign;
    return r;
}

// For protocols 0 to 2 an entry is 0x31, register, low byte, high byte, so 0x0902 written to
// register 25 shows as 0x31, 25, 0x02, 0x09.
std::vector<std::vector<std::uint8_t>> SingleWrites(const QIVTaskRig& rig) {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& r : rig.Sent(kParam, 0x31))
        out.push_back(r.data);
    return out;
}

TEST(WriteComParaTask, HandlingClasses) {
    EXPECT_EQ(QIVHandlingOf(1, 66), QIVRegisterHandling{});
    EXPECT_EQ(QIVHandlingOf(2, 72), (QIVRegisterHandling{.readBlock = true, .report = true}));
    EXPECT_EQ(QIVHandlingOf(1, 61), (QIVRegisterHandling{.compare = true, .readOne = true, .report = true}));
    EXPECT_EQ(QIVHandlingOf(3, 54),
              (QIVRegisterHandling{.compare = true, .readBlock = true, .report = true}));
    EXPECT_EQ(QIVHandlingOf(3, 6), (QIVRegisterHandling{.compare = true, .report = true}));
    EXPECT_EQ(QIVHandlingOf(0, 43), (QIVRegisterHandling{.dependencies = true}));
    EXPECT_EQ(QIVHandlingOf(0, 23),
              (QIVRegisterHandling{.dependencies = true, .readBlock = true, .report = true}));
    // Generation 7 has no rules, so a value would be written with no comparison, read-back or data
    // report.
    EXPECT_EQ(QIVHandlingOf(7, 6), QIVRegisterHandling{});
}

TEST(WriteComParaTask, SameRotationIsRefused) {
    QIVTaskRig rig(1);
    ASSERT_TRUE(rig.sim.opened);
    // Sign 1 compares the low four bits alone: both words end in 3, so the difference in bit 11
    // does not count and nothing is written.
    rig.SetDevice(19, 0x0803);
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Rotate", Request(19, 0x0003, 1)));
    EXPECT_TRUE(SingleWrites(rig).empty());
    EXPECT_EQ(rig.Reports(QIVReport_Parameters).size(), 1u);
    EXPECT_EQ(rig.LastText(),
              "Parameters consistent with the video processor, please modify the parameters!");
}

TEST(WriteComParaTask, OpeningAWindowMergesTheBitIntoTheDevicesWord) {
    QIVTaskRig rig(1);
    rig.SetDevice(25, 0x0102);  // closed, rotation 2
    // Sign 11 takes bit 11 from 0x0800 into the device's 0x0102, giving 0x0902; the rotation in
    // the low bits survives.
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Open window 2", Request(25, 0x0800, 11)));
    EXPECT_EQ(SingleWrites(rig), (std::vector<std::vector<std::uint8_t>>{{0x31, 25, 0x02, 0x09}}));
    EXPECT_EQ(rig.Device(25), 0x0902);
    // Opening it again is refused.
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Open window 2", Request(25, 0x0800, 11)));
    EXPECT_EQ(SingleWrites(rig).size(), 1u);
}

TEST(WriteComParaTask, SavingIntoAnEmptyUserModeWritesItsBitAndQueriesIt) {
    QIVTaskRig rig(1);
    // Mode 3 travels as 2 and its flag is bit 8 + 2 = 10, so the word written is 0x00FF | 0x0400 =
    // 0x04FF. The flag is clear beforehand, which is why no question is expected.
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Save mode 3", Request(18, 2, 1)));
    EXPECT_TRUE(rig.sim.prompter.asked().empty());
    EXPECT_EQ(SingleWrites(rig), (std::vector<std::vector<std::uint8_t>>{{0x31, 18, 0xFF, 0x04}}));
    const auto user = rig.Reports(QIVReport_UserMode);
    ASSERT_EQ(user.size(), 1u);
    EXPECT_TRUE(std::any_cast<const cfg::tag_UserParameters&>(user[0].Record->Data).Mode_Status);
    EXPECT_EQ(user[0].Status.szMessagestr, "Save mode 3 successfully!");
}

TEST(WriteComParaTask, ProtocolThreeUserModeIsWrittenAsAListWithoutAQuery) {
    QIVTaskRig rig(3);
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Save mode 3", Request(54, 2, 1)));
    const auto writes = rig.Sent(kParam, 0x31);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{0x31, 0xC0, 54, 0xFF, 0x04}));
    // The follow-up query is tied to register 18, so saving through register 54 ends without one.
    EXPECT_TRUE(rig.Sent(kParam, 0x56).empty());
}

TEST(WriteComParaTask, ClearingAnEmptyUserModeWritesNothing) {
    QIVTaskRig rig(1);
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Clear mode 3", Request(18, 2, 2)));
    EXPECT_TRUE(SingleWrites(rig).empty());
    EXPECT_EQ(rig.LastText(), "No parameters in user mode 3!");
}

TEST(WriteComParaTask, ClearingAskesAndCancelKeepsTheMode) {
    QIVTaskRig rig(1);
    // 0x0400 is bit 10, the flag of mode 3; without it the task would stop before asking.
    rig.SetDevice(18, 0x0400);
    rig.sim.prompter.Queue(win::PromptResult::Cancel);
    // Cancelling is the user's decision, not a failure, so the task returns true.
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Clear mode 3", Request(18, 2, 2)));
    ASSERT_EQ(rig.sim.prompter.asked().size(), 1u);
    EXPECT_EQ(rig.sim.prompter.asked()[0].text, "Whether to clear parameters in user mode 3?");
    EXPECT_TRUE(SingleWrites(rig).empty());
    EXPECT_EQ(rig.LastText(), "Cancel clearing parameters in user mode 3!");
}

TEST(WriteComParaTask, FactoryResetIsWrittenWithoutComparisonAndReadBack) {
    QIVTaskRig rig(1);
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Factory reset", Request(72, 1)));
    EXPECT_EQ(SingleWrites(rig).size(), 1u);
    const auto reads = rig.Sent(kParam, 0x36);
    ASSERT_EQ(reads.size(), 1u);  // only the block read-back
    // The whole block of 172 registers is read from register 0; a comparison would have added a
    // one-register read before it.
    EXPECT_EQ(reads[0].data, (std::vector<std::uint8_t>{0x36, 0, 172, 0}));
    EXPECT_EQ(rig.Reports(QIVReport_Parameters).size(), 1u);
}

TEST(WriteComParaTask, VgaAutoAdjustIsWrittenAlone) {
    QIVTaskRig rig(1);
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "VGA", Request(66, 1)));
    EXPECT_EQ(SingleWrites(rig).size(), 1u);
    EXPECT_TRUE(rig.Sent(kParam, 0x36).empty());
    EXPECT_TRUE(rig.Reports(QIVReport_Parameters).empty());
}

TEST(WriteComParaTask, GenerationZeroCropAsksToCloseTheOverlayFirst) {
    QIVTaskRig rig(0);
    rig.SetDevice(18, 1);  // image 2 open
    rig.SetDevice(33, 1);  // graphic overlay on
    rig.sim.prompter.Queue(win::PromptResult::Ok);
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Crop", Request(23, 1)));
    ASSERT_EQ(rig.sim.prompter.asked().size(), 1u);
    EXPECT_EQ(rig.sim.prompter.asked()[0].text,
              "Before opening the Image crop, need to turn of the Graphic overlay first, whether or not to "
              "continue?");
    // With both features on, the task picks the overlay as the blocker and leaves image 2 open.
    // The closing write must come before the crop write.
    EXPECT_EQ(SingleWrites(rig),
              (std::vector<std::vector<std::uint8_t>>{{0x31, 33, 0, 0}, {0x31, 23, 1, 0}}));
    EXPECT_EQ(rig.Device(23), 1);
}

// The question before a feature that needs another turned off, and the refusal after No, are in the
// console's language.
TEST(WriteComParaTask, GenerationZeroQuestionsAreInTheWindowLanguage) {
    constexpr const char* kAsk =
        "Before opening the %s, need to turn of the %s first, whether or not to continue?";
    constexpr const char* kRefusal = "Please turn off the %s before opening the %s!";
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"es", "tr", "kk"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        // Looked up after the language is set, because the lookup returns the text of the language
        // current at that moment.
        const std::string crop = win::_("Image crop"), overlay = win::_("Graphic overlay");
        QIVTaskRig rig(0);
        rig.SetDevice(18, 1);  // image 2 open
        rig.SetDevice(33, 1);  // graphic overlay on
        rig.sim.prompter.Queue(win::PromptResult::Cancel);
        EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Crop", Request(23, 1)));
        ASSERT_EQ(rig.sim.prompter.asked().size(), 1u);
        EXPECT_EQ(rig.sim.prompter.asked()[0].text, cfg::FormatText(win::_(kAsk), {crop, overlay}));
        // The question names the wanted feature first, the refusal names the blocking one first,
        // hence the swapped words.
        EXPECT_EQ(rig.LastText(), cfg::FormatText(win::_(kRefusal), {overlay, crop}));
    }
    cfg::testing::ExpectEveryLanguageTranslates({kAsk, kRefusal});
}

TEST(WriteComParaTask, GenerationZeroRefusesTheSameSourceKindOnBothImages) {
    QIVTaskRig rig(0);
    // The high byte is image 1's source, 1 for HDMI; the requested 0 is DVI for image 2, and these
    // two count as the same kind.
    rig.SetDevice(53, 0x0102);  // image 1 HDMI
    EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Source", Request(53, 0, 1)));
    EXPECT_TRUE(SingleWrites(rig).empty());
    EXPECT_EQ(rig.LastText(),
              "Because the signal source of image 1 is HDMI, it is not support to set DVI of the same source "
              "type to "
              "the signal source of image 2!");
}

// The refusal of a second source of image 1's kind is in the console's language.
TEST(WriteComParaTask, GenerationZeroSameSourceKindRefusalIsInTheWindowLanguage) {
    constexpr const char* kRefusal =
        "Because the signal source of image 1 is %s, it is not support to set %s of the same source type to "
        "the signal source of image 2!";
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"fr", "pt", "vi"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        QIVTaskRig rig(0);
        rig.SetDevice(53, 0x0102);  // image 1 HDMI
        EXPECT_TRUE(RunQIVWriteComParaTask(rig.env, "Source", Request(53, 0, 1)));
        EXPECT_TRUE(SingleWrites(rig).empty());
        EXPECT_EQ(rig.LastText(), cfg::FormatText(win::_(kRefusal), {win::_("HDMI"), win::_("DVI")}));
    }
    cfg::testing::ExpectEveryLanguageTranslates({kRefusal});
}

TEST(WriteComParaTask, RefusedWriteFails) {
    QIVTaskRig rig(1);
    // A register write carries four data bytes (0x31, register, low, high) and gets the answer 2,
    // which the task takes as a refusal. The comparison read goes out under 0x36, so this handler
    // does not touch it.
    rig.sim.system.AddHandler(kParam, 0x31, [](sim::SimQIVDevice&, const sim::SimQIVRequest& r) {
        // Reads still work; writes are refused.
        return std::optional<std::vector<std::uint8_t>>(
            std::vector<std::uint8_t>{static_cast<std::uint8_t>(r.data.size() == 4 ? 2 : 0)});
    });
    // 80 must differ from the simulated register's value: an equal value would end in the
    // comparison with true, before any write.
    EXPECT_FALSE(RunQIVWriteComParaTask(rig.env, "Brightness", Request(6, 80)));
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seqivSetupErr);
    EXPECT_EQ(rig.LastText(), "Brightness failed! Parameters setting not completed!");
}

}  // namespace
}  // namespace kav::vp
