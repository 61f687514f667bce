#pragma once
// The program-wide date and time formats and the conversion of date texts written with them.
#include <QDateTime>
#include <string>
#include <string_view>

namespace kav::foundation {

// Format texts use the letters y (year), m (month), d (day), h (hour), n (minute), s (second) and
// z (millisecond).
struct DateFormatSettings {
    std::string ShortDateFormat = "yyyy-mm-dd";
    std::string LongDateFormat = "yyyy-mm-dd";
    std::string ShortTimeFormat = "hh:nn:ss";
    std::string LongTimeFormat = "hh:nn:ss";
    char DateSeparator = '-';
    char TimeSeparator = ':';
};

// The program-wide formats; every date and time text of the program is read and written with them.
DateFormatSettings& ProgramDateFormats();

// Sets the program-wide formats to "yyyy-mm-dd" and "hh:nn:ss" with the separators "-" and ":".
void SetStandardDateFormats();

// Converts a date and time text written with the program-wide formats to a local date-time:
// a date in the order of the short date format ("2024-03-05"), a time ("14:30", "14:30:15",
// "14:30:15.250"), or a date followed by a space and a time. A time alone lies on 1899-12-30, the
// zero day of date-time values. Throws std::invalid_argument for any other text.
QDateTime TextToDateTime(std::string_view text);

}  // namespace kav::foundation
