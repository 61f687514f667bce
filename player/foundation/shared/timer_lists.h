#pragma once
// The power-switch and brightness timer lists built from the settings, with the "sent" flag of each
// entry.
#include <cstdint>
#include <string>
#include <vector>

namespace kav::foundation {

struct tpowerlist {
    bool bsended = false;    // the entry's command has been sent
    int32_t Timerstate = 0;  // 1 switch on, 0 switch off
    std::string Timerstr;    // "hhnn"
};

struct tlightlist {
    bool bsended = false;
    int32_t Timervalue = 0;  // brightness level
    std::string Timerstr;    // "hh:mm"
};

// Clears the sent flag of every entry except the one at `index` (all of them when it is outside).
void ClearPowerFlagsExcept(std::vector<tpowerlist>& list, int index);
void ClearLightFlagsExcept(std::vector<tlightlist>& list, int index);

}  // namespace kav::foundation
