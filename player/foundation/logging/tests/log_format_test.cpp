/*
 * Checks the two text halves of logging without opening a log file: expanding a pattern into a
 * line, and parsing configuration text, including the built-in one. Times are built from local
 * fields, so the expected strings hold in any time zone.
 */
#include <gtest/gtest.h>

#include <spdlog/common.h>

#include "platform/win/resources.h"
#include "player/foundation/logging/log_line_format.h"
#include "player/foundation/logging/log_properties.h"
#include "player/foundation/logging/tests/local_time.h"

namespace kav::foundation {
namespace {

using testing::LocalTimePoint;

// The single-digit fields and the 45 ms show the zero padding ("045"). The message "100%" shows
// that message text is not expanded, and the last row shows "%%" shrinking to one sign while the
// unknown "%q" stays whole.
TEST(LogLineFormat, ExpandsPatternAndDateFormat) {
    const auto t = LocalTimePoint(2024, 3, 5, 7, 8, 9, 45);
    struct Case {
        const char* pattern;
        const char* dateFormat;
        int level;
        const char* message;
        const char* line;
    };
    const Case cases[] = {
        {"%d %p - %m%n", "yyyy.mm.dd hh:nn:ss.zzz", spdlog::level::info, "started",
         "2024.03.05 07:08:09.045 INFO - started\n"},
        {"%d %p - %m%n", "yyyy.mm.dd hh:nn:ss.zzz", spdlog::level::err, "x",
         "2024.03.05 07:08:09.045 ERROR - x\n"},
        {"%p|%m", "", spdlog::level::warn, "w", "WARN|w"},
        {"%p|%m", "", spdlog::level::critical, "f", "FATAL|f"},
        {"%p|%m", "", spdlog::level::debug, "100%", "DEBUG|100%"},
        {"[%d] %% %q", "dd/mm hh", spdlog::level::trace, "", "[05/03 07] % %q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLogLine(c.pattern, c.dateFormat, t, LogLevelName(c.level), c.message), c.line)
            << c.pattern;
    }
    EXPECT_EQ(LocalDateNumber(t), 20240305);
    // The last second of a year must still count as the old day.
    EXPECT_EQ(LocalDateNumber(LocalTimePoint(1999, 12, 31, 23, 59, 59)), 19991231);
}

TEST(LogProperties, BuiltInConfigurationNamesTheFileAppenderAndItsOptions) {
    auto text = kav::win::LoadResourceText("log4dconfig");
    // Ends the test when the resource is missing, because the text is dereferenced next.
    ASSERT_TRUE(text);
    auto props = LogProperties::Parse(*text);
    EXPECT_EQ(props.Get("log4d.logger.DataExchange"), "Fil1,info,error");
    EXPECT_EQ(props.Get("log4d.appender.Fil1"), "TLogFileAppender");
    EXPECT_EQ(props.Get("log4d.appender.Fil1.layout.pattern"), "%d %p - %m%n");
    EXPECT_EQ(props.Get("log4d.appender.Fil1.layout.dateFormat"), "yyyy.mm.dd hh:nn:ss.zzz");
    // The comparison covers order as well as content. The layout entries found through Get above
    // must not appear here.
    EXPECT_EQ(props.AppenderOptions("Fil1"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"filePath", ""}, {"append", "true"}, {"deleteFileDay", ""}, {"dayfilename", "true"}}));
}

TEST(LogProperties, SkipsCommentsAndKeepsTheLastValue) {
    auto props = LogProperties::Parse("\xEF\xBB\xBF# comment\n! other\n a = 1 \nnoequals\nb=x=y\na=2\n=v\n");
    // The second "a" replaces the value in its first place, so "a" still comes before "b". The
    // line without '=' and the one without a name leave no entry.
    EXPECT_EQ(props.entries(), (std::vector<std::pair<std::string, std::string>>{{"a", "2"}, {"b", "x=y"}}));
    EXPECT_EQ(props.Get("missing"), std::nullopt);
}

}  // namespace
}  // namespace kav::foundation
