#include "watchdog/player_command_line.h"

#include <gtest/gtest.h>

#include "testing/temp_program_folder.h"

namespace kav::watchdog {
namespace {

TEST(PlayerCommandLine, ValidAndInvalidTexts) {
    kav::testing::TempDir dir;
    const std::string player = (dir / "kavrinova").string();
    kav::testing::WriteFileText(player, "x");
    std::filesystem::create_directories(dir / "folder");

    struct Case {
        std::vector<std::string> arguments;
        bool valid;
    };
    const Case cases[] = {
        {{player + "/263442"}, true},
        {{player + "/26", "3442"}, true},  // arguments are joined without separator
        {{player + "/abc"}, false},
        {{player + "/0"}, false},
        {{player + "/-5"}, false},
        {{player + "/12a"}, false},
        {{player + "/"}, false},
        {{player + "/99999999999"}, false},  // beyond a 32-bit handle
        {{(dir / "missing").string() + "/263442"}, false},
        {{(dir / "folder").string() + "/263442"}, false},
        {{"263442"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        const auto line = ParsePlayerCommandLine(c.arguments);
        EXPECT_EQ(line.has_value(), c.valid) << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    }

    const std::vector<std::string> arguments = {player + "/263442"};
    const auto line = ParsePlayerCommandLine(arguments);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->CommandLineText, player + "/263442");
    EXPECT_EQ(line->PlayerPath, player);
    EXPECT_EQ(line->PlayerExeName, "kavrinova");
    EXPECT_EQ(line->PlayerHandle, 263442);
    EXPECT_EQ(line->PipeName, "kavrinova:263442");
}

}  // namespace
}  // namespace kav::watchdog
