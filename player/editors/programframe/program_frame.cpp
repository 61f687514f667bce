/*
 * Edits the play, schedule, background and music fields of one bound page and keeps a copy of them
 * in view_ for display. addcontent binds the page, and Refill copies its fields into the view. The
 * setters bring values into range or refuse them and pass a small lambda to Edit, which runs it
 * through the host and refills the view, so View() shows what was stored and not what was asked
 * for. Without a bound page the setters change nothing and the view holds its defaults.
 */
#include "player/editors/programframe/program_frame.h"

#include <algorithm>

#include "player/foundation/shared/month_days.h"
#include "player/model/core/play_page.h"

namespace kav::editors::programframe {

using kav::model::TPlayD3DBillList;

namespace {

// The program page's "no area" name and id.
constexpr const char* kNoArea = "\u65E0";
// Refill finds no area for this id as long as no area of the page carries it, so the view then
// shows playArea -1.
constexpr const char* kNoAreaId = "Nil";

// A stored day past its month's end (the 31st of a 30-day month, 29 February of a common year) is
// shown as the month's last day; a date that is no date at all as today.
QDate DateOf(int32_t year, int32_t month, int32_t day) {
    int fitted = day;
    kav::foundation::CheckDayOfMonth(year, month, day, fitted);
    const QDate date(year, month, fitted);
    return date.isValid() ? date : QDate::currentDate();
}

QTime TimeOf(int32_t hour, int32_t minute, int32_t second) {
    // QTime is invalid when a part is out of range, such as hour 24; the view then shows midnight.
    const QTime time(hour, minute, second);
    return time.isValid() ? time : QTime(0, 0);
}

}  // namespace

ProgramFrame::ProgramFrame(ProgramFrameHost host) : host_(std::move(host)) {}

// The frame doesn't own the page, and Edit and Refill follow this raw pointer. Bind another page
// or nullptr before the page is destroyed.
void ProgramFrame::addcontent(TPlayD3DBillList* program) {
    program_ = program;
    Refill();
}

void ProgramFrame::Refill() {
    // A fresh view each time: areaNames would otherwise grow with every refill, and playArea must
    // be -1 again when no area matches.
    view_ = ProgramFrameView{};
    if (!program_) return;
    const TPlayD3DBillList& p = *program_;
    view_.bound = true;
    view_.name = p.FPlayName;
    view_.playMode = p.FPlayMode;
    view_.playTime = p.FPlayTime;
    view_.playTimes = p.FPlayMainTimes;
    for (size_t i = 0; i < p.fPlayAreaList.size(); ++i) {
        const auto& area = *p.fPlayAreaList[i];
        view_.areaNames.push_back(area.PName());
        // The chosen area is found by its id, not by its name.
        if (area.ECuniqulid() == p.FPlayZoneUsid) view_.playArea = static_cast<int32_t>(i);
    }
    view_.areaTimes = p.FPlayZoneTimes;
    view_.datePeriod = p.fyear_Period;
    view_.startDate = DateOf(p.fyear_Period_startyear, p.fyear_Period_startmonth, p.fyear_Period_startday);
    view_.endDate = DateOf(p.fyear_Period_endyear, p.fyear_Period_endmonth, p.fyear_Period_endday);
    view_.timePeriod = p.ftime_Period;
    view_.startTime = TimeOf(p.ftime_Period_startHour, p.ftime_Period_startmin, p.ftime_Period_startsec);
    view_.endTime = TimeOf(p.ftime_Period_endHour, p.ftime_Period_endmin, p.ftime_Period_endsec);
    view_.weekPeriod = p.Fweek_Period;
    view_.weekMask = p.Fweek_Periodint;
    view_.background = p.FBackGround;
    view_.backMode = p.FBackMode;
    view_.singleColour = p.FBackColor_single;
    view_.gradientStyle = p.FBackGradientstyle;
    view_.gradient = p.BackColours();
    view_.staticTexture = p.FBackcustom_indexA;
    view_.animatedTexture = p.FBackcustom_indexB;
    view_.picture = p.FBackPicFileName;
    view_.pictureFit = p.FPicShowMode;
    view_.music = p.FBackMusicList;
    view_.musicVolume = p.FBackMusicvol;
}

// The lambda given to the host refers to p and change, which live on this call's stack, so the
// host must run it before apply returns and must not keep it. Refill comes afterwards because it
// reads the changed page.
void ProgramFrame::Edit(const std::function<void(TPlayD3DBillList&)>& change, bool background) {
    if (!program_) return;
    TPlayD3DBillList& p = *program_;
    const auto edit = [&] { change(p); };
    if (host_.apply)
        host_.apply(edit, background);
    else
        edit();
    Refill();
}

void ProgramFrame::SetPlayMode(int32_t mode) {
    const int32_t m = std::clamp(mode, static_cast<int32_t>(kav::model::kPlayFixedTime),
                                 static_cast<int32_t>(kav::model::kPlayThrough));
    Edit([m](TPlayD3DBillList& p) { p.FPlayMode = m; }, false);
}

void ProgramFrame::SetPlayTime(int32_t seconds) {
    // A week is 604800 seconds: 700000 becomes 604800, and 0 becomes 1.
    const int32_t s = std::clamp(seconds, kMinPlayTime, kMaxPlayTime);
    Edit([s](TPlayD3DBillList& p) { p.FPlayTime = s; }, false);
}

void ProgramFrame::SetPlayTimes(int32_t times) {
    const int32_t t = std::clamp(times, 1, kMaxPasses);
    Edit([t](TPlayD3DBillList& p) { p.FPlayMainTimes = t; }, false);
}

void ProgramFrame::SetPlayArea(int32_t index) {
    Edit(
        [index](TPlayD3DBillList& p) {
            // The index is checked here, against the list the edit works on. -1 or another index
            // outside it stores the no-area pair. Name and id are written together so that they
            // keep meaning the same area.
            if (index >= 0 && index < static_cast<int32_t>(p.fPlayAreaList.size())) {
                const auto& area = *p.fPlayAreaList[static_cast<size_t>(index)];
                p.FPlayZone = area.PName();
                p.FPlayZoneUsid = area.ECuniqulid();
            } else {
                p.FPlayZone = kNoArea;
                p.FPlayZoneUsid = kNoAreaId;
            }
        },
        false);
}

void ProgramFrame::SetAreaTimes(int32_t times) {
    const int32_t t = std::clamp(times, 1, kMaxPasses);
    Edit([t](TPlayD3DBillList& p) { p.FPlayZoneTimes = t; }, false);
}

bool ProgramFrame::SetDatePeriod(bool on, const QDate& start, const QDate& end) {
    // Checked even when `on` is false. A single day, with start equal to end, passes. A refusal
    // returns before Edit, so the host isn't called.
    if (!start.isValid() || !end.isValid() || end < start) return false;
    Edit(
        [&](TPlayD3DBillList& p) {
            // The dates are stored with the switch off too, so they are still there when it is
            // turned on again.
            p.fyear_Period = on;
            p.fyear_Period_startyear = start.year();
            p.fyear_Period_startmonth = start.month();
            p.fyear_Period_startday = start.day();
            p.fyear_Period_endyear = end.year();
            p.fyear_Period_endmonth = end.month();
            p.fyear_Period_endday = end.day();
        },
        false);
    return true;
}

bool ProgramFrame::SetTimePeriod(bool on, const QTime& start, const QTime& end) {
    // A range over midnight, such as 22:00 to 02:00, has its end before its start and is refused.
    if (!start.isValid() || !end.isValid() || end < start) return false;
    Edit(
        [&](TPlayD3DBillList& p) {
            p.ftime_Period = on;
            p.ftime_Period_startHour = start.hour();
            p.ftime_Period_startmin = start.minute();
            p.ftime_Period_startsec = start.second();
            p.ftime_Period_endHour = end.hour();
            p.ftime_Period_endmin = end.minute();
            p.ftime_Period_endsec = end.second();
        },
        false);
    return true;
}

void ProgramFrame::SetWeekPeriod(bool on) {
    Edit([on](TPlayD3DBillList& p) { p.Fweek_Period = on; }, false);
}

void ProgramFrame::SetWeekday(int dayOfWeek, bool on) {
    if (dayOfWeek < 1 || dayOfWeek > 7) return;
    Edit(
        [dayOfWeek, on](TPlayD3DBillList& p) {
            // With mask 255, day 3 off gives 255 & ~8 = 247, and on again 247 | 8 = 255; the other
            // days keep their bits.
            p.Fweek_Periodint =
                on ? p.Fweek_Periodint | WeekdayBit(dayOfWeek) : p.Fweek_Periodint & ~WeekdayBit(dayOfWeek);
        },
        false);
}

// Passes true to Edit, as the setters down to SetPictureFit do, so that the host learns the
// background changed; the music setters pass false.
void ProgramFrame::SetBackground(bool on) {
    Edit([on](TPlayD3DBillList& p) { p.FBackGround = on; }, true);
}

void ProgramFrame::SetBackMode(int32_t mode) {
    const int32_t m = std::clamp(mode, static_cast<int32_t>(ProgramBackMode::StaticTexture),
                                 static_cast<int32_t>(ProgramBackMode::SingleColour));
    Edit([m](TPlayD3DBillList& p) { p.FBackMode = m; }, true);
}

void ProgramFrame::SetSingleColour(int32_t bgr) {
    // Keeps the three colour bytes and drops the top one: 0x7F0000FF is stored as 0x0000FF.
    Edit([bgr](TPlayD3DBillList& p) { p.FBackColor_single = bgr & 0xFFFFFF; }, true);
}

void ProgramFrame::SetGradientStyle(int32_t style) {
    const int32_t s = std::clamp(style, 0, kGradientStyles - 1);
    Edit([s](TPlayD3DBillList& p) { p.FBackGradientstyle = s; }, true);
}

void ProgramFrame::SetGradientColour(int which, int32_t bgr) {
    if (which < 0 || which >= 7) return;
    Edit(
        [which, bgr](TPlayD3DBillList& p) {
            // The order of this table maps `which` 0 to 6 onto seven separate fields of the page.
            int32_t* colours[] = {&p.FBackColor_a, &p.FBackColor_b, &p.FBackColor_c, &p.FBackColor_d,
                                  &p.FBackColor_e, &p.FBackColor_f, &p.FBackColor_g};
            *colours[which] = bgr & 0xFFFFFF;
        },
        true);
}

void ProgramFrame::SetStaticTexture(int32_t number) {
    // Texture numbers count from 1; no upper limit is applied here.
    Edit([number](TPlayD3DBillList& p) { p.FBackcustom_indexA = std::max(1, number); }, true);
}

void ProgramFrame::SetAnimatedTexture(int32_t number) {
    Edit([number](TPlayD3DBillList& p) { p.FBackcustom_indexB = std::max(1, number); }, true);
}

void ProgramFrame::SetPicture(const std::string& file) {
    Edit([&file](TPlayD3DBillList& p) { p.FBackPicFileName = file; }, true);
}

void ProgramFrame::SetPictureFit(int32_t fit) {
    const int32_t f = std::clamp(fit, 0, 2);
    Edit([f](TPlayD3DBillList& p) { p.FPicShowMode = f; }, true);
}

void ProgramFrame::AddMusic(const std::vector<std::string>& files) {
    if (files.empty()) return;
    Edit(
        [&files](TPlayD3DBillList& p) {
            for (const std::string& file : files)
                if (!file.empty()) p.FBackMusicList.push_back(file);
        },
        false);
}

void ProgramFrame::RemoveMusic(int32_t index) {
    // Checked before Edit, so that -1 from a list without a selection doesn't reach the host or
    // erase outside the list.
    if (!program_ || index < 0 || index >= static_cast<int32_t>(program_->FBackMusicList.size())) return;
    Edit([index](TPlayD3DBillList& p) { p.FBackMusicList.erase(p.FBackMusicList.begin() + index); }, false);
}

int32_t ProgramFrame::MoveMusic(int32_t index, int delta) {
    if (!program_) return index;
    const auto count = static_cast<int32_t>(program_->FBackMusicList.size());
    // Just the sign of delta counts, and 0 moves down. At either end of the list `to` falls
    // outside it and the old index comes back without an edit.
    const int32_t to = index + (delta < 0 ? -1 : 1);
    if (index < 0 || index >= count || to < 0 || to >= count) return index;
    Edit(
        [index, to](TPlayD3DBillList& p) {
            std::swap(p.FBackMusicList[static_cast<size_t>(index)],
                      p.FBackMusicList[static_cast<size_t>(to)]);
        },
        false);
    return to;
}

void ProgramFrame::SetMusicVolume(int32_t percent) {
    const int32_t v = std::clamp(percent, 0, kMusicVolumeMax);
    Edit([v](TPlayD3DBillList& p) { p.FBackMusicvol = v; }, false);
}

}  // namespace kav::editors::programframe
