/*
 * Checks the program-wide date formats and the text parser that obeys them. ProgramDateFormats()
 * hands out a reference to shared settings, so what one test assigns stays in force afterwards.
 * The parsing tests therefore set the formats they need before calling TextToDateTime.
 */
#include "player/foundation/shared/date_formats.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kav::foundation {
namespace {

TEST(DateFormats, StandardFormatsAreIsoLikeWithDashAndColon) {
    // Each field starts out different from its standard value, so the checks below notice any
    // field that SetStandardDateFormats leaves alone.
    ProgramDateFormats() =
        DateFormatSettings{"dd/mm/yyyy", "dd mmmm yyyy", "h:nn", "h:nn:ss AM/PM", '/', '.'};
    SetStandardDateFormats();
    const auto& f = ProgramDateFormats();
    EXPECT_EQ(f.ShortDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(f.LongDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(f.ShortTimeFormat, "hh:nn:ss");
    EXPECT_EQ(f.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(f.DateSeparator, '-');
    EXPECT_EQ(f.TimeSeparator, ':');
}

TEST(TextToDateTime, ReadsTextsOfTheStandardFormats) {
    SetStandardDateFormats();
    // A date alone means midnight and a time alone falls on 1899-12-30. Seconds may be missing, .5
    // is read as 500 ms, and outer blanks are ignored.
    const std::pair<std::string, QDateTime> cases[] = {
        {"2024-03-05 14:30:15", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-3-5 7:05", QDateTime(QDate(2024, 3, 5), QTime(7, 5))},
        {"  2000-02-29 23:59:59.5 ", QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59, 500))},
        {"14:30:15", QDateTime(QDate(1899, 12, 30), QTime(14, 30, 15))},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TextToDateTime(text), expected) << text;
}

TEST(TextToDateTime, RefusesOtherTexts) {
    SetStandardDateFormats();
    // 2023 has no 29 February, a lone hour is no time, and slashes fail because the separator in
    // force is '-'.
    for (const char* bad : {"", "yesterday", "2023-02-29", "2024-13-01", "2024/03/05", "2024-03-05 25:00",
                            "2024-03-05 12", "12:61", "2024-03-05x"}) {
        EXPECT_THROW(TextToDateTime(bad), std::invalid_argument) << bad;
    }
}

TEST(TextToDateTime, FollowsTheProgramWideSeparatorsAndOrder) {
    ProgramDateFormats() = DateFormatSettings{"dd/mm/yyyy", "dd/mm/yyyy", "hh.nn", "hh.nn.ss", '/', '.'};
    EXPECT_EQ(TextToDateTime("05/03/2024 14.30"), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    EXPECT_THROW(TextToDateTime("2024-03-05"), std::invalid_argument);
    // Puts the shared formats back for tests that run later in the same process.
    SetStandardDateFormats();
}

}  // namespace
}  // namespace kav::foundation
