#pragma once
// New moons: the moments at which the moon's apparent geocentric longitude equals the sun's.
#include <QDate>

namespace kav::model {

// The moment (Julian ephemeris day) of new moon number `k`, counted from the new moon of
// 6 January 2000 (k = 0); negative before it.
double NewMoonJde(int k);

// The number of the last new moon whose calendar day is `date` or earlier.
int LastNewMoonOnOrBefore(const QDate& date);

// The day of new moon `k` in the time of the published calendar (CalendarUtcOffsetHours).
QDate NewMoonDate(int k);

}  // namespace kav::model
