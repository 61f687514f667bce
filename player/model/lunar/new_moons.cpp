/*
 * Finds new moons in two stages: a closed formula for lunation k gives a rough moment, and
 * iteration on the difference between the moon's and the sun's apparent longitudes refines it.
 * NewMoonDate pays for the long series only when the rough moment falls near a midnight.
 * LastNewMoonOnOrBefore searches with those same dates, so its month boundaries agree with them
 * day for day. The same nutation function enters both longitudes and so cancels out of their
 * difference.
 */
#include "player/model/lunar/new_moons.h"

#include <array>
#include <cmath>
#include <numbers>

#include "player/model/lunar/astro_time.h"
#include "player/model/lunar/moon_series.h"
#include "player/model/lunar/solar_terms.h"

namespace kav::model {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kSynodicMonth = 29.530588861;
constexpr double kFirstNewMoonJde = 2451550.09766;  // k = 0

// The planetary arguments' constant parts and rates per lunation, in degrees, and their
// coefficients in days.
struct PlanetaryTerm {
    double base;
    double perLunation;
    double coefficient;
};
constexpr std::array<PlanetaryTerm, 14> kPlanetary = {{
    {299.77, 0.107408, 0.000325},
    {251.88, 0.016321, 0.000165},
    {251.83, 26.651886, 0.000164},
    {349.42, 36.412478, 0.000126},
    {84.66, 18.206239, 0.000110},
    {141.74, 53.303771, 0.000062},
    {207.14, 2.453732, 0.000060},
    {154.84, 7.306860, 0.000056},
    {34.52, 27.261239, 0.000047},
    {207.19, 0.121824, 0.000042},
    {291.34, 1.844379, 0.000040},
    {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035},
    {331.55, 3.592518, 0.000023},
}};

// The moment of the new moon from the mean lunation and its periodic corrections (within about 20
// seconds of the precise moment).
double ApproximateNewMoonJde(int k) {
    const double kk = k;
    // Julian centuries from lunation 0, as about 1236.85 lunations fill 36525 days.
    const double t = kk / 1236.85;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    double jde =
        kFirstNewMoonJde + kSynodicMonth * kk + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    // Scales the larger of the terms that contain m, once for m and squared for 2 * m; the
    // smallest ones go without it.
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = (2.5534 + 29.10535670 * kk - 0.0000014 * t2 - 0.00000011 * t3) * kDegree;
    const double mp =
        (201.5643 + 385.81693528 * kk + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) * kDegree;
    const double f =
        (160.7108 + 390.67050284 * kk - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) * kDegree;
    const double om = (124.7746 - 1.56375588 * kk + 0.0020672 * t2 + 0.00000215 * t3) * kDegree;
    using std::sin;
    jde += -0.40720 * sin(mp) + 0.17241 * e * sin(m) + 0.01608 * sin(2 * mp) + 0.01039 * sin(2 * f) +
           0.00739 * e * sin(mp - m) - 0.00514 * e * sin(mp + m) + 0.00208 * e * e * sin(2 * m) -
           0.00111 * sin(mp - 2 * f) - 0.00057 * sin(mp + 2 * f) + 0.00056 * e * sin(2 * mp + m) -
           0.00042 * sin(3 * mp) + 0.00042 * e * sin(m + 2 * f) + 0.00038 * e * sin(m - 2 * f) -
           0.00024 * e * sin(2 * mp - m) - 0.00017 * sin(om) - 0.00007 * sin(mp + 2 * m) +
           0.00004 * sin(2 * mp - 2 * f) + 0.00004 * sin(3 * m) + 0.00003 * sin(mp + m - 2 * f) +
           0.00003 * sin(2 * mp + 2 * f) - 0.00003 * sin(mp + m + 2 * f) + 0.00003 * sin(mp - m + 2 * f) -
           0.00002 * sin(mp - m - 2 * f) - 0.00002 * sin(3 * mp + m) + 0.00002 * sin(4 * mp);
    for (std::size_t i = 0; i < kPlanetary.size(); ++i) {
        double argument = kPlanetary[i].base + kPlanetary[i].perLunation * kk;
        // The first argument alone has a quadratic part, so it is applied here instead of being a
        // field that is zero in the other thirteen rows.
        if (i == 0) argument -= 0.009173 * t2;
        jde += kPlanetary[i].coefficient * sin(argument * kDegree);
    }
    return jde;
}

// The moon's apparent geocentric longitude in degrees (not reduced to 0..360).
double MoonApparentLongitude(double jde) {
    using namespace moon_series;
    const double t = (jde - 2451545.0) / 36525.0;
    const auto series = [t](const auto& terms) {
        double sum = 0;
        for (const auto& term : terms) {
            const auto& p = term.phase;
            // The phase is a fourth-degree polynomial in t, evaluated by nesting, and must come
            // out in radians for sin.
            sum += term.a * std::sin(p[0] + t * (p[1] + t * (p[2] + t * (p[3] + t * p[4]))));
        }
        return sum;
    };
    const auto& w = kMeanLongitude;
    const double mean = w[0] + t * (w[1] + t * (w[2] + t * (w[3] + t * w[4])));
    const double periodic = series(kLongitude0) + t * series(kLongitude1);  // arcseconds
    // General precession in longitude from J2000.0 to the date (arcseconds), and the light time.
    const double precession = t * (5028.79695 + t * (1.1120 + t * (0.000077 - t * 0.00002353)));
    constexpr double kLightTime = -0.704;
    // The mean longitude is in radians and the corrections are in arcseconds, so each is brought
    // to degrees before they are added.
    return mean / kDegree + (periodic + precession + kLightTime) / 3600.0 + NutationInLongitude(jde);
}

}  // namespace

double NewMoonJde(int k) {
    // The moon gains about 12.19 degrees a day on the sun.
    constexpr double kRelativeMotion = 360.0 / kSynodicMonth;
    double jde = ApproximateNewMoonJde(k);
    for (int i = 0; i < 5; ++i) {
        double diff = std::fmod(MoonApparentLongitude(jde) - SunApparentLongitude(jde), 360.0);
        // Folds the difference into -180..180 so that the step leads to the nearest conjunction:
        // moon at 1 and sun at 359 give -358, which becomes 2, and jde moves back by 2 / 12.19 =
        // 0.16 day.
        if (diff > 180.0) diff -= 360.0;
        if (diff < -180.0) diff += 360.0;
        jde -= diff / kRelativeMotion;
        // Tested after the step, so the last correction is kept. At the mean rate 1e-8 degree is
        // less than a tenth of a millisecond. The loop is needed because the moon's true speed
        // differs from the mean one.
        if (std::fabs(diff) < 1e-8) break;
    }
    return jde;
}

QDate NewMoonDate(int k) {
    // The periodic corrections place a new moon within half a minute of the precise moment.
    constexpr double kRoughMargin = 2.0 / 1440.0;
    const double rough = ApproximateNewMoonJde(k);
    // The offset is picked from the rough moment and is kept even when the precise one is
    // computed.
    return CivilDateOfMoment(rough, kRoughMargin, CalendarUtcOffsetHours(rough),
                             [k] { return NewMoonJde(k); });
}

int LastNewMoonOnOrBefore(const QDate& date) {
    const double days = static_cast<double>(date.toJulianDay()) - kFirstNewMoonJde;
    // A first guess from the mean month: 7 January 2000 is day 2451551, 0.9 day after the mean new
    // moon 0, which gives k = 0. The true moon can be hours away from the mean one, and dates are
    // whole days at a zone offset, so the guess may be off near a boundary.
    int k = static_cast<int>(std::floor(days / kSynodicMonth));
    while (NewMoonDate(k + 1) <= date)
        ++k;
    // Runs only if the loop above did not advance k. On return the date of new moon k is on or
    // before `date` and that of k + 1 is after it.
    while (NewMoonDate(k) > date)
        --k;
    return k;
}

}  // namespace kav::model
