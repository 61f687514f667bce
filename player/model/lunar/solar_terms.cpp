/*
 * Computes when the sun reaches each multiple of 15 degrees and on which civil day that falls.
 * TermJde does the root finding for either of two longitude functions: a short formula that is
 * enough for most days, and the full series with nutation and aberration. SolarTermDate tries the
 * short one first and lets CivilDateOfMoment ask for the full one near a midnight. The half-hour
 * margin must therefore stay larger than the error of RoughSunLongitude, or a term could land on
 * the neighbouring day.
 */
#include "player/model/lunar/solar_terms.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <span>

#include "player/model/lunar/astro_time.h"
#include "player/model/lunar/sun_series.h"

namespace kav::model {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTropicalYear = 365.2422;

// The order here starts with 立春, while SolarTermDate counts from 小寒. Term n of SolarTermDate has
// the name at (n + 22) % 24: n = 2 gives 0, 立春, and n = 0 gives 22, 小寒.
constexpr std::array<const char*, 24> kTermNames = {
    "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至", "小暑", "大暑",
    "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至", "小寒", "大寒"};

double Normalize360(double degrees) {
    // fmod keeps the sign of its first argument, so -30 stays -30 and needs the full turn added to
    // become 330.
    double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

double Sum(std::span<const sun_series::Term> terms, double tau) {
    double sum = 0;
    for (const auto& term : terms)
        sum += term.a * std::cos(term.b + term.c * tau);
    return sum;
}

// c0 + c1 x + c2 x^2 + ...
double Polynomial(double x, std::initializer_list<double> coefficients) {
    double result = 0;
    double power = 1;
    for (const double c : coefficients) {
        result += c * power;
        power *= x;
    }
    return result;
}

// The sun's apparent longitude from its mean elements and the equation of the centre (within about
// 0.01 degree, a quarter of an hour of the sun's motion).
double RoughSunLongitude(double jde) {
    const double t = (jde - 2451545.0) / 36525.0;
    const double meanLongitude = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double meanAnomaly = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * kDegree;
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(meanAnomaly) +
                          (0.019993 - 0.000101 * t) * std::sin(2 * meanAnomaly) +
                          0.000289 * std::sin(3 * meanAnomaly);
    const double node = (125.04 - 1934.136 * t) * kDegree;
    return meanLongitude + centre - 0.00569 - 0.00478 * std::sin(node);
}

// The moment at which `longitude` reaches the term's multiple of 15 degrees, from a first estimate.
double TermJde(int year, int n, double (*longitude)(double)) {
    // For n = 5 this is 285 + 75 = 360, reduced to 0, the longitude of 春分.
    const double target = Normalize360(285.0 + 15.0 * n);
    // 小寒 falls near 6 January; each term follows about 15.2 days later.
    double jde = static_cast<double>(QDate(year, 1, 6).toJulianDay()) + n * kTropicalYear / 24.0;
    for (int i = 0; i < 30; ++i) {
        double diff = std::fmod(target - longitude(jde), 360.0);
        // Takes the short way round the circle. With target 0 and the sun at 359 the difference of
        // -359 becomes 1, and jde moves forward about 1.01 days instead of back almost a year. The
        // fmod before it also copes with the rough longitude, which is not reduced to one turn.
        if (diff > 180.0) diff -= 360.0;
        if (diff < -180.0) diff += 360.0;
        jde += diff * kTropicalYear / 360.0;
        // At the sun's mean rate 1e-9 degree is about a tenth of a millisecond, well below what a
        // civil date needs.
        if (std::fabs(diff) < 1e-9) break;
    }
    return jde;
}

// Half an hour: more than the rough sun's error.
constexpr double kRoughTermMargin = 0.5 / 24.0;

}  // namespace

double NutationInLongitude(double jde) {
    const double t = (jde - 2451545.0) / 36525.0;
    const double d = Polynomial(t, {297.85036, 445267.111480, -0.0019142, 1.0 / 189474}) * kDegree;
    const double m = Polynomial(t, {357.52772, 35999.050340, -0.0001603, -1.0 / 300000}) * kDegree;
    const double mp = Polynomial(t, {134.96298, 477198.867398, 0.0086972, 1.0 / 56250}) * kDegree;
    const double f = Polynomial(t, {93.27191, 483202.017538, -0.0036825, 1.0 / 327270}) * kDegree;
    const double om = Polynomial(t, {125.04452, -1934.136261, 0.0020708, 1.0 / 450000}) * kDegree;
    double sum = 0;  // 0.0001"
    for (const auto& n : sun_series::kNutation)
        sum += (n.a + n.b * t) * std::sin(n.d * d + n.m * m + n.mp * mp + n.f * f + n.om * om);
    // From units of 0.0001 arcsecond to arcseconds, then to degrees.
    return sum / 1e4 / 3600.0;
}

double SunApparentLongitude(double jde) {
    using namespace sun_series;
    const double tau = (jde - 2451545.0) / 365250.0;  // Julian millennia from J2000.0
    const double longitude = Polynomial(tau, {Sum(kL0, tau), Sum(kL1, tau), Sum(kL2, tau), Sum(kL3, tau),
                                              Sum(kL4, tau), Sum(kL5, tau)}) /
                             1e8;
    // The tables hold both quantities multiplied by 1e8: the longitude in radians, the radius in
    // astronomical units.
    const double radius =
        Polynomial(tau, {Sum(kR0, tau), Sum(kR1, tau), Sum(kR2, tau), Sum(kR3, tau), Sum(kR4, tau)}) / 1e8;
    // Geocentric longitude of the sun, moved to the FK5 system.
    const double geometric = longitude / kDegree + 180.0 - 0.09033 / 3600.0;
    // Aberration shrinks as the distance grows, so the constant for one astronomical unit is
    // divided by the radius.
    const double aberration = -20.4898 / 3600.0 / radius;
    return Normalize360(geometric + NutationInLongitude(jde) + aberration);
}

double SolarTermJde(int year, int n) {
    return TermJde(year, n, SunApparentLongitude);
}

QDate SolarTermDate(int year, int n, double utcOffsetHours) {
    // A null date marks a bad term number. SolarTermJde makes no such check and would simply run
    // on into the neighbouring year.
    if (n < 0 || n > 23) return {};
    // The lambda may capture by reference because CivilDateOfMoment calls it, if at all, before it
    // returns.
    return CivilDateOfMoment(TermJde(year, n, RoughSunLongitude), kRoughTermMargin, utcOffsetHours,
                             [&] { return SolarTermJde(year, n); });
}

QDate SolarTermDate(int year, int n) {
    return SolarTermDate(year, n, kChinaStandardTime);
}

std::string SolarTermName(int number) {
    if (number < 0 || number > 23) return {};
    return kTermNames[static_cast<size_t>(number)];
}

}  // namespace kav::model
