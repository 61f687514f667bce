// The program-page frame's logic over a real program page: every edit lands in the page's own field,
// values are kept in their ranges, and the host hears which edits touch the background.
#include "player/editors/programframe/program_frame.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/win/clock.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"

namespace kav::editors::programframe {
namespace {

using kav::model::TPlayD3DBillList;

// Gives each test a fresh page already bound to a fresh frame. The host given to the frame counts
// the edits passed to it, so a test can check both what reached the page and how it was reported.
class ProgramFrameTest : public ::testing::Test {
  protected:
    // The clock stands still at 2026-12-17 10:30, so the times a new page starts with don't depend
    // on when the test runs.
    ProgramFrameTest()
        : clock_(std::chrono::sys_days{std::chrono::year{2026} / std::chrono::December / 17} +
                 std::chrono::hours(10) + std::chrono::minutes(30)),
          page_("Program Page-1", 1, clock_),
          frame_({[this](const std::function<void()>& edit, bool background) {
              // The frame hands its change over as a function, and the page stays unchanged until
              // the host calls it. backgrounds_ counts only the edits flagged as touching the
              // background, so it never exceeds applied_.
              ++applied_;
              backgrounds_ += background ? 1 : 0;
              edit();
          }}) {
        frame_.addcontent(&page_);
    }

    // The order of these members matters: page_ is constructed from clock_, and frame_ comes last
    // so that it is destroyed before the page it is bound to.
    kav::win::ManualClock clock_;
    TPlayD3DBillList page_;
    int applied_ = 0;
    int backgrounds_ = 0;
    ProgramFrame frame_;
};

TEST_F(ProgramFrameTest, ShowsTheNewPagesValues) {
    const ProgramFrameView& v = frame_.View();
    EXPECT_TRUE(v.bound);
    EXPECT_EQ(v.name, "Program Page-1");
    EXPECT_EQ(v.playMode, 2);
    EXPECT_EQ(v.playTime, 600);
    EXPECT_EQ(v.playArea, -1);
    EXPECT_EQ(v.startDate, QDate(page_.fyear_Period_startyear, page_.fyear_Period_startmonth,
                                 page_.fyear_Period_startday));
    EXPECT_EQ(v.startDate, v.endDate);
    EXPECT_EQ(v.startTime.minute(), 30);
    // All eight bits are set, bit 0 included, although the weekdays use only bits 1 to 7.
    EXPECT_EQ(v.weekMask, 255);
    EXPECT_EQ(v.backMode, 4);
    // 13395456 is 0xCC6600, which read as 0x00BBGGRR is blue 204, green 102 and red 0.
    EXPECT_EQ(v.singleColour, 13395456);
    EXPECT_EQ(v.musicVolume, 100);
    // Binding null unbinds the page, and later setters must return without calling the host. The
    // zero count also shows that binding a page isn't reported as an edit.
    frame_.addcontent(nullptr);
    EXPECT_FALSE(frame_.View().bound);
    frame_.SetPlayTime(5);  // nothing bound: nothing happens
    EXPECT_EQ(applied_, 0);
}

TEST_F(ProgramFrameTest, PlayLengthEditsAreKeptInRange) {
    // The rows run in order on one page, and field is a function so that it reads the value after
    // the edit. A new page starts in mode 2, so the first row moves it to 0; the 2 expected for
    // mode 7 then comes from clamping, not from the starting value.
    const struct {
        const char* name;
        std::function<void()> edit;
        std::function<int32_t()> field;
        int32_t expected;
    } cases[] = {
        {"fixed time", [&] { frame_.SetPlayMode(0); }, [&] { return page_.FPlayMode; }, 0},
        {"mode past the last", [&] { frame_.SetPlayMode(7); }, [&] { return page_.FPlayMode; }, 2},
        {"play time", [&] { frame_.SetPlayTime(90); }, [&] { return page_.FPlayTime; }, 90},
        {"zero seconds", [&] { frame_.SetPlayTime(0); }, [&] { return page_.FPlayTime; }, 1},
        {"play times", [&] { frame_.SetPlayTimes(3); }, [&] { return page_.FPlayMainTimes; }, 3},
        {"no passes", [&] { frame_.SetPlayTimes(-2); }, [&] { return page_.FPlayMainTimes; }, 1},
        {"area passes", [&] { frame_.SetAreaTimes(4); }, [&] { return page_.FPlayZoneTimes; }, 4},
        {"volume", [&] { frame_.SetMusicVolume(140); }, [&] { return page_.FBackMusicvol; }, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        EXPECT_EQ(c.field(), c.expected);
    }
    EXPECT_EQ(frame_.View().playTimes, 1) << "the view follows the page";
    EXPECT_EQ(backgrounds_, 0);
}

TEST_F(ProgramFrameTest, TheFixedAreaIsNamedByTheAreasId) {
    for (const char* name : {"Text-1", "Clock-1"}) {
        // Name and id are set before the move, because push_back hands the area over to the page
        // and leaves this pointer empty.
        auto area = std::make_unique<kav::model::TElementContainer>("text", 1, 0, page_.FPlayName,
                                                                    page_.FPlayUniqustr, name, 0, 0, 32, 16);
        area->SetPName(name);
        area->SetECuniqulid(std::string("{id-") + name + "}");
        page_.fPlayAreaList.push_back(std::move(area));
    }
    // The areas were added directly to the page, so it is bound again before the view is read.
    frame_.addcontent(&page_);
    EXPECT_EQ(frame_.View().areaNames, (std::vector<std::string>{"Text-1", "Clock-1"}));
    frame_.SetPlayArea(1);
    EXPECT_EQ(page_.FPlayZone, "Clock-1");
    EXPECT_EQ(page_.FPlayZoneUsid, "{id-Clock-1}");
    EXPECT_EQ(frame_.View().playArea, 1);
    // Index -1 means no fixed area. It is stored as two marker texts, not as empty strings.
    frame_.SetPlayArea(-1);
    EXPECT_EQ(page_.FPlayZone, "\u65E0");
    EXPECT_EQ(page_.FPlayZoneUsid, "Nil");
}

// A stored day past its month's end shows as the month's last day; a month that is none as today.
TEST_F(ProgramFrameTest, StoredDaysPastTheMonthsEndShowAsItsLastDay) {
    // The day is cut back, not carried into the next month: 2024-02-30 shows as 29 February, not 1
    // March. Month 13 can't be cut back this way, so the system's current date is shown, not the
    // date of clock_.
    const struct {
        int32_t year, month, day;
        QDate shown;
    } cases[] = {
        {2024, 2, 30, QDate(2024, 2, 29)},  // leap year
        {2100, 2, 29, QDate(2100, 2, 28)},  // a century is no leap year
        {2000, 2, 29, QDate(2000, 2, 29)},  // unless it divides by 400
        {2023, 4, 31, QDate(2023, 4, 30)}, {2023, 13, 5, QDate::currentDate()},
    };
    for (const auto& c : cases) {
        page_.fyear_Period_startyear = page_.fyear_Period_endyear = c.year;
        page_.fyear_Period_startmonth = page_.fyear_Period_endmonth = c.month;
        page_.fyear_Period_startday = page_.fyear_Period_endday = c.day;
        frame_.addcontent(&page_);
        EXPECT_EQ(frame_.View().startDate, c.shown) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(frame_.View().endDate, c.shown) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(ProgramFrameTest, SchedulesAreStoredAndBackwardRangesRefused) {
    EXPECT_TRUE(frame_.SetDatePeriod(true, QDate(2027, 1, 2), QDate(2027, 3, 4)));
    EXPECT_TRUE(page_.fyear_Period);
    EXPECT_EQ(page_.fyear_Period_startyear, 2027);
    EXPECT_EQ(page_.fyear_Period_startmonth, 1);
    EXPECT_EQ(page_.fyear_Period_startday, 2);
    EXPECT_EQ(page_.fyear_Period_endmonth, 3);
    EXPECT_EQ(page_.fyear_Period_endday, 4);
    EXPECT_FALSE(frame_.SetDatePeriod(true, QDate(2027, 3, 4), QDate(2027, 1, 2)));
    EXPECT_EQ(page_.fyear_Period_startmonth, 1) << "a refused range changes nothing";

    EXPECT_TRUE(frame_.SetTimePeriod(true, QTime(8, 0, 0), QTime(18, 30, 15)));
    EXPECT_EQ(page_.ftime_Period_endHour, 18);
    EXPECT_EQ(page_.ftime_Period_endmin, 30);
    EXPECT_EQ(page_.ftime_Period_endsec, 15);
    // A daily window can't run past midnight: 19:00 to 18:00 is refused as a whole, so the start
    // hour stays 8.
    EXPECT_FALSE(frame_.SetTimePeriod(true, QTime(19, 0, 0), QTime(18, 0, 0)));
    EXPECT_EQ(page_.ftime_Period_startHour, 8);

    // Bit 1 is Monday, bit 7 Sunday.
    frame_.SetWeekPeriod(true);
    // Switching the week period on leaves the mask at 255. Clearing bit 7 (128) and bit 1 (2)
    // gives 125, and setting Monday again gives 127.
    frame_.SetWeekday(7, false);
    frame_.SetWeekday(1, false);
    EXPECT_TRUE(page_.Fweek_Period);
    EXPECT_EQ(page_.Fweek_Periodint, 255 & ~(1 << 7) & ~(1 << 1));
    frame_.SetWeekday(1, true);
    frame_.SetWeekday(8, false);  // not a day
    EXPECT_EQ(page_.Fweek_Periodint, 255 & ~(1 << 7));
}

TEST_F(ProgramFrameTest, BackgroundEditsAskForTheBackgroundAgain) {
    frame_.SetBackground(true);
    frame_.SetBackMode(3);
    frame_.SetPicture("/pictures/sky.jpg");
    frame_.SetPictureFit(1);
    // Gradient colours are indexed from 0, so 6 is the last of the seven and lands in
    // FBackColor_g. It is stored even though the mode set above is 3.
    frame_.SetGradientColour(6, 0x123456);
    frame_.SetGradientStyle(30);
    frame_.SetSingleColour(0x00FF00);
    EXPECT_TRUE(page_.FBackGround);
    EXPECT_EQ(page_.FBackMode, 3);
    EXPECT_EQ(page_.FBackPicFileName, "/pictures/sky.jpg");
    EXPECT_EQ(page_.FPicShowMode, 1);
    EXPECT_EQ(page_.FBackColor_g, 0x123456);
    EXPECT_EQ(page_.FBackGradientstyle, kGradientStyles - 1);
    EXPECT_EQ(page_.FBackColor_single, 0x00FF00);
    EXPECT_EQ(backgrounds_, 7);
    EXPECT_EQ(applied_, 7);
}

TEST_F(ProgramFrameTest, MusicListIsEditedInPlace) {
    frame_.AddMusic({"/m/a.mp3", "", "/m/b.mp3", "/m/c.mp3"});
    EXPECT_EQ(page_.FBackMusicList, (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
    // MoveMusic returns the row where the entry ends up, so a caller can keep it selected: row 2
    // moved by -1 swaps with row 1 and returns 1. At the edge the entry keeps its row.
    EXPECT_EQ(frame_.MoveMusic(2, -1), 1);
    EXPECT_EQ(page_.FBackMusicList, (std::vector<std::string>{"/m/a.mp3", "/m/c.mp3", "/m/b.mp3"}));
    EXPECT_EQ(frame_.MoveMusic(0, -1), 0) << "the first stays first";
    frame_.RemoveMusic(0);
    // Two entries are left at this point, so row 9 doesn't exist and the call changes nothing.
    frame_.RemoveMusic(9);
    EXPECT_EQ(frame_.View().music, (std::vector<std::string>{"/m/c.mp3", "/m/b.mp3"}));
    // Music edits don't count as background edits, although the fields are named as back music.
    EXPECT_EQ(backgrounds_, 0);
}

}  // namespace
}  // namespace kav::editors::programframe
