/*
 * Derives month lengths from the Gregorian leap rule and clamps a day to them.
 */
#include "player/foundation/shared/month_days.h"

namespace kav::foundation {

bool IsGregorianLeapYear(int year) {
    // Century years are leap years only when 400 divides them: 2000 is one, 2100 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        default:
            return IsGregorianLeapYear(year) ? 29 : 28;
    }
}

bool CheckDayOfMonth(int year, int month, int day, int& outDay) {
    // Set before the first return, so outDay has a value on every path.
    outDay = day;
    if (year == 0 || month == 0 || day == 0) return false;
    int last = DaysInMonth(year, month);
    if (day <= last) return true;
    outDay = last;
    return false;
}

}  // namespace kav::foundation
