#pragma once
// The placeholder picture of an area without elements (or without a controller of its kind).
#include <cstdint>
#include <string>

#include <QImage>

namespace kav::controllers {

// The placeholder: opaque black of the inner size with the area's name in white, "tahoma" 9 points,
// starting at (border, border). Null for an empty size.
QImage showplaceholder(int32_t innerWidth, int32_t innerHeight, int32_t border, const std::string& name);

}  // namespace kav::controllers
