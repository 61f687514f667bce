/*
 * Turns a drawing size, style settings and a time into whole-pixel dial geometry, without drawing
 * and without any state kept between calls. Default hand widths and mark sizes come from tables
 * indexed by one shared size step. The centre and radii of ComputeMarkRing have the form DialPoint
 * takes, and the centre, tail, lengths and angles of ComputeHands fit HandPolygon. Angles run
 * clockwise from 12 o'clock in degrees, and fractions are rounded by RoundHalfEven.
 */
#include "player/model/clock/dial_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kav::model {
namespace {

// Dial size steps: below 64, 64-127, 128-191, 192-255, 256-383, 384-511, 512 and more.
int SizeStep(int s) {
    if (s < 64) return 0;
    if (s < 128) return 1;
    if (s < 192) return 2;
    if (s < 256) return 3;
    if (s < 384) return 4;
    if (s < 512) return 5;
    return 6;
}

// Both tables need one row for each result of SizeStep, 0 to 6. A dial size of 200 is step 3,
// which gives hand widths 4, 3, 2 and dot sizes 2, 2, 1.
constexpr std::array<HandWidths, 7> kHandWidths = {
    {{2, 1, 1}, {2, 1, 1}, {3, 2, 1}, {4, 3, 2}, {5, 4, 2}, {6, 5, 2}, {7, 6, 2}}};
constexpr std::array<DotSizes, 7> kDotSizes = {
    {{1, 1, 1}, {1, 1, 1}, {2, 2, 1}, {2, 2, 1}, {3, 3, 2}, {4, 4, 2}, {5, 5, 2}}};

constexpr std::array<const char*, 12> kArabic = {"12", "1", "2", "3", "4",  "5",
                                                 "6",  "7", "8", "9", "10", "11"};
constexpr std::array<const char*, 12> kRoman = {"XII", "I",   "II",   "III", "IV", "V",
                                                "VI",  "VII", "VIII", "IX",  "X",  "XI"};

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

// nearbyint follows the current floating-point rounding mode, by default to nearest with ties to
// even: 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

HandWidths GetClockHandWidths(int s) {
    return kHandWidths[static_cast<size_t>(SizeStep(s))];
}

DotSizes GetClockDotSizes(int s) {
    return kDotSizes[static_cast<size_t>(SizeStep(s))];
}

MarkRing ComputeMarkRing(int width, int height, int quarterStyle, int quarterSize, QSize numeralSize) {
    // An even side is cut by one so that a true middle pixel exists: 200 becomes 199 with its
    // centre at 99, leaving 99 pixels on either side.
    const int w = width % 2 == 0 ? width - 1 : width;
    const int h = height % 2 == 0 ? height - 1 : height;
    MarkRing ring;
    ring.centre = QPoint(w / 2, h / 2);
    const int inner = std::min(ring.centre.x(), ring.centre.y());
    if (quarterStyle == kMarkArabic || quarterStyle == kMarkRoman) {
        const int halfW = RoundHalfEven(numeralSize.width() / 2.0);
        const int halfH = RoundHalfEven(numeralSize.height() / 2.0);
        // Numerals take off half their smaller side in place of the quarter mark's size. With
        // inner 99, a 12 x 16 numeral gives 99 - 1 - 6 = 92, while a tick of size 2 gives 99 - 2 -
        // 1 = 96.
        ring.radius = inner - 1 - std::min(halfW, halfH);
    } else {
        ring.radius = inner - quarterSize - 1;
    }
    ring.radius90 = RoundHalfEven(0.9 * ring.radius);
    ring.radius95 = RoundHalfEven(0.95 * ring.radius);
    return ring;
}

QPoint DialPoint(QPoint centre, int radius, double degrees) {
    const double a = Radians(degrees);
    // Picture y grows downwards, so the cosine part is subtracted. From (99, 99) with radius 96,
    // 30 degrees gives (99 + 48, 99 - 83) = (147, 16).
    return {centre.x() + RoundHalfEven(radius * std::sin(a)),
            centre.y() - RoundHalfEven(radius * std::cos(a))};
}

HandGeometry ComputeHands(int width, int height, int hourLength, int minuteLength, int secondLength, int hour,
                          int minute, int second) {
    HandGeometry g;
    // Even sides are not cut here, so a width of 200 gives centre x 100, against 99 in
    // ComputeMarkRing.
    g.centre = QPoint(RoundHalfEven(width / 2.0), RoundHalfEven(height / 2.0));
    g.r = std::min(g.centre.x(), g.centre.y());
    g.hourLength = RoundHalfEven(hourLength / 10.0 * g.r);
    g.minuteLength = RoundHalfEven(minuteLength / 10.0 * g.r);
    g.secondLength = RoundHalfEven(secondLength / 10.0 * g.r);
    g.tail = RoundHalfEven(0.1 * g.r);
    // The hour hand creeps half a degree a minute, and fmod folds 24-hour times onto the dial:
    // 15:30 gives 450 + 15 = 465, which becomes 105 degrees.
    g.hourAngle = std::fmod(hour * 30.0 + minute * 0.5, 360.0);
    g.minuteAngle = std::fmod(minute * 6.0, 360.0);
    g.secondAngle = std::fmod(second * 6.0, 360.0);
    return g;
}

std::array<QPoint, 4> HandPolygon(QPoint centre, int tail, int width, int length, double degrees) {
    const double s = std::sin(Radians(degrees));
    const double c = std::cos(Radians(degrees));
    const int cx = centre.x(), cy = centre.y();
    // The corners go round the outline in order, so it does not cross itself. At 0 degrees they
    // lie below, left of, above and right of the centre. `width` is measured to each side, so the
    // hand is twice that wide at the centre.
    return {QPoint(cx - RoundHalfEven(tail * s), cy + RoundHalfEven(tail * c)),
            QPoint(cx - RoundHalfEven(width * c), cy - RoundHalfEven(width * s)),
            QPoint(cx + RoundHalfEven(length * s), cy - RoundHalfEven(length * c)),
            QPoint(cx + RoundHalfEven(width * c), cy + RoundHalfEven(width * s))};
}

const char* ArabicNumeral(int index) {
    return index >= 0 && index < 12 ? kArabic[static_cast<size_t>(index)] : "";
}

const char* RomanNumeral(int index) {
    return index >= 0 && index < 12 ? kRoman[static_cast<size_t>(index)] : "";
}

}  // namespace kav::model
