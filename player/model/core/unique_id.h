#pragma once
// New unique ids of elements, areas and programs: GUID registry text in braces.
#include <string>

#include "player/foundation/shared/guid_string.h"

namespace kav::model {

inline std::string NewUniqueId() {
    std::string id;
    kav::foundation::NewGuidString(id);
    return id;
}

}  // namespace kav::model
