#pragma once
// Month lengths of the Gregorian calendar and the check of a day against its month.
namespace kav::foundation {

bool IsGregorianLeapYear(int year);

// 31 for months 1, 3, 5, 7, 8, 10 and 12; 30 for 4, 6, 9 and 11; for February and any other month
// number 29 in a leap year, else 28.
int DaysInMonth(int year, int month);

// outDay = day, then: false when any input is 0; true when the day fits the month; otherwise
// outDay = the month's last day and false.
bool CheckDayOfMonth(int year, int month, int day, int& outDay);

}  // namespace kav::foundation
