#pragma once
// When a program may play: a date range, a daily time window and a weekday mask, each consulted only
// while its flag is set. A program page holds them; the renderer's schedule entries copy them.
#include <cstdint>

namespace kav::model {

struct TPlayPeriods {
    // The date range, both ends included.
    bool fyear_Period = false;
    int32_t fyear_Period_startyear = 0;
    int32_t fyear_Period_endyear = 0;
    int32_t fyear_Period_startmonth = 0;
    int32_t fyear_Period_endmonth = 0;
    int32_t fyear_Period_startday = 0;
    int32_t fyear_Period_endday = 0;
    // The daily time window, start included, end excluded.
    bool ftime_Period = false;
    int32_t ftime_Period_startHour = 0;
    int32_t ftime_Period_endHour = 0;
    int32_t ftime_Period_startmin = 0;
    int32_t ftime_Period_endmin = 0;
    int32_t ftime_Period_startsec = 0;
    int32_t ftime_Period_endsec = 0;
    // The weekdays: bit 1 Monday .. bit 7 Sunday (bit 0 is never consulted); every day by default.
    bool Fweek_Period = false;
    int32_t Fweek_Periodint = 255;

    // Some period is in use.
    bool UsesPeriod() const { return fyear_Period || ftime_Period || Fweek_Period; }
    TPlayPeriods& Periods() { return *this; }
    const TPlayPeriods& Periods() const { return *this; }
};

}  // namespace kav::model
