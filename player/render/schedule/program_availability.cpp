/*
 * Sorts a screen's programs into normal ones that can take turns and an urgent one. Null entries
 * are skipped throughout.
 */
#include "player/render/schedule/program_availability.h"

#include <algorithm>

namespace kav::render {

using kav::model::TPlayD3DBillList;

// An empty list also gives true, because none_of holds for an empty range.
bool hasnullpro(ProgramList programs) {
    return std::none_of(programs.begin(), programs.end(),
                        [](const auto& p) { return p && !p->fPlayAreaList.empty(); });
}

bool hasspotpro(ProgramList programs) {
    return std::any_of(programs.begin(), programs.end(),
                       [](const auto& p) { return p && p->FPlayKind == kav::model::kUrgentProgram; });
}

void projectavaillist(ProgramList programs, std::vector<std::string>& availplist, std::string& spotstr) {
    availplist.clear();
    spotstr.clear();
    // The outputs are cleared before this return, so results of an earlier call cannot survive.
    if (hasnullpro(programs)) return;
    for (const auto& program : programs) {
        if (!program) continue;
        if (program->FPlayKind == kav::model::kNormalProgram) {
            if (!program->fPlayAreaList.empty()) availplist.push_back(program->FPlayUniqustr);
        } else if (program->FPlayKind == kav::model::kUrgentProgram) {
            // Each urgent program overwrites the one before it, so the last wins.
            spotstr = program->FPlayUniqustr;
        }
    }
}

}  // namespace kav::render
