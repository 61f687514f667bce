#pragma once
// The logo attributes of a model's catalog entry.
#include <pugixml.hpp>

#include "config/link/videoproc/tasks/logo/logo_data.h"

namespace kav::vp {

// Every attribute of QIVLogoModel by its name; a missing one keeps its default. The catalog itself is
// not changed (it is shared with the console without a lock).
QIVLogoModel ReadQIVLogoModel(pugi::xml_node model);

}  // namespace kav::vp
