/*
 * Pure functions that turn an element's direction, speed, interval and stunt into layer settings;
 * direction 24 is the last transition and higher values take the scroll path.
 */
#include "player/controllers/scrollvti/vti_rules.h"

namespace kav::controllers {

bool VtiLoop(int32_t proCount, int32_t elementCount) {
    return proCount == 1 && elementCount == 1;
}

int32_t VtiRunSpeed(int32_t direction, int32_t speed, const std::function<int(int)>& speedValue) {
    if (direction > 24) return 17 - speedValue(speed);
    return 18 - speed;
}

int32_t VtiRunInterval(int32_t intervalSeconds) {
    return intervalSeconds * 1000;
}

VtiEffect VtiEffectFor(int32_t direction, int32_t stunt, const TransitionPick& pick) {
    VtiEffect effect;
    if (direction <= 24) {
        std::string fx, mask;
        // With no pick, or one that answers false, the name stays empty and so does the mask, and
        // the caller leaves the layer's effect name alone.
        if (pick && pick(direction, stunt, fx, mask)) {
            effect.fxname = fx;
            effect.maskfile = mask;
        }
    } else if (direction == 25) {
        effect.fxname = "Continuous_upward";
    } else if (direction == 26) {
        effect.fxname = "Continuous_downward";
    }
    return effect;
}

}  // namespace kav::controllers
