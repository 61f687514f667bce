#pragma once
// The numbers the vertical text controller gives its page layer for one element.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kav::controllers {

// The element's pages loop only when the window plays one program and the area has one element.
bool VtiLoop(int32_t proCount, int32_t elementCount);
// Continuous scrolls (directions above 24) take 17 - the speed list's value, transitions 18 - speed.
// `speedValue` answers the page-wise across speed list's value of an index.
int32_t VtiRunSpeed(int32_t direction, int32_t speed, const std::function<int(int)>& speedValue);
// The hold of a page in milliseconds from the element's interval in seconds.
int32_t VtiRunInterval(int32_t intervalSeconds);

struct VtiEffect {
    std::optional<std::string> fxname;  // none: the layer keeps its effect name
    std::string maskfile;
};
// The effect of a direction: 25 upward, 26 downward, 0..24 the transition `pick` names for
// (direction, stunt), anything above 26 keeps the name.
using TransitionPick = std::function<bool(int effect, int direction, std::string& fxname, std::string& mask)>;
VtiEffect VtiEffectFor(int32_t direction, int32_t stunt, const TransitionPick& pick);

}  // namespace kav::controllers
