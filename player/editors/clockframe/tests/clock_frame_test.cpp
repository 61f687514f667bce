/*
 * Drives ClockFrame against a real "datetime" area, without widgets, and checks what lands in the
 * clock element, the view and the host messages. The fixture's host callbacks record into vectors,
 * so a test calls a handler and then compares the element with the recorded reports. Tests of
 * handlers call Bind first, which selects the area and forgets that selection's report; tests
 * about the selection itself call addcontent directly. Several tests raise benter, and the colour
 * test Colorenter, because those flags mark a change as the operator's.
 */
#include "player/editors/clockframe/clock_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_container.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::clockframe {
namespace {

using kav::model::TElementContainer;
using kav::model::TMDateTimeN;
using kav::render::canvas::DatetimeStyle;
using kav::render::canvas::sdatetimeInfo;

class ClockFrameTest : public ::testing::Test {
  protected:
    // The clock kind is registered before the area is built on the factory, and the frame comes
    // last. The area stays empty here, so the first addcontent in a test has to create the element
    // unless the test added one itself.
    ClockFrameTest() {
        kav::model::RegisterClockKind(factory);
        area = std::make_unique<TElementContainer>("datetime", 3, 0, "Program1", "{prog}", "Area1", 10, 20,
                                                   128, 64, factory);
        area->SetBorderWidth(1);
        frame = std::make_unique<ClockFrame>(Host());
    }
    kav::editors::elementframe::ElementFrameHost Host() {
        kav::editors::elementframe::ElementFrameHost host;
        // Each report is kept as a pair in the order background, file, which is how the expected
        // values below are to be read.
        host.updateareaproper = [this](bool bk, bool file) { messages.emplace_back(bk, file); };
        // Every family counts as installed except "NoSuchFont", so font results do not depend on
        // the machine running the test.
        host.fontInstalled = [](const std::string& family) { return family != "NoSuchFont"; };
        // Read when the frame asks, not when the host is built. While picture is empty the answer
        // is that of a cancelled file dialog.
        host.choosePicture = [this] { return picture; };
        host.datetimeplay = [this](const sdatetimeInfo& info, kav::model::TElement* element) {
            previews.emplace_back(info, element);
        };
        return host;
    }
    TMDateTimeN& Clock() { return *frame->Element(); }
    // Clears only the messages, so later counts start from zero; the preview started by the
    // selection stays in previews.
    void Bind() {
        frame->addcontent(area.get(), 3);
        messages.clear();
    }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    // Members are destroyed in reverse order, so the frame goes before the area whose element it
    // points to, and the area before its factory.
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<ClockFrame> frame;
    std::vector<std::pair<bool, bool>> messages;
    std::vector<std::pair<sdatetimeInfo, kav::model::TElement*>> previews;
    std::optional<std::string> picture;
};

TEST_F(ClockFrameTest, EmptyAreaGetsOneClockNotifiesOnceAndStartsThePreview) {
    frame->addcontent(area.get(), 3);
    ASSERT_EQ(area->ElementList.size(), 1u);
    const TMDateTimeN& clock = Clock();
    EXPECT_EQ(clock.ElementName, "日期时间1");
    EXPECT_EQ(clock.FileName(), clock.ElementName);
    // SelElementName holds the element's unique id, not its display name.
    EXPECT_EQ(area->SelElementName(), clock.Uniqulid());
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, false}}));
    ASSERT_EQ(previews.size(), 1u);
    // The area sits at 10,20 and measures 128 by 64, so cx is 10 + 128 = 138 and cy is 20 + 64 =
    // 84. Areaid is 2 for an area bound with index 3.
    const sdatetimeInfo& info = previews[0].first;
    EXPECT_EQ(previews[0].second, &clock);
    EXPECT_EQ(info.Areaid, 2);
    EXPECT_EQ(info.style, DatetimeStyle::Clock);
    // Right and bottom edges, not sizes.
    EXPECT_EQ(std::make_tuple(info.x, info.y, info.cx, info.cy, info.border),
              std::make_tuple(10, 20, 138, 84, 1));

    // A second selection keeps the element; a pending image change skips the notification once.
    frame->bimage_change = true;
    frame->addcontent(area.get(), 3);
    EXPECT_EQ(area->ElementList.size(), 1u);
    // Still the one message of the first selection: this test does not go through Bind, so nothing
    // was cleared in between.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(frame->bimage_change);
}

TEST_F(ClockFrameTest, FormatCombosOfferTwentyDateNamesOfTheShippedCatalog) {
    Bind();
    const ClockFrameView& v = frame->View();
    ASSERT_EQ(v.ymdNames.size(), 20u);
    EXPECT_EQ(v.ymdNames.front(), "2000年12月30日");
    EXPECT_EQ(v.ymdNames.back(), "30-12-2000");
    EXPECT_EQ(v.weekNames.size(), 11u);
    EXPECT_EQ(v.weekNames[1], "Monday");
    EXPECT_EQ(v.hnsNames.size(), 19u);
}

TEST_F(ClockFrameTest, ShortDateListAndEmptyWeekListLeaveTheirCombosEmpty) {
    struct Case {
        const char* json;
        size_t ymd, week, hns;
    };
    // Two date entries give no names and three give one, while a single week entry already gives
    // one. An empty list and a missing key both leave the combo empty.
    const Case cases[] = {
        {R"({"ymd_list":[{"name":"a"},{"name":"b"}],"week_list":[],"hns_list":[{"name":"h"}]})", 0, 0, 1},
        {R"({"ymd_list":[{"name":"a"},{"name":"b"},{"name":"c"}],"week_list":[{"name":"w"}]})", 1, 1, 0},
        {R"({})", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Passed to the frame by address, so it is declared first and outlives the frame.
        const auto catalog = nlohmann::ordered_json::parse(c.json);
        // Hides the fixture's frame for this loop. All cases share the fixture's area, so the
        // first one creates the clock and the later ones find it there.
        ClockFrame frame(Host(), &catalog);
        frame.addcontent(area.get(), 3);
        EXPECT_EQ(frame.View().ymdNames.size(), c.ymd) << c.json;
        EXPECT_EQ(frame.View().weekNames.size(), c.week) << c.json;
        EXPECT_EQ(frame.View().hnsNames.size(), c.hns) << c.json;
    }
}

TEST_F(ClockFrameTest, TheLastShownItemOfEachGroupStaysShown) {
    Bind();
    frame->benter = true;
    frame->DigitalItemCheck(DigitalItem::Date, false);
    frame->DigitalItemCheck(DigitalItem::Week, false);
    frame->DigitalItemCheck(DigitalItem::Time, false);
    EXPECT_FALSE(Clock().FShowYMD);
    EXPECT_FALSE(Clock().FShowWeek);
    EXPECT_TRUE(Clock().FShowHNS);
    EXPECT_EQ(messages.size(), 2u);  // the refused uncheck changes and reports nothing

    // The order decides which item survives: Solar and Year go first, which leaves Month as the
    // last one and its uncheck refused.
    frame->LunarItemCheck(LunarItem::Solar, false);
    frame->LunarItemCheck(LunarItem::Year, false);
    frame->LunarItemCheck(LunarItem::Month, false);
    EXPECT_TRUE(Clock().FLunarShowMonth);
    EXPECT_FALSE(Clock().FLunarShowYear || Clock().FLunarShowSolar);

    // Checking another lets the last one go.
    frame->LunarItemCheck(LunarItem::Year, true);
    frame->LunarItemCheck(LunarItem::Month, false);
    EXPECT_FALSE(Clock().FLunarShowMonth);
    EXPECT_TRUE(Clock().FLunarShowYear);

    // Outside the control (filling) nothing is written.
    frame->benter = false;
    frame->DigitalItemCheck(DigitalItem::Date, true);
    EXPECT_FALSE(Clock().FShowYMD);
}

TEST_F(ClockFrameTest, MoveButtonsClampAtZeroAndSkipHiddenTexts) {
    Bind();
    TMDateTimeN& c = Clock();
    c.FBShowDate = true;
    frame->UnitChange(static_cast<int>(DialUnit::Date));
    // Both offsets start at 0, so these moves change no position, yet they still count as manual
    // placement and clear FAutoReset.
    frame->Move(MoveDirection::Left);
    frame->Move(MoveDirection::Up);
    EXPECT_EQ(std::make_pair(c.FDateLabelX, c.FDateLabelY), std::make_pair(0, 0));
    EXPECT_FALSE(c.FAutoReset);
    // Each press moves by one: three right and one left give X = 2, and one down gives Y = 1.
    for (int i = 0; i < 3; ++i)
        frame->Move(MoveDirection::Right);
    frame->Move(MoveDirection::Down);
    frame->Move(MoveDirection::Left);
    EXPECT_EQ(std::make_pair(c.FDateLabelX, c.FDateLabelY), std::make_pair(2, 1));

    // The static text is hidden: nothing moves and AutoReset stays.
    frame->RestoreDefault();
    // RestoreDefault turns FAutoReset back on but leaves the offsets alone, which is why the
    // date's Y is still 1 at the end of this test.
    EXPECT_TRUE(c.FAutoReset);
    // Taken after RestoreDefault, so only a report from the refused move could change the count.
    const size_t sent = messages.size();
    frame->UnitChange(static_cast<int>(DialUnit::ConstText));
    frame->Move(MoveDirection::Right);
    EXPECT_EQ(c.FConstLabelX, 0);
    EXPECT_TRUE(c.FAutoReset);
    EXPECT_EQ(messages.size(), sent);

    // "Analog Clock" only clears AutoReset.
    frame->UnitChange(static_cast<int>(DialUnit::Clock));
    frame->Move(MoveDirection::Down);
    EXPECT_FALSE(c.FAutoReset);
    EXPECT_EQ(std::make_tuple(c.FConstLabelY, c.FDateLabelY, c.FWeekLabelY), std::make_tuple(0, 1, 0));
}

TEST_F(ClockFrameTest, FontSizeBelowSevenBecomesSevenWithoutARedraw) {
    Bind();
    frame->benter = true;
    // The return value is what the size box has to show afterwards, so a typed 5 comes back as 7.
    EXPECT_EQ(frame->FontSizeChange(FontSlot::Time, 5), 7);
    EXPECT_EQ(Clock().FTimeFont.size, 7);
    EXPECT_EQ(frame->FontSizeChange(FontSlot::Lunar, 30), 30);
    EXPECT_EQ(Clock().FLunarFont.size, 30);
    // The Dial slot has no font of its own: it writes to the text chosen by UnitChange, here the
    // week label.
    frame->UnitChange(static_cast<int>(DialUnit::Week));
    frame->FontSizeChange(FontSlot::Dial, 3);
    EXPECT_EQ(Clock().FWeekFont.size, 7);
    // Holds for the accepted size 30 as well as the raised ones, and for the unit change.
    EXPECT_TRUE(messages.empty());
}

TEST_F(ClockFrameTest, MarkChangesLeaveAutomaticHandsButHandStyleDoesNot) {
    Bind();
    frame->benter = true;
    // Changing the hands keeps FautoClockhand set; the mark change below is what clears it.
    frame->HandChange(0, 3, 3, 1);
    EXPECT_TRUE(Clock().FautoClockhand);
    EXPECT_EQ(Clock().FHourHandWidth, 3);
    frame->MarkChange(MarkRow::Minute, 2, 4);
    EXPECT_FALSE(Clock().FautoClockhand);
    EXPECT_EQ(std::make_pair(Clock().Fmindotstyle, Clock().Fmindotsize), std::make_pair(2, 4));
}

TEST_F(ClockFrameTest, MissingFontsBecomeTheFallbackOnFill) {
    // The element is added by hand so that its fonts can be set before the frame first sees it;
    // addcontent then binds this one instead of creating another.
    kav::model::TElement* made = area->AddItem("c", "datetime", "", "");
    auto& clock = dynamic_cast<TMDateTimeN&>(*made);
    clock.FTimeFont.name = "NoSuchFont";
    clock.FLunarFont.name = "DejaVu Sans";
    frame->addcontent(area.get(), 3);
    EXPECT_EQ(clock.FTimeFont.name, "Tahoma");
    EXPECT_EQ(clock.FLunarFont.name, "DejaVu Sans");
}

TEST_F(ClockFrameTest, ColoursNeedAnOpenedPicker) {
    Bind();
    // No picker was opened, so the colour is dropped.
    frame->TimeTextColour(0x123456);
    EXPECT_NE(Clock().FConstTxtColor, 0x123456);
    frame->Colorenter = true;
    frame->TimeTextColour(0x123456);
    EXPECT_EQ(Clock().FConstTxtColor, 0x123456);
    // The flag is used up by one colour, so each further change needs the picker opened again.
    EXPECT_FALSE(frame->Colorenter);
}

TEST_F(ClockFrameTest, PictureBackgroundWithoutItsFileFallsBackToPlainColourOnCancel) {
    kav::model::TElement* made = area->AddItem("c", "datetime", "", "");
    auto& clock = dynamic_cast<TMDateTimeN&>(*made);
    clock.FBackground.FBkground = true;
    clock.FBackground.FBkShowMode = kav::model::kBackgroundPicture;
    // The file is never created in the temporary folder, so the picture cannot be found, and the
    // empty picture member answers the request for another one as a cancel.
    clock.FBackground.FBkPicName = (home / "gone.png").string();
    frame->addcontent(area.get(), 3);
    EXPECT_EQ(clock.FBackground.FBkShowMode, kav::model::kBackgroundColour);
    EXPECT_EQ(frame->Background().View().bkShowMode, kav::model::kBackgroundColour);
    // The fallback is reported with the file flag set, and ahead of any other message from this
    // selection.
    EXPECT_EQ(messages.front(), std::make_pair(false, true));
}

}  // namespace
}  // namespace kav::editors::clockframe
