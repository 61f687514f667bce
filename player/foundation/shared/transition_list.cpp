/*
 * Keeps one program-wide transition list, parsed from a built-in JSON resource, and turns an
 * effect code and a direction code into the name of an effect program. LoadTransitionList has to
 * run first: on the empty list every pick returns false. The checks made while parsing let the
 * picking code use a position in the vector as the transition's index. Nothing here locks the
 * list, so loading must not overlap with picking.
 */
#include "player/foundation/shared/transition_list.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/win/resources.h"

namespace kav::foundation {
namespace {

TransitionList& ProgramTransitionList() {
    static TransitionList list;
    return list;
}

}  // namespace

// The JSON holds directions and names in two parallel arrays, joined here by position. A count of
// 3 needs three entries in both, numbered 0, 1 and 2 in that order.
TransitionList TransitionList::Parse(std::string_view jsonText) {
    if (jsonText.starts_with("\xEF\xBB\xBF")) jsonText.remove_prefix(3);
    TransitionList list;
    try {
        auto doc = nlohmann::ordered_json::parse(jsonText);
        list.TransitionVersion = doc.at("TransitionVersion").get<std::string>();
        list.TransitionCount = doc.at("TransitionCount").get<int>();
        const auto& directions = doc.at("TransitionDirection");
        const auto& names = doc.at("Transitionlist");
        // The sign is tested first because the cast to size_t would turn -1 into a huge number.
        if (list.TransitionCount < 0 || directions.size() != static_cast<size_t>(list.TransitionCount) ||
            names.size() != directions.size()) {
            throw std::runtime_error("transition list: count does not match its arrays");
        }
        for (size_t i = 0; i < directions.size(); ++i) {
            Transition t;
            t.Transitionindex = directions[i].at("Transitionindex").get<int>();
            if (t.Transitionindex != static_cast<int>(i) ||
                names[i].at("Transitionindex").get<int>() != t.Transitionindex) {
                throw std::runtime_error("transition list: entries out of index order");
            }
            t.TransitionName = names[i].at("TransitionName").get<std::string>();
            for (const auto& d : directions[i].at("Direction")) {
                t.Direction.push_back({d.at("Name").get<std::string>(), d.at("FxName").get<std::string>()});
            }
            if (t.Direction.empty())
                throw std::runtime_error("transition list: a transition without directions");
            list.transitions.push_back(std::move(t));
        }
    } catch (const nlohmann::json::exception& e) {
        // Malformed JSON, missing keys and wrong value types end up here; the runtime_errors
        // thrown above are of another type and pass through unchanged.
        throw std::runtime_error(std::string("transition list: ") + e.what());
    }
    return list;
}

void LoadTransitionList() {
    auto text = kav::win::LoadResourceText("transitionlist", "file");
    if (!text) throw std::runtime_error("transition list: built-in resource missing");
    // Parse finishes before the assignment, so damaged text throws and leaves the earlier list in
    // place.
    ProgramTransitionList() = TransitionList::Parse(*text);
}

const TransitionList& SharedTransitionList() {
    return ProgramTransitionList();
}

bool PickTransition(const TransitionList& list, int effect, int direction, RandomSource& random,
                    PickedTransition& picked) {
    const int count = static_cast<int>(list.transitions.size());
    int index = 0;
    int dir = 0;
    if (effect == 0) {
        if (count == 0) return false;
        // With six or fewer transitions the upper bound is zero or below, hence the index check
        // before the list is read.
        index = random.RandomRange(0, count - 6);
        if (index < 0 || index >= count) return false;
        const int n = static_cast<int>(list.transitions[index].Direction.size());
        dir = random.RandomRange(0, n - 1);
    } else {
        index = effect - 1;
        if (index < 0 || index >= count) return false;
        const int n = static_cast<int>(list.transitions[index].Direction.size());
        if (n < 2) {
            dir = 0;
        } else if (direction == 0 || direction == -1) {
            dir = random.RandomRange(0, n - 1);
        } else {
            // Effect 3 with direction 2 gives index 2 and dir 1; a direction beyond the
            // transition's own is caught by the range check below.
            dir = direction - 1;
        }
    }
    const auto& directions = list.transitions[index].Direction;
    if (dir < 0 || dir >= static_cast<int>(directions.size())) return false;
    picked.FxName = directions[dir].FxName;
    picked.MaskName = index == 0 ? "bmsk" + std::to_string(random.RandomRange(1, 97)) : std::string();
    return true;
}

bool PickTransition(int effect, int direction, PickedTransition& picked) {
    ReseededRandomSource random;
    return PickTransition(SharedTransitionList(), effect, direction, random, picked);
}

}  // namespace kav::foundation
