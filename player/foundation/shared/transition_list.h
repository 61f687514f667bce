#pragma once
// The list of page transitions (built-in resource "transitionlist") and the choice of a transition's
// effect program for a page change.
#include <string>
#include <string_view>
#include <vector>

#include "player/foundation/shared/random_source.h"

namespace kav::foundation {

struct TransitionDirection {
    std::string Name;    // display text of the direction
    std::string FxName;  // effect program that draws it
};

struct Transition {
    int Transitionindex = 0;
    std::string TransitionName;
    std::vector<TransitionDirection> Direction;
};

struct TransitionList {
    std::string TransitionVersion;
    int TransitionCount = 0;
    std::vector<Transition> transitions;  // in index order

    // Parses the list's JSON text (a leading byte-order mark is allowed). Throws std::runtime_error
    // when the text is not such a list.
    static TransitionList Parse(std::string_view jsonText);
};

// Reads the built-in list into the program-wide state; called once at start-up.
// Throws std::runtime_error when the resource is missing or damaged.
void LoadTransitionList();
// The program-wide list (empty before LoadTransitionList).
const TransitionList& SharedTransitionList();

struct PickedTransition {
    std::string FxName;
    std::string MaskName;  // "bmsk" and a number for the mask transition, else empty
};

// Chooses the effect program for a transition: effect 0 picks a transition at random among all but the
// last six and one of its directions; effect k >= 1 is transition k - 1, whose direction is the
// argument - 1, or random when the argument is 0 or -1 (and 0 when the transition has fewer than two
// directions). Random directions are drawn from all but the last direction. Transition 0 also draws a
// mask "bmsk1" .. "bmsk96". Returns false (and fills nothing) for an effect or direction outside the list.
bool PickTransition(const TransitionList& list, int effect, int direction, RandomSource& random,
                    PickedTransition& picked);
// The same on the program-wide list with a freshly seeded random source.
bool PickTransition(int effect, int direction, PickedTransition& picked);

}  // namespace kav::foundation
