#pragma once
// Time scales of the calendar computations: terrestrial time (the time of the sun's and moon's
// theories, as Julian ephemeris days) against universal time, and the civil date of a moment at a
// given offset from universal time.
#include <QDate>
#include <functional>

namespace kav::model {

// China standard time, UTC+8, in hours.
inline constexpr double kChinaStandardTime = 8.0;

// Terrestrial time minus universal time in seconds for a decimal year (observed values up to the
// present, a prediction beyond).
double DeltaTSeconds(double year);

// The civil date at `utcOffsetHours` of the moment `jde` (Julian ephemeris day, terrestrial time).
QDate CivilDateOfJde(double jde, double utcOffsetHours);

// The civil date at `utcOffsetHours` of a moment first known roughly, within `marginDays`: the
// precise moment (`precise`, computed only when needed) decides when the rough one lies that close
// to a midnight.
QDate CivilDateOfMoment(double roughJde, double marginDays, double utcOffsetHours,
                        const std::function<double()>& precise);

// The offset of the published Chinese calendar at the moment `jde`: Beijing local mean time
// (UTC+7:45:40, longitude 116°25') from 1912 to 1928, when the observatory of Beijing computed the
// calendar for its own meridian; China standard time otherwise.
double CalendarUtcOffsetHours(double jde);

}  // namespace kav::model
