#pragma once
// The timing record every element and play area carries; nothing in the program reads or changes it
// beyond its creation with zeros, and no project key holds it.
#include <cstdint>

namespace kav::model {

struct TTiming {
    int32_t Kind = 0;
    int32_t Minute = 0;
    int32_t Second = 0;
    bool PlayBeyond = false;

    bool operator==(const TTiming&) const = default;
};

}  // namespace kav::model
