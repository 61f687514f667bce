/*
 * Turns moments of terrestrial time into civil dates by subtracting the fitted time difference and
 * adding the zone offset. Callers holding a cheap estimate go through CivilDateOfMoment, which
 * settles for it unless a midnight is near and otherwise passes the precise moment to
 * CivilDateOfJde. The functions share no state.
 */
#include "player/model/lunar/astro_time.h"

#include <cmath>

namespace kav::model {

// Polynomial fits of the observed and predicted values (good to a few seconds for 1900-2100).
double DeltaTSeconds(double year) {
    if (year < 1920) {
        const double t = year - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
    }
    if (year < 1941) {
        const double t = year - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (year < 1961) {
        const double t = year - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (year < 1986) {
        const double t = year - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (year < 2005) {
        const double t = year - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * std::pow(t, 4) +
               0.00002373599 * std::pow(t, 5);
    }
    if (year < 2050) {
        const double t = year - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    // At 2050 this gives -20 + 32 * 2.3 * 2.3 - 56.28 = 93.0, the value the branch above reaches
    // there, so the curve has no jump at the change of formula.
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

QDate CivilDateOfJde(double jde, double utcOffsetHours) {
    const double year = 2000.0 + (jde - 2451545.0) / 365.25;
    const double universal = jde - DeltaTSeconds(year) / 86400.0;
    const double civil = universal + utcOffsetHours / 24.0;
    // Julian days begin at noon and civil days at midnight, hence the half day: 2451544.5, the
    // midnight that opens 1 January 2000, becomes 2451545, the number QDate gives that day.
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(civil + 0.5)));
}

QDate CivilDateOfMoment(double roughJde, double marginDays, double utcOffsetHours,
                        const std::function<double()>& precise) {
    const double year = 2000.0 + (roughJde - 2451545.0) / 365.25;
    const double civil = roughJde - DeltaTSeconds(year) / 86400.0 + utcOffsetHours / 24.0 + 0.5;
    const double sinceMidnight = civil - std::floor(civil);
    // Both ends of the day are tested, since an error of marginDays could carry the moment across
    // either midnight. With a margin of 0.5 or more the precise moment is always computed.
    if (sinceMidnight > marginDays && sinceMidnight < 1.0 - marginDays)
        return QDate::fromJulianDay(static_cast<qint64>(std::floor(civil)));
    return CivilDateOfJde(precise(), utcOffsetHours);
}

double CalendarUtcOffsetHours(double jde) {
    constexpr double kJanuary1912 = 2419402.5;  // 1912-01-01 00:00 UT
    constexpr double kJanuary1929 = 2425612.5;  // 1929-01-01 00:00 UT
    constexpr double kBeijingMeanTime = 7.0 + 45.0 / 60.0 + 40.0 / 3600.0;
    return jde >= kJanuary1912 && jde < kJanuary1929 ? kBeijingMeanTime : kChinaStandardTime;
}

}  // namespace kav::model
