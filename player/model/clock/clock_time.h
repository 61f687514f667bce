#pragma once
// The clock's moment: the local time read from the injected clock, shifted by the element's
// time-zone offset within one day.
#include <QDate>
#include <QDateTime>
#include <cstdint>

#include "platform/win/clock.h"

namespace kav::model {

struct ClockOffset {
    int32_t offsetMode = 0;  // 1 subtracts the offset, any other value adds it
    int32_t hourOffset = 0;
    int32_t minuteOffset = 0;
};

struct ClockMoment {
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    QDateTime ToDateTime() const { return QDateTime(date, QTime(hour, minute, second)); }
    friend bool operator==(const ClockMoment&, const ClockMoment&) = default;
};

// The local date and time of `clock`, to the second.
QDateTime LocalNow(const kav::win::Clock& clock);

// The offset in seconds, signed by the offset mode and kept below one day either way, so that the
// shown time never leaves the day before or after the local one.
int64_t SignedOffsetSeconds(const ClockOffset& offset);

// The local time of day shifted by the offset; the date moves one day back or forward when the
// time of day leaves 0..23:59:59.
ClockMoment ShiftClockTime(const QDateTime& local, const ClockOffset& offset);

}  // namespace kav::model
