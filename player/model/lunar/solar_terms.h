#pragma once
// The 24 solar terms: the days (China standard time) on which the sun's apparent longitude reaches
// each multiple of 15 degrees, from the sun's position computed for the moment.
#include <QDate>
#include <string>

namespace kav::model {

// The date of solar term `n` of `year`, counting from the first term of January (0 = 小寒 at 285
// degrees, 1 = 大寒, 2 = 立春, ... 23 = 冬至). An invalid date for `n` outside 0..23.
QDate SolarTermDate(int year, int n);
// The same at another offset from universal time, in hours.
QDate SolarTermDate(int year, int n, double utcOffsetHours);
// The moment of that term as a Julian ephemeris day (terrestrial time); `n` must lie in 0..23.
double SolarTermJde(int year, int n);

// Name of a term in the order that starts with 立春 (0 = 立春 ... 23 = 大寒); empty outside 0..23.
std::string SolarTermName(int number);

// The sun's apparent geocentric longitude in degrees (0..360) at Julian ephemeris day `jde`.
double SunApparentLongitude(double jde);
// The nutation in longitude in degrees at `jde`.
double NutationInLongitude(double jde);

}  // namespace kav::model
