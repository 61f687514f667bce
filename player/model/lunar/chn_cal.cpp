#include "player/model/lunar/chn_cal.h"

#include <cstdio>

#include "player/model/lunar/solar_terms.h"

namespace kav::model {

void TChnCal::SetDateTime(const QDateTime& value) {
    FDateTime = value;
    LunarDate lunar;
    if (!SolarToLunar(value.date(), lunar)) return;
    FLunar = lunar;
    if (lunar.year == FLastYear) return;
    FLastYear = lunar.year;
    FcnYear = std::to_string(lunar.year);
    // Both names follow the lunar year, so that the days before the lunar new year keep the old
    // year's stem-branch together with its animal.
    FcnYearGanZhi = GanZhiName(YearGanZhiNumber(lunar.year));
    FcnYearAnimal = AnimalName(ZodiacNumber(lunar.year));
}

void SolarTermCountdown(std::string& text, const QDate& date) {
    const int month = date.month();
    const QDate terms[3] = {
        SolarTermDate(date.year(), 2 * month - 2),
        SolarTermDate(date.year(), 2 * month - 1),
        month == 12 ? SolarTermDate(date.year() + 1, 0) : SolarTermDate(date.year(), 2 * month),
    };
    auto name = [month](int k) { return SolarTermName((2 * month + k + 20) % 24); };
    for (int k = 0; k < 3; ++k) {
        if (terms[k] == date) {
            text = "今日" + name(k);
            return;
        }
    }
    // The next of the three terms after the date (the last one always lies in the next month).
    int next = 2;
    for (int k = 0; k < 3; ++k) {
        if (terms[k] > date) {
            next = k;
            break;
        }
    }
    char days[24];
    std::snprintf(days, sizeof days, "%02lld", static_cast<long long>(date.daysTo(terms[next])));
    text = "距" + name(next) + days + "天";
}

}  // namespace kav::model
