/*
 * Checks the loading of the transition list and the rules for picking an effect from it.
 * PickTransition takes a list and a random source, so most tests pass the built-in list and a
 * ScriptedRandom, which makes the outcome fixed and shows which ranges were drawn from and in what
 * order. One test uses the overload without these two arguments to try real randomness.
 */
#include "player/foundation/shared/transition_list.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "platform/win/resources.h"

namespace kav::foundation {
namespace {

// Answers from a script and records every range it was asked for.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::deque<int> answers) : answers_(std::move(answers)) {}
    int RandomRange(int from, int to) override {
        asked.emplace_back(from, to);
        // A script that has run out gives the lowest value. The range is recorded before this, so
        // a draw the test did not plan still shows up in `asked`.
        if (answers_.empty()) return from;
        int v = answers_.front();
        answers_.pop_front();
        return v;
    }
    std::vector<std::pair<int, int>> asked;

  private:
    std::deque<int> answers_;
};

const TransitionList& BuiltIn() {
    // Loaded once, on first use, and kept as a separate object, so tests can hold references to
    // it.
    static const TransitionList list = [] {
        LoadTransitionList();
        return SharedTransitionList();
    }();
    return list;
}

TEST(TransitionList, BuiltInResourceIsUtf8WithBomAndHoldsTwentyEightTransitions) {
    auto bytes = kav::win::LoadResource("transitionlist", "file");
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 3u);
    EXPECT_EQ((*bytes)[0], 0xEF);
    EXPECT_EQ((*bytes)[1], 0xBB);
    EXPECT_EQ((*bytes)[2], 0xBF);

    const auto& list = BuiltIn();
    EXPECT_EQ(list.TransitionVersion, "v 1.0");
    EXPECT_EQ(list.TransitionCount, 28);
    ASSERT_EQ(list.transitions.size(), 28u);
    const size_t directionCounts[] = {4, 4, 6, 4, 1, 1, 1, 1, 2, 4, 1, 6, 4, 4,
                                      6, 8, 4, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Each Transitionindex equals its position, counted from 0, while PickTransition counts
    // effects from 1.
    for (size_t i = 0; i < 28; ++i) {
        EXPECT_EQ(list.transitions[i].Transitionindex, static_cast<int>(i));
        EXPECT_EQ(list.transitions[i].Direction.size(), directionCounts[i]) << i;
    }
    struct Spot {
        size_t index, direction;
        const char *name, *transition, *fx;
    };
    // Display name and FxName are separate texts and need not agree: "Slide left" carries
    // "silde_right".
    const Spot spots[] = {
        {0, 2, "Light to dark alpha", "Ever-changing", "mask_alpha_wb_alpha"},
        {2, 5, "two door up down", "3D Door", "door_ud"},
        {11, 4, "from right to left", "Expand", "expand_in_right"},
        {15, 7, "right and up point in", "Diagonal", "diagonal_rightup_p"},
        {16, 1, "up in", "Slide", "silde_up"},
        {19, 0, "Slide left", "Slide left", "silde_right"},
        {23, 0, "Static show", "Static show", "static"},
        {27, 0, "Continuous moving downward", "Continuous moving downward", "Continuous_downward"},
    };
    for (const auto& s : spots) {
        EXPECT_EQ(list.transitions[s.index].TransitionName, s.transition);
        EXPECT_EQ(list.transitions[s.index].Direction[s.direction].Name, s.name);
        EXPECT_EQ(list.transitions[s.index].Direction[s.direction].FxName, s.fx);
    }
}

TEST(TransitionList, ParseRefusesDamagedLists) {
    // Covers no JSON, missing fields, a wrong top-level type, a count of 2 over empty lists, and a
    // transition without directions. nlohmann's own exceptions do not derive from
    // std::runtime_error, so parse errors have to arrive converted.
    for (const char* bad :
         {"", "{}", "[1,2]",
          R"({"TransitionVersion":"v 1.0","TransitionCount":2,"TransitionDirection":[],"Transitionlist":[]})",
          R"({"TransitionVersion":"v","TransitionCount":1,
                                "TransitionDirection":[{"Transitionindex":0,"Direction":[]}],
                                "Transitionlist":[{"TransitionName":"x","Transitionindex":0}]})"}) {
        EXPECT_THROW(TransitionList::Parse(bad), std::runtime_error) << bad;
    }
}

struct PickCase {
    int effect;
    int direction;
    std::deque<int> randoms;
    std::string fx;
    std::string mask;
    std::vector<std::pair<int, int>> asked;
};

TEST(PickTransition, FollowsEffectAndDirectionRules) {
    // Effect n means entry n - 1, and direction d likewise. Upper bounds are exclusive: {0, 3} for
    // four directions leaves out the last, and {1, 97} gives masks 1 to 96. Effect 0 draws the
    // entry first, then a direction whatever direction was passed, then a mask if the entry needs
    // one. So {0, 1, 7} picks entry 0, its second direction and bmsk7. With a given effect that
    // has one direction, nothing is drawn for it.
    const PickCase cases[] = {
        {3, 5, {}, "door_lr", "", {}},                       // 3D Door, fifth direction
        {2, 1, {}, "cube_left", "", {}},                     // direction given
        {2, 0, {3}, "cube_down", "", {{0, 3}}},              // 0: random among all but the last
        {2, -1, {1}, "cube_right", "", {{0, 3}}},            // -1 too
        {5, 3, {}, "circlestretch", "", {}},                 // one direction: always 0
        {11, 0, {}, "fade", "", {}},                         // one direction: nothing drawn
        {1, 2, {40}, "mask_alpha_wb", "bmsk40", {{1, 97}}},  // mask transition draws a mask
        {1, 0, {2, 96}, "mask_alpha_wb_alpha", "bmsk96", {{0, 3}, {1, 97}}},
        {0, 7, {2, 5}, "door_ud", "", {{0, 22}, {0, 5}}},      // random: 0..21, then its direction
        {0, 0, {21, 0}, "silde_down", "", {{0, 22}, {0, 0}}},  // Slide up, one direction
        {0, 0, {0, 1, 7}, "mask_alpha_wb", "bmsk7", {{0, 22}, {0, 3}, {1, 97}}},
    };
    for (const auto& c : cases) {
        ScriptedRandom random(c.randoms);
        PickedTransition picked;
        ASSERT_TRUE(PickTransition(BuiltIn(), c.effect, c.direction, random, picked)) << c.effect;
        EXPECT_EQ(picked.FxName, c.fx) << c.effect << "/" << c.direction;
        EXPECT_EQ(picked.MaskName, c.mask) << c.effect << "/" << c.direction;
        EXPECT_EQ(random.asked, c.asked) << c.effect << "/" << c.direction;
    }
}

TEST(PickTransition, MaskTransitionWithRealRandomnessNeverPicksItsLastDirection) {
    // The overload used below takes no list, so the shared one has to be loaded first.
    LoadTransitionList();
    std::set<std::string> masks;
    std::set<std::string> fx;
    for (int i = 0; i < 2000; ++i) {
        PickedTransition picked;
        ASSERT_TRUE(PickTransition(1, 0, picked));
        masks.insert(picked.MaskName);
        fx.insert(picked.FxName);
        // Checked before the number is read, because std::stoi throws on text that does not start
        // with one.
        ASSERT_TRUE(picked.MaskName.starts_with("bmsk"));
        int n = std::stoi(picked.MaskName.substr(4));
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 96);
    }
    // Entry 0 has four directions, and 2000 rounds make it practically certain that the three
    // allowed ones all turn up. More than 50 different masks out of 96 show that the mask is drawn
    // anew.
    EXPECT_EQ(fx, (std::set<std::string>{"mask_alpha_bw", "mask_alpha_wb", "mask_alpha_wb_alpha"}));
    EXPECT_GT(masks.size(), 50u);
}

TEST(PickTransition, RefusesEffectsAndDirectionsOutsideTheList) {
    // Effect 29 is one past the 28 entries, and direction 7 one past the six of 3D Door.
    // Directions 0 and -1 mean random, so -2 is the first refused below them. A refusal leaves
    // FxName as it was.
    for (auto [effect, direction] : std::vector<std::pair<int, int>>{{29, 1}, {-1, 1}, {3, 7}, {3, -2}}) {
        ScriptedRandom random({});
        PickedTransition picked{"kept", "kept"};
        EXPECT_FALSE(PickTransition(BuiltIn(), effect, direction, random, picked))
            << effect << "/" << direction;
        EXPECT_EQ(picked.FxName, "kept");
    }
    TransitionList empty;
    ScriptedRandom random({});
    PickedTransition picked;
    EXPECT_FALSE(PickTransition(empty, 0, 0, random, picked));
}

}  // namespace
}  // namespace kav::foundation
