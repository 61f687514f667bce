#pragma once
// The generated pictures of an area: the placeholder of an area without elements (or without a
// controller of its kind) and the plain picture of one colour and alpha.
#include <cstdint>
#include <string>

#include <QByteArray>
#include <QImage>

namespace kav::controllers {

// A PNG of width x height filled with the GDI colour `colour` at `alpha` (0..255).
QByteArray showpngnull(int32_t width, int32_t height, int32_t colour, int32_t alpha);

// The placeholder: opaque black of the inner size with the area's name in white, "tahoma" 9 points,
// starting at (border, border); passed through PNG. Null when the picture cannot be made.
QImage showplaceholder(int32_t innerWidth, int32_t innerHeight, int32_t border, const std::string& name);

}  // namespace kav::controllers
