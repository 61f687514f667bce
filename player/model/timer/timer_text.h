#pragma once
// The timer's text: the time left until a target date and time, or the time since it once passed,
// split into days, hours, minutes and seconds and formatted with units.
#include <QDateTime>
#include <QPoint>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kav::model {

// A target date or time that is not three whole numbers (or a month outside 1..12).
class TimerFormatError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Days from y2-m2-d2 to y1-m1-d1 on the Gregorian calendar (months 1..12).
int64_t DayDifference(int y1, int m1, int d1, int y2, int m2, int d2);

struct TimerTextSettings {
    bool showDay = true;
    bool showHour = false;
    bool showMinute = false;
    bool showSecond = false;
    bool showZero = false;
    bool showAdd = true;
    bool showUnit = true;
    std::string dayUnit = "天";
    std::string hourUnit = "小时";
    std::string minuteUnit = "分钟";
    std::string secondUnit = "秒";
    int32_t dayLength = 0;  // minimum digits; 0: no padding for days, two digits for the others
    int32_t hourLength = 0;
    int32_t minLength = 0;
    int32_t secLength = 0;
};

// The text for `now` and the target "yyyy-mm-dd" and "hh:nn:ss". Throws TimerFormatError.
std::string FormatTimerText(const QDateTime& now, const std::string& arriveDate,
                            const std::string& arriveTime, const TimerTextSettings& settings);

struct TimerPlaces {
    QPoint caption;
    QPoint timer;
    friend bool operator==(const TimerPlaces&, const TimerPlaces&) = default;
};

// Where the caption (cw x ch, 0 x 0 when off) and the timer text (tw x th) go in a W x H picture.
TimerPlaces LayoutTimer(int width, int height, int tw, int th, int cw, int ch, bool multiLine, int align);

}  // namespace kav::model
