#pragma once
// New unique ids of elements, areas and programs: GUID registry text in braces.
#include <string>

#include "player/foundation/shared/guid_string.h"

namespace kav::model {

// An id that a project file gives an object: passed to its constructor, so that no new id is made
// only to be replaced.
struct StoredId {
    std::string text;
};

inline std::string NewUniqueId() {
    std::string id;
    kav::foundation::NewGuidString(id);
    return id;
}

}  // namespace kav::model
