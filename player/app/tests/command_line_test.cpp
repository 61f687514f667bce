/*
 * Checks how start parameters become the joined text, pipe name, play marker and auto-run flag,
 * and how language numbers become catalog codes. The first test runs a table of cases through
 * ReadCommandLine and IsAutoRun; the second probes single numbers inside and just outside the
 * language table.
 */
#include "player/app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/app/language_codes.h"

namespace kav::app {
namespace {

struct CommandLineCase {
    std::vector<std::string> params;
    std::string commandLine;
    std::string pipeName;
    std::string playMarker;
    bool autoRun;
};

TEST(CommandLine, JoinsParametersAndDerivesPipeNameAndPlayMarker) {
    // Parameters are joined without a separator. The pipe name equals the joined text unless that
    // is exactly "autorun", and the marker appears only where "playapp" comes first: "playappx"
    // has it, "xplayapp" does not.
    const std::vector<CommandLineCase> cases = {
        {{}, "", "", "", false},
        {{"autorun"}, "autorun", "", "", true},
        {{"AutoRun"}, "AutoRun", "AutoRun", "", false},  // exact comparison
        {{"kavrinova:", "4711"}, "kavrinova:4711", "kavrinova:4711", "", false},
        {{"auto", "run"}, "autorun", "", "", true},  // the joined text counts
        {{"playapp"}, "playapp", "playapp", "playapp", false},
        {{"playapp", "x"}, "playappx", "playappx", "playapp", false},
        {{"x", "playapp"}, "xplayapp", "xplayapp", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const CommandLineInfo info = ReadCommandLine(c.params);
        EXPECT_EQ(info.commandLine, c.commandLine);
        EXPECT_EQ(info.WatchdogPipeName, c.pipeName);
        EXPECT_EQ(info.playStartMarker, c.playMarker);
        EXPECT_EQ(IsAutoRun(info), c.autoRun);
    }
}

TEST(LanguageCodes, MapsTheLanguageNumbersAndEmptyOutsideTheTable) {
    EXPECT_EQ(LanguageCatalogCode(0), "");
    EXPECT_EQ(LanguageCatalogCode(1), "en");
    EXPECT_EQ(LanguageCatalogCode(2), "zh_cn");
    EXPECT_EQ(LanguageCatalogCode(3), "zh_tw");
    EXPECT_EQ(LanguageCatalogCode(16), "tr");
    EXPECT_EQ(LanguageCatalogCode(17), "");
    EXPECT_EQ(LanguageCatalogCode(-1), "");
}

}  // namespace
}  // namespace kav::app
