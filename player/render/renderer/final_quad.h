#pragma once
// The full-screen quad that puts the rendered frame on the play window: its four corners turned about
// the screen's centre, and the vertex arrays of the turned and the plain quad.
#include <array>
#include <cstdint>

#include "player/layers/core/layer_types.h"

namespace kav::render {

struct TPointReal {
    float x = 0;
    float y = 0;
    friend bool operator==(const TPointReal&, const TPointReal&) = default;
};

// Corners in the order top-left, top-right, bottom-right, bottom-left of the unturned rectangle.
using point_real = std::array<TPointReal, 4>;

// Turns the rectangle's corners by `angle` degrees about its centre; positive angles turn clockwise
// on a screen whose y grows downwards.
point_real calcrotatepoints(int angle, int left, int top, int width, int height);

struct FinalVertices {
    kav::layers::TQuadVertices rotated{};
    kav::layers::TQuadVertices normal{};
};

// Vertex arrays for the turned corners and for the plain rectangle (0, 0)-(W, H): z 0.5, rhw 1, colour
// (A, 255, 255, 255), texture coordinates with the half-texel offset.
FinalVertices makefinalvertices(const point_real& corners, int width, uint8_t alpha, int height);

}  // namespace kav::render
