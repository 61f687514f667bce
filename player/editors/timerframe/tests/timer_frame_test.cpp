/*
 * Drives TimerFrame without widgets: the fixture builds an empty "timer" area, gives the frame a
 * host made of recording lambdas, and the tests call the handlers directly. A test then checks the
 * live timer element together with what was recorded, so both the stored value and the number of
 * reports to the main window are covered. The guard benter is set by hand here, in the role the
 * form plays around user input.
 */
#include "player/editors/timerframe/timer_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "player/model/core/element_container.h"
#include "player/model/timer/timer_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::timerframe {
namespace {

using kav::model::TElementContainer;
using kav::model::TMTimer;
using kav::render::canvas::DatetimeStyle;

class TimerFrameTest : public ::testing::Test {
  protected:
    TimerFrameTest() {
        kav::model::RegisterTimerKind(factory);
        area = std::make_unique<TElementContainer>("timer", 2, 0, "Program1", "{prog}", "Area1", 0, 0, 128,
                                                   64, factory);
        kav::editors::elementframe::ElementFrameHost host;
        host.updateareaproper = [this](bool bk, bool file) { messages.emplace_back(bk, file); };
        host.fontInstalled = [](const std::string&) { return true; };
        host.datetimeplay = [this](const kav::render::canvas::sdatetimeInfo& info, kav::model::TElement*) {
            styles.push_back(info.style);
        };
        frame = std::make_unique<TimerFrame>(std::move(host), [this](const std::string& current) {
            formats.push_back(current);
            return typed;
        });
        // The area starts empty, so this creates the timer and also reports once. Clearing the
        // list afterwards lets the tests count only the messages they cause themselves.
        frame->addcontent(area.get(), 2);
        messages.clear();
    }
    TMTimer& Timer() { return *frame->Element(); }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    // Declared before the frame so that it is destroyed after it, because the frame borrows the
    // area and its element.
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<TimerFrame> frame;
    std::vector<std::pair<bool, bool>> messages;
    std::vector<DatetimeStyle> styles;
    std::vector<std::string> formats;
    std::optional<std::string> typed;
};

TEST_F(TimerFrameTest, EmptyAreaGetsOneTimerAndItsPreview) {
    ASSERT_EQ(area->ElementList.size(), 1u);
    EXPECT_EQ(Timer().ElementName, "计时1");
    EXPECT_EQ(Timer().FileName(), "计时1");
    // Exactly one entry: the binding in the fixture starts the preview once.
    EXPECT_EQ(styles, std::vector<DatetimeStyle>{DatetimeStyle::Timer});
}

TEST_F(TimerFrameTest, TargetTextSplitsIntoDateAndTime) {
    frame->TargetChange("2030-05-06 10:20:30");
    EXPECT_EQ(Timer().FArriveDate, "2030-05-06");
    EXPECT_EQ(Timer().FArriveTime, "10:20:30");
    // One message for two fields, and benter was never set, since the target may change at any
    // time.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(TargetText(Timer().FArriveDate, Timer().FArriveTime), "2030-05-06 10:20:30");
}

TEST_F(TimerFrameTest, TheLastShownPartStaysShown) {
    frame->benter = true;
    // A new timer shows days only.
    frame->PartCheck(TimerPart::Day, false);
    EXPECT_TRUE(Timer().FText.showDay);
    EXPECT_TRUE(messages.empty());
    frame->PartCheck(TimerPart::Second, true);
    // Second is on by now, so two parts are shown and Day may go. That leaves Second alone, and
    // the next uncheck is refused.
    frame->PartCheck(TimerPart::Day, false);
    EXPECT_FALSE(Timer().FText.showDay);
    frame->PartCheck(TimerPart::Second, false);
    EXPECT_TRUE(Timer().FText.showSecond);
}

TEST_F(TimerFrameTest, GuardedControlsWriteOnlyWhileEntered) {
    const std::string unit = Timer().FText.hourUnit;
    frame->FontNameChange("DejaVu Sans");
    frame->UnitText(TimerPart::Hour, "hrs");
    EXPECT_NE(Timer().FMFont.name, "DejaVu Sans");
    EXPECT_EQ(Timer().FText.hourUnit, unit);
    frame->benter = true;
    frame->UnitText(TimerPart::Hour, "hrs");
    frame->DigitCount(TimerPart::Minute, 3);
    EXPECT_EQ(Timer().FText.hourUnit, "hrs");
    EXPECT_EQ(Timer().FText.minLength, 3);
    // A size of 3 comes back as 7, and the element gets the corrected value rather than the typed
    // one.
    EXPECT_EQ(frame->FontSizeChange(3), 7);
    EXPECT_EQ(Timer().FMFont.size, 7);
    EXPECT_EQ(messages.size(), 2u);  // the size waits for the next change
}

TEST_F(TimerFrameTest, CustomFormatStoresTheAcceptedText) {
    typed = "还有#D天";
    frame->FormatButton();
    EXPECT_EQ(Timer().FFormatStr, "还有#D天");
    typed.reset();
    // The dialog is offered the text stored by the first call, but answers nothing, so the element
    // stays as it was and no second message is sent.
    frame->FormatButton();
    EXPECT_EQ(Timer().FFormatStr, "还有#D天");
    EXPECT_EQ(formats, (std::vector<std::string>{"", "还有#D天"}));
    EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
}  // namespace kav::editors::timerframe
