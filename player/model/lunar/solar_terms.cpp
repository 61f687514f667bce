#include "player/model/lunar/solar_terms.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kav::model {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTropicalYear = 365.2422;

constexpr std::array<const char*, 24> kTermNames = {
    "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至", "小暑", "大暑",
    "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至", "小寒", "大寒"};

double Normalize360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// Terrestrial time minus universal time in seconds, from polynomial fits of the observed and
// predicted values (good to a few seconds for 1900-2100, which moves a term by no more than that).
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
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

}  // namespace

double SunApparentLongitude(double jde) {
    const double t = (jde - 2451545.0) / 36525.0;
    const double meanLongitude = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double meanAnomaly = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * kDegree;
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(meanAnomaly) +
                          (0.019993 - 0.000101 * t) * std::sin(2 * meanAnomaly) +
                          0.000289 * std::sin(3 * meanAnomaly);
    const double node = (125.04 - 1934.136 * t) * kDegree;
    // Aberration and nutation in longitude.
    return Normalize360(meanLongitude + centre - 0.00569 - 0.00478 * std::sin(node));
}

QDate SolarTermDate(int year, int n) {
    if (n < 0 || n > 23) return {};
    const double target = Normalize360(285.0 + 15.0 * n);
    // 小寒 falls near 6 January; each term follows about 15.2 days later.
    double jde = static_cast<double>(QDate(year, 1, 6).toJulianDay()) + n * kTropicalYear / 24.0;
    for (int i = 0; i < 30; ++i) {
        double diff = target - SunApparentLongitude(jde);
        diff = std::fmod(diff + 540.0, 360.0) - 180.0;
        jde += diff * kTropicalYear / 360.0;
        if (std::fabs(diff) < 1e-8) break;
    }
    const double universal = jde - DeltaTSeconds(year + n / 24.0) / 86400.0;
    const double chinaStandard = universal + 8.0 / 24.0;
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(chinaStandard + 0.5)));
}

std::string SolarTermName(int number) {
    if (number < 0 || number > 23) return {};
    return kTermNames[static_cast<size_t>(number)];
}

}  // namespace kav::model
