#pragma once
// The programs of a screen that may play at all: the normal programs with areas, in program order,
// and the urgent (spot) program that replaces them while it exists.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "player/model/core/play_page.h"

namespace kav::render {

using ProgramList = std::span<const std::unique_ptr<kav::model::TPlayD3DBillList>>;

// Fills `availplist` with the unique strings of the normal programs that have at least one area and
// `spotstr` with the unique string of the last urgent program (with or without areas). Both stay
// empty when no program has an area.
void projectavaillist(ProgramList programs, std::vector<std::string>& availplist, std::string& spotstr);

// True when no program of the list has an area.
bool hasnullpro(ProgramList programs);
// True when some program is an urgent program.
bool hasspotpro(ProgramList programs);

}  // namespace kav::render
