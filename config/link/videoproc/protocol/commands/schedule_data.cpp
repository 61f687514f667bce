/*
 * Turns a task schedule into the byte image that is written to the device, and converts between
 * day counts and calendar parts. BuildScheduleWrite lays out a directory and then appends what
 * EncodeTaskData gives for each task, which takes its date bytes from SplitDateTime. JoinDateTime
 * reverses the split to the second. No function here keeps state between calls.
 */
#include "config/link/videoproc/protocol/commands/schedule_data.h"

#include <chrono>
#include <cmath>

namespace kav::vp {

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace

// Rounding comes before the split, so a time that rounds up to midnight carries into the next day:
// 0.999999 gives 86400 seconds, hence day 1 at 00:00:00.
QIVDateTime SplitDateTime(cfg::TDateTime value) {
    // Negative day counts keep their time of day positive, as the date and time parts are apart.
    const std::int64_t totalSeconds = std::llround(value * kSecondsPerDay);
    std::int64_t days = totalSeconds / kSecondsPerDay;
    std::int64_t seconds = totalSeconds % kSecondsPerDay;
    // Division truncates towards zero, so -0.25 first gives day 0 and -21600 seconds; this makes
    // it day -1 and 64800 seconds, 18:00 on 1899-12-29.
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --days;
    }
    const sys_days date = kEpoch + std::chrono::days{days};
    const year_month_day ymd{date};
    QIVDateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    t.dayOfWeek = static_cast<int>(weekday{date}.c_encoding());
    return t;
}

cfg::TDateTime JoinDateTime(const QIVDateTime& t) {
    // Year and month must be valid for a defined result; a day past the month's end runs on into
    // the next month.
    const sys_days date{year{t.year} / month{static_cast<unsigned>(t.month)} /
                        day{static_cast<unsigned>(t.day)}};
    const double days = static_cast<double>((date - kEpoch).count());
    return days + static_cast<double>(t.hour * 3600 + t.minute * 60 + t.second) / kSecondsPerDay;
}

std::array<std::uint8_t, kQIVTaskDataLen> EncodeTaskData(const cfg::TQIV_OneTask& task) {
    const QIVDateTime t = SplitDateTime(task.Task_DateTime);
    const auto y = static_cast<std::uint16_t>(t.year);
    // The year goes low byte first: 2020 is 0x07E4, sent as E4 07. The week byte is the task's
    // own, not the weekday from the split.
    return {task.Task_State,
            task.Task_RepeatCycle,
            static_cast<std::uint8_t>(y & 0xFF),
            static_cast<std::uint8_t>(y >> 8),
            static_cast<std::uint8_t>(t.month),
            static_cast<std::uint8_t>(t.day),
            static_cast<std::uint8_t>(t.hour),
            static_cast<std::uint8_t>(t.minute),
            static_cast<std::uint8_t>(t.second),
            task.Task_Week,
            task.Task_RepeatByte2,
            task.Task_RepeatByte3,
            task.Task_Mode,
            static_cast<std::uint8_t>(task.Task_Mode <= 2 ? task.Task_ModeByte1 : 0)};
}

QIVBytes BuildScheduleWrite(const cfg::TQIV_TaskList& list) {
    const int count = list.GetQIV_TaskCount();
    QIVBytes out{static_cast<std::uint8_t>(count)};
    // Two tasks need 1 + 4 * 2 = 9 bytes before the data, so their offsets are 9 and 23. The
    // second loop must keep the directory's order for these to hold.
    const std::size_t first = 1 + 4 * static_cast<std::size_t>(count);
    for (int i = 0; i < count; ++i) {
        out.push_back(list.GetQIV_Task(i).Task_Number);
        out.push_back(static_cast<std::uint8_t>(kQIVTaskDataLen));
        AppendLe16(out, static_cast<std::uint16_t>(first + kQIVTaskDataLen * static_cast<std::size_t>(i)));
    }
    for (int i = 0; i < count; ++i) {
        const auto bytes = EncodeTaskData(list.GetQIV_Task(i));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

}  // namespace kav::vp
