// The vertical text controller's loading numbers and effect choice.
#include <gtest/gtest.h>

#include "player/controllers/scrollvti/vti_rules.h"

namespace kav::controllers {
namespace {

TEST(VtiRules, IntervalInSecondsBecomesMilliseconds) {
    EXPECT_EQ(VtiRunInterval(3), 3000);
    EXPECT_EQ(VtiRunInterval(0), 0);
}

// Both counts must be 1; a second program or a second element alone is enough to stop the loop.
TEST(VtiRules, LoopOnlyWithOneProgramAndOneElement) {
    EXPECT_TRUE(VtiLoop(1, 1));
    EXPECT_FALSE(VtiLoop(1, 2));
    EXPECT_FALSE(VtiLoop(2, 1));
    EXPECT_FALSE(VtiLoop(2, 2));
}

TEST(VtiRules, SpeedOfScrollsFromTheListOfTransitionsFromTheSetting) {
    // A simple list makes the lookup visible: index 2 gives 11, so direction 25 runs at 17 - 11 =
    // 6.
    const auto list = [](int index) { return 9 + index; };
    EXPECT_EQ(VtiRunSpeed(25, 2, list), 17 - 11);
    EXPECT_EQ(VtiRunSpeed(26, 0, list), 17 - 9);
    // Directions up to 24 bypass the list: 18 - 5 = 13 here, and 18 - 1 = 17 for 24, the last
    // transition.
    EXPECT_EQ(VtiRunSpeed(3, 5, list), 13);
    EXPECT_EQ(VtiRunSpeed(24, 1, list), 17);
}

TEST(VtiRules, EffectByDirectionAlone) {
    // Records each request, so the test can prove which directions consult the pick and with what
    // arguments.
    std::vector<std::pair<int, int>> asked;
    const TransitionPick pick = [&](int effect, int direction, std::string& fx, std::string& mask) {
        asked.emplace_back(effect, direction);
        fx = "fx" + std::to_string(effect);
        mask = effect == 1 ? "bmsk7" : "";
        return true;
    };
    EXPECT_EQ(VtiEffectFor(25, 4, pick).fxname, "Continuous_upward");
    EXPECT_EQ(VtiEffectFor(26, 4, pick).fxname, "Continuous_downward");
    EXPECT_EQ(VtiEffectFor(27, 4, pick).fxname, std::nullopt);
    // Directions 25, 26 and 27 were all settled without asking for a transition.
    EXPECT_TRUE(asked.empty());
    const VtiEffect three = VtiEffectFor(3, 2, pick);
    EXPECT_EQ(three.fxname, "fx3");
    EXPECT_EQ(three.maskfile, "");
    EXPECT_EQ(VtiEffectFor(1, 1, pick).maskfile, "bmsk7");
    EXPECT_EQ(VtiEffectFor(0, 0, pick).fxname, "fx0");
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{3, 2}, {1, 1}, {0, 0}}));
}

}  // namespace
}  // namespace kav::controllers
