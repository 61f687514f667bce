/*
 * Covers the xrandr text parser, the arguments built for each mode and the exit codes of
 * RunAndWait. The display cases work on a fixed query text and never change the real arrangement,
 * while the RunAndWait cases start real short-lived processes.
 */
#include "player/foundation/displays/display_switch.h"

#include <gtest/gtest.h>

#include "player/foundation/displays/run_and_wait.h"

namespace kav::foundation {
namespace {

using Args = std::vector<std::string>;

// The primary output is deliberately not the first one, so list order and the primary mark can be
// told apart. DP-2 is connected but has no geometry, so its third word is "(normal".
const char* kQuery =
    "Screen 0: minimum 8 x 8, current 3840 x 1080, maximum 32767 x 32767\n"
    "eDP-1 connected 1920x1080+0+0 (normal left inverted right x axis y axis) 344mm x 194mm\n"
    "   1920x1080     60.02*+\n"
    "HDMI-1 connected primary 1920x1080+1920+0 (normal left inverted right x axis y axis) 0mm x 0mm\n"
    "   1920x1080     60.00*+  50.00\n"
    "DP-1 disconnected (normal left inverted right x axis y axis)\n"
    "DP-2 connected (normal left inverted right x axis y axis)\n"
    "   1280x720      60.00 +\n";

TEST(DisplaySwitch, ParsesConnectedOutputsInOrder) {
    auto outputs = ParseConnectedOutputs(kQuery);
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(outputs[0].name, "eDP-1");
    EXPECT_FALSE(outputs[0].primary);
    EXPECT_EQ(outputs[1].name, "HDMI-1");
    EXPECT_TRUE(outputs[1].primary);
    EXPECT_EQ(outputs[2].name, "DP-2");
}

// HDMI-1 leads in every mode because it is primary, though it is listed second. In mode 2 DP-2 is
// placed right of eDP-1, the output before it, and not right of HDMI-1.
TEST(DisplaySwitch, ArgumentsPerMode) {
    auto outputs = ParseConnectedOutputs(kQuery);
    EXPECT_EQ(DisplaySwitchArguments(0, outputs), (Args{"xrandr", "--output", "HDMI-1", "--auto", "--output",
                                                        "eDP-1", "--off", "--output", "DP-2", "--off"}));
    EXPECT_EQ(DisplaySwitchArguments(1, outputs),
              (Args{"xrandr", "--output", "HDMI-1", "--auto", "--output", "eDP-1", "--auto", "--same-as",
                    "HDMI-1", "--output", "DP-2", "--auto", "--same-as", "HDMI-1"}));
    EXPECT_EQ(DisplaySwitchArguments(2, outputs),
              (Args{"xrandr", "--output", "HDMI-1", "--auto", "--output", "eDP-1", "--auto", "--right-of",
                    "HDMI-1", "--output", "DP-2", "--auto", "--right-of", "eDP-1"}));
}

TEST(DisplaySwitch, OtherModesOrNoOutputsStartNothing) {
    auto outputs = ParseConnectedOutputs(kQuery);
    EXPECT_TRUE(DisplaySwitchArguments(3, outputs).empty());
    EXPECT_TRUE(DisplaySwitchArguments(-1, outputs).empty());
    EXPECT_TRUE(DisplaySwitchArguments(2, {}).empty());
    // The mode is rejected before xrandr is started, so this needs no X server.
    EXPECT_EQ(SwitchDisplayMode(3), -1);
    // Without a primary, the first connected output leads.
    EXPECT_EQ(DisplaySwitchArguments(0, {{"A", false}, {"B", false}}),
              (Args{"xrandr", "--output", "A", "--auto", "--output", "B", "--off"}));
}

TEST(RunAndWait, ReturnsTheExitCodeOrMinusOne) {
    EXPECT_EQ(RunAndWait("sh -c \"exit 3\"", false), 3);
    EXPECT_EQ(RunAndWait("true", false), 0);
    // `sh -c` takes the word after the script as $0, so the test passes only if "a b" arrives as
    // one argument with its space intact.
    EXPECT_EQ(RunAndWait(Args{"sh", "-c", "test \"$0\" = 'a b'", "a b"}, false), 0);
    EXPECT_EQ(RunAndWait("/no/such/program --x", false), -1);
    EXPECT_EQ(RunAndWait("", false), -1);
    // Nothing in RunAndWait expands $$; the started shell replaces it with its own process id and
    // so kills itself.
    EXPECT_EQ(RunAndWait("sh -c \"kill -9 $$\"", false), -1) << "a killed process has no exit code";
}

}  // namespace
}  // namespace kav::foundation
