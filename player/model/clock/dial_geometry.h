#pragma once
// Geometry of the analogue dial: mark and hand sizes by dial size, the ring of marks, the hands'
// centre, lengths and angles, and the outline of a filled hand.
#include <QPoint>
#include <QSize>
#include <array>

namespace kav::model {

// round() of the dial: to the nearest integer, halves to the even one.
int RoundHalfEven(double value);

struct HandWidths {
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const HandWidths&, const HandWidths&) = default;
};
struct DotSizes {
    int quarter = 0;
    int hour = 0;
    int minute = 0;
    friend bool operator==(const DotSizes&, const DotSizes&) = default;
};

// Hand widths and mark sizes for dial size `s` (the smaller of the drawing width and height).
HandWidths GetClockHandWidths(int s);
DotSizes GetClockDotSizes(int s);

// Mark styles.
enum MarkStyle : int { kMarkTick = 0, kMarkRound = 1, kMarkSquare = 2, kMarkArabic = 3, kMarkRoman = 4 };

struct MarkRing {
    QPoint centre;
    int radius = 0;  // R: the outer points of the marks
    int radius90 = 0;
    int radius95 = 0;
    friend bool operator==(const MarkRing&, const MarkRing&) = default;
};

// The ring of marks on a `width` x `height` drawing. `numeralSize` is the size of "12" (quarter
// style Arabic) or "VIII" (Roman) in the dial font; unused for other quarter styles.
MarkRing ComputeMarkRing(int width, int height, int quarterStyle, int quarterSize, QSize numeralSize);

// The point at `radius` from `centre` at `degrees` clockwise from 12 o'clock.
QPoint DialPoint(QPoint centre, int radius, double degrees);

struct HandGeometry {
    QPoint centre;
    int r = 0;
    int hourLength = 0;
    int minuteLength = 0;
    int secondLength = 0;
    int tail = 0;
    double hourAngle = 0;  // degrees clockwise from 12 o'clock, 0..360
    double minuteAngle = 0;
    double secondAngle = 0;
};

// Lengths are in tenths of the radius.
HandGeometry ComputeHands(int width, int height, int hourLength, int minuteLength, int secondLength, int hour,
                          int minute, int second);

// The four points of a filled hand: tail, one side, tip, other side.
std::array<QPoint, 4> HandPolygon(QPoint centre, int tail, int width, int length, double degrees);

// Numeral texts of the dial by index 0 (12 o'clock) .. 11.
const char* ArabicNumeral(int index);
const char* RomanNumeral(int index);

}  // namespace kav::model
