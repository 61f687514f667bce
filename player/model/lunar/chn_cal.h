#pragma once
// The Chinese-calendar texts of one date-time for the clock: the lunar year number, its stem-branch
// name and its zodiac animal, and the countdown to the next solar term.
#include <QDateTime>
#include <string>

#include "player/model/lunar/chinese_calendar.h"

namespace kav::model {

class TChnCal {
  public:
    const QDateTime& DateTime() const { return FDateTime; }
    // Stores the value and recomputes the texts when its lunar year differs from the last one; a date
    // outside the calendar's range leaves every text as it was.
    void SetDateTime(const QDateTime& value);

    const std::string& cnYear() const { return FcnYear; }
    const std::string& cnYearGanZhi() const { return FcnYearGanZhi; }
    const std::string& cnYearAnimal() const { return FcnYearAnimal; }
    // The lunar date of the last successful conversion.
    const LunarDate& Lunar() const { return FLunar; }

  private:
    QDateTime FDateTime;
    std::string FcnYear;
    std::string FcnYearGanZhi;
    std::string FcnYearAnimal;
    LunarDate FLunar;
    int FLastYear = 0;
};

// "今日" + the term's name on the day of one of this month's terms or next month's first term,
// otherwise "距" + the next of them + the days left (at least two digits) + "天".
void SolarTermCountdown(std::string& text, const QDate& date);

}  // namespace kav::model
