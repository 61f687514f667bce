/*
 * Checks how the watchdog reads its own arguments: which of them ask for the usage text, which
 * name a player to watch, and what the user is told about the rest. A temporary folder holds a
 * small file as the player, since a path that is not a file is refused. The parser and the problem
 * text get the same arguments and must agree: accepted arguments have an empty problem, refused
 * ones an exact message. Accepted texts are then followed into the fields of the result, down to
 * the pipe name.
 */
#include "watchdog/player_command_line.h"

#include <gtest/gtest.h>

#include "testing/temp_program_folder.h"

namespace kav::watchdog {
namespace {

// The request has to be a single argument in exactly this spelling; a second argument or other
// letter case makes it an ordinary command line. The player file exists so that the last case is
// no usage request although it would parse.
TEST(PlayerCommandLine, OnlyALoneHelpOptionAsksForTheUsage) {
    kav::testing::TempDir dir;
    const std::string player = (dir / "kavrinova").string();
    kav::testing::WriteFileText(player, "x");
    struct Case {
        std::vector<std::string> arguments;
        bool usage;
    };
    const Case cases[] = {
        {{"--help"}, true},
        {{"-h"}, true},
        {{}, false},
        {{"--help", "x"}, false},
        {{"-help"}, false},
        {{"--HELP"}, false},
        {{player + "/263442"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(IsUsageRequest(c.arguments), c.usage);
        if (c.usage) {
            EXPECT_FALSE(ParsePlayerCommandLine(c.arguments));
        }
    }
    EXPECT_NE(UsageText().find("vigilo \"<player path>/<window handle>[:<player process id>]\""),
              std::string::npos);
}

TEST(PlayerCommandLine, ValidAndInvalidTexts) {
    kav::testing::TempDir dir;
    const std::string player = (dir / "kavrinova").string();
    kav::testing::WriteFileText(player, "x");
    std::filesystem::create_directories(dir / "folder");

    // The upper end is the largest signed 32-bit number; 99999999999 has to be reported as out of
    // range, not wrapped into some other handle.
    const std::string handleProblem = " after the last \"/\" is not a whole number from 1 to 2147483647";
    struct Case {
        std::vector<std::string> arguments;
        bool valid;
        std::string problem;  // what the person who typed the arguments is told
    };
    // The text is split at the last "/", as the player's path has slashes of its own; "/26" and
    // "3442" join to handle 263442. A ":" promises a process id, so "65540:" is refused rather
    // than read as having none. In "x:3127" the handle is what gets reported, without the id.
    const Case cases[] = {
        {{player + "/263442"}, true, ""},
        {{player + "/26", "3442"}, true, ""},  // arguments are joined without separator
        {{player + "/abc"}, false, "the window handle \"abc\"" + handleProblem},
        {{player + "/0"}, false, "the window handle \"0\"" + handleProblem},
        {{player + "/-5"}, false, "the window handle \"-5\"" + handleProblem},
        {{player + "/12a"}, false, "the window handle \"12a\"" + handleProblem},
        {{player + "/"}, false, "the window handle \"\"" + handleProblem},
        {{player + "/99999999999"},
         false,
         "the window handle \"99999999999\"" + handleProblem},  // beyond 32 bits
        {{(dir / "missing").string() + "/263442"},
         false,
         "the player \"" + (dir / "missing").string() + "\" is not a file"},
        {{(dir / "folder").string() + "/263442"},
         false,
         "the player \"" + (dir / "folder").string() + "\" is not a file"},
        {{player + "/65540:3127"}, true, ""},
        {{player + "/65540:"},
         false,
         "the player's process id \"\" after the window handle is not a whole number from 1 to 2147483647"},
        {{player + "/65540:0"},
         false,
         "the player's process id \"0\" after the window handle is not a whole number from 1 to 2147483647"},
        {{player + "/65540:31x"},
         false,
         "the player's process id \"31x\" after the window handle is not a whole number from 1 to "
         "2147483647"},
        {{player + "/x:3127"}, false, "the window handle \"x\"" + handleProblem},
        {{"263442"}, false, "\"263442\" has no player path before a \"/\""},
        {{"/263442"}, false, "\"/263442\" has no player path before a \"/\""},
        {{}, false, "no argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
        const auto line = ParsePlayerCommandLine(c.arguments);
        EXPECT_EQ(line.has_value(), c.valid);
        EXPECT_EQ(PlayerCommandLineProblem(c.arguments), c.problem);
    }

    const std::vector<std::string> arguments = {player + "/263442"};
    const auto line = ParsePlayerCommandLine(arguments);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->CommandLineText, player + "/263442");
    EXPECT_EQ(line->PlayerPath, player);
    EXPECT_EQ(line->PlayerExeName, "kavrinova");
    EXPECT_EQ(line->PlayerHandle, 263442);
    EXPECT_EQ(line->PipeName, "kavrinova:263442");
    // 0 means that no id was given; as a typed 0 is refused, the two cannot be confused.
    EXPECT_EQ(line->PlayerProcessId, 0);

    // With the player's process id, two players of one user with the same window handle have two
    // pipe names.
    const std::vector<std::string> first = {player + "/65540:3127"};
    const std::vector<std::string> second = {player + "/65540:3128"};
    ASSERT_TRUE(ParsePlayerCommandLine(first));
    EXPECT_EQ(ParsePlayerCommandLine(first)->PlayerHandle, 65540);
    EXPECT_EQ(ParsePlayerCommandLine(first)->PlayerProcessId, 3127);
    EXPECT_EQ(ParsePlayerCommandLine(first)->PipeName, "kavrinova:65540:3127");
    EXPECT_EQ(ParsePlayerCommandLine(second)->PipeName, "kavrinova:65540:3128");
}

}  // namespace
}  // namespace kav::watchdog
