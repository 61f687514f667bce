/*
 * Turns a target date and time and the current moment into the timer's text, and works out where
 * text and caption go. FormatTimerText parses the target, compares it with now to choose the
 * direction, subtracts place by place with borrows, moves hidden parts into smaller ones and
 * prints those shown. The functions keep no state, so equal arguments give equal results.
 */
#include "player/model/timer/timer_text.h"

#include <array>
#include <charconv>

namespace kav::model {
namespace {

// Days before the first of each month in a common year, indexed by month - 1; the leap day is
// added separately.
constexpr std::array<int, 12> kDaysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b;  // years before 1 do not occur; truncation as the formula expects
}

// Splits "a<sep>b<sep>c" into three whole decimal numbers.
std::array<int, 3> ThreeNumbers(const std::string& text, char separator, const char* what) {
    std::array<int, 3> parts{};
    size_t start = 0;
    for (size_t i = 0; i < 3; ++i) {
        // The third number runs to the end of the text, so a surplus separator stays inside it and
        // is refused by the check below.
        const size_t end = i < 2 ? text.find(separator, start) : text.size();
        if (end == std::string::npos)
            throw TimerFormatError(std::string("not a valid ") + what + ": " + text);
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, parts[i]);
        // from_chars stops at the first character that does not fit and reports empty or
        // overflowing numbers through ec, so comparing ptr with last is what refuses trailing text
        // such as "05x" or a space.
        if (ec != std::errc() || ptr != last || first == last) {
            throw TimerFormatError(std::string("not a valid ") + what + ": " + text);
        }
        start = end + 1;
    }
    return parts;
}

// `digits` is a minimum: 7 with 3 digits gives "007", and 1234 with 2 stays whole. The sign goes
// before the zeros and is not counted, so -5 with 2 digits gives "-05".
std::string Padded(int64_t value, int digits) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

}  // namespace

// Both months must lie in 1..12, as they index the table. The divisions count the leap days of the
// completed years before each date, and the lambda adds the date's own once February is over. From
// 2027-12-14 to 2028-03-01: 365 for the year, 59 - 334 for the months, 1 for the leap day and 1 -
// 14 for the days make 78.
int64_t DayDifference(int y1, int m1, int d1, int y2, int m2, int d2) {
    auto leapAfterFebruary = [](int y, int m) { return IsLeap(y) && m > 2 ? 1 : 0; };
    return static_cast<int64_t>(y1 - y2) * 365 + (FloorDiv(y1 - 1, 4) - FloorDiv(y2 - 1, 4)) -
           (FloorDiv(y1 - 1, 100) - FloorDiv(y2 - 1, 100)) + (FloorDiv(y1 - 1, 400) - FloorDiv(y2 - 1, 400)) +
           kDaysBefore[static_cast<size_t>(m1 - 1)] - kDaysBefore[static_cast<size_t>(m2 - 1)] +
           leapAfterFebruary(y1, m1) - leapAfterFebruary(y2, m2) + d1 - d2;
}

std::string FormatTimerText(const QDateTime& now, const std::string& arriveDate,
                            const std::string& arriveTime, const TimerTextSettings& settings) {
    const auto time = ThreeNumbers(arriveTime, ':', "target time");
    const auto date = ThreeNumbers(arriveDate, '-', "target date");
    // Needed before DayDifference, which uses the month as a table index.
    if (date[1] < 1 || date[1] > 12) throw TimerFormatError("target month outside 1..12: " + arriveDate);
    const QDate today = now.date();
    const QTime clock = now.time();
    // Milliseconds are dropped, so the text changes on whole seconds.
    const int nowSeconds = clock.hour() * 3600 + clock.minute() * 60 + clock.second();
    const int targetSeconds = time[0] * 3600 + time[1] * 60 + time[2];
    const int64_t toTarget =
        DayDifference(date[0], date[1], date[2], today.year(), today.month(), today.day());
    // The date decides first and the time of day only on the target's own day. Equality does not
    // count as passed, so the exact moment is handled as counting down and gives zeros.
    const bool up = toTarget < 0 || (toTarget == 0 && nowSeconds > targetSeconds);

    // From `from` to `to`, with borrows from the smaller part.
    auto difference = [](int64_t dayCount, int toH, int toM, int toS, int fromH, int fromM, int fromS) {
        std::array<int64_t, 4> parts{};
        // Shared by the calls of `place`, so seconds, minutes and hours must be worked out in that
        // order. From 12:30:15 to 10:00:00 two days later: 0 - 15 gives 45 and a borrow, 0 - 30 -
        // 1 gives 29 and a borrow, 10 - 12 - 1 gives 21 and a borrow, and one of the two days
        // remains.
        int borrow = 0;
        // One place: its difference less the borrow from the place below, made good from the next.
        auto place = [&borrow](int64_t value, int base) {
            value -= borrow;
            borrow = value < 0 ? 1 : 0;
            return value < 0 ? value + base : value;
        };
        const int64_t s = place(toS - fromS, 60);
        const int64_t m = place(toM - fromM, 60);
        const int64_t h = place(toH - fromH, 24);
        // The borrow is taken only when there is a day to take it from, which keeps the day count
        // from dropping below zero.
        parts[0] = dayCount < borrow ? dayCount : dayCount - borrow;
        parts[1] = h;
        parts[2] = m;
        parts[3] = s;
        return parts;
    };
    // Stays all zero when the target has passed and showZero is set, so the timer stops at zero
    // instead of counting up.
    std::array<int64_t, 4> parts{};
    if (!up) {
        parts = difference(toTarget, time[0], time[1], time[2], clock.hour(), clock.minute(), clock.second());
    } else if (!settings.showZero) {
        // Start and end are exchanged and the day count negated, so the elapsed time comes out
        // positive.
        parts =
            difference(-toTarget, clock.hour(), clock.minute(), clock.second(), time[0], time[1], time[2]);
    }
    // References into `parts`, so the additions below change the values that are printed.
    auto& [days, hours, minutes, seconds] = parts;
    // Goes from large to small so that an amount can pass through several hidden parts: 1 day, 2
    // hours and 3 minutes with only minutes shown become 26 hours, then 26 * 60 + 3 = 1563
    // minutes. Without showAdd the hidden parts are simply left out.
    if (settings.showAdd) {
        if (!settings.showDay) hours += days * 24;
        if (!settings.showHour) minutes += hours * 60;
        if (!settings.showMinute) seconds += minutes * 60;
    }
    std::string text;
    auto add = [&](bool shown, int64_t value, int32_t length, int32_t defaultLength,
                   const std::string& unit) {
        if (!shown) return;
        // A length of 0 selects the default, one digit for days and two for the others.
        text += Padded(value, length == 0 ? defaultLength : length);
        if (settings.showUnit) text += unit;
    };
    add(settings.showDay, days, settings.dayLength, 1, settings.dayUnit);
    add(settings.showHour, hours, settings.hourLength, 2, settings.hourUnit);
    add(settings.showMinute, minutes, settings.minLength, 2, settings.minuteUnit);
    add(settings.showSecond, seconds, settings.secLength, 2, settings.secondUnit);
    return text;
}

// Returns top left corners. Alignment 1 centres, 2 sets to the right and any other value to the
// left.
TimerPlaces LayoutTimer(int width, int height, int tw, int th, int cw, int ch, bool multiLine, int align) {
    TimerPlaces places;
    if (multiLine) {
        auto x = [&](int w) { return align == 1 ? (width - w) / 2 : align == 2 ? width - w : 0; };
        places.caption.setX(x(cw));
        places.timer.setX(x(tw));
        if (ch == 0) {
            places.caption.setY(0);
            places.timer.setY((height - th) / 2);
        } else if (height - th - ch > 0) {
            // The free height is split into three equal gaps, above, between and below the two
            // lines; integer division may leave a pixel or two over.
            const int g = (height - ch - th) / 3;
            places.caption.setY(g);
            places.timer.setY(height - g - ch);
        } else {
            // Without free height the caption keeps the top edge and the timer the bottom edge,
            // and the two may overlap.
            places.caption.setY(0);
            places.timer.setY(height - th);
        }
        return places;
    }
    // Both texts share this row, taken from the timer text's height alone.
    const int y = (height - th) / 2;
    switch (align) {
        case 1:
            // Caption and timer are centred as one block, the timer starting where the caption
            // ends; with a caption width of 0 the timer alone is centred.
            places.caption = QPoint((width - tw - cw) / 2, y);
            places.timer = QPoint(places.caption.x() + cw, y);
            break;
        case 2:
            places.timer = QPoint(width - tw, y);
            places.caption = QPoint(width - tw - cw, y);
            break;
        default:
            places.caption = QPoint(0, y);
            places.timer = QPoint(cw, y);
            break;
    }
    return places;
}

}  // namespace kav::model
