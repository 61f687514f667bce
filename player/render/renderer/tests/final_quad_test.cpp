/*
 * Checks the geometry of the quad that puts the finished picture on the screen. calcrotatepoints
 * gives the four turned corners, and makefinalvertices combines them with size and alpha into a
 * turned and an unturned set of vertices. Both sets carry the same texture coordinates, so the
 * turn comes from the positions alone.
 */
#include "player/render/renderer/final_quad.h"

#include <gtest/gtest.h>

namespace kav::render {
namespace {

struct RotationCase {
    int angle;
    int width;
    int height;
    point_real expected;
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, CornersTurnClockwiseAboutTheCentre) {
    const RotationCase& c = GetParam();
    const point_real got = calcrotatepoints(c.angle, 0, 0, c.width, c.height);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-4) << "corner " << i;
        EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-4) << "corner " << i;
    }
}

// Corners run top left, top right, bottom right, bottom left, with y pointing down. For 90 degrees
// at 200 by 100 the centre is (100, 50); the first corner lies (-100, -50) from it, turns to (50,
// -100) and lands on (150, -50). Unless the picture is square, a quarter turn reaches outside the
// original rectangle.
INSTANTIATE_TEST_SUITE_P(
    Corners, RotationTest,
    ::testing::Values(RotationCase{0, 200, 100, {{{0, 0}, {200, 0}, {200, 100}, {0, 100}}}},
                      RotationCase{90, 200, 100, {{{150, -50}, {150, 150}, {50, 150}, {50, -50}}}},
                      RotationCase{180, 200, 100, {{{200, 100}, {0, 100}, {0, 0}, {200, 0}}}},
                      RotationCase{270, 200, 100, {{{50, 150}, {50, -50}, {150, -50}, {150, 150}}}},
                      RotationCase{90, 64, 64, {{{64, 0}, {64, 64}, {0, 64}, {0, 0}}}}));

TEST(FinalVerticesTest, RotationZeroGivesTheUnrotatedQuad) {
    const FinalVertices v = makefinalvertices(calcrotatepoints(0, 0, 0, 200, 100), 200, 255, 100);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v.rotated[i].x, v.normal[i].x);
        EXPECT_FLOAT_EQ(v.rotated[i].y, v.normal[i].y);
        EXPECT_FLOAT_EQ(v.rotated[i].u, v.normal[i].u);
        EXPECT_FLOAT_EQ(v.rotated[i].v, v.normal[i].v);
    }
}

TEST(FinalVerticesTest, HalfTexelOffsetIsOnTheTextureCoordinates) {
    const point_real corners = calcrotatepoints(90, 0, 0, 200, 100);
    // The arguments after the corners are width, alpha and height in that order; alpha 128 comes
    // back as the 0x80 at the top of the colour.
    const FinalVertices v = makefinalvertices(corners, 200, 128, 100);
    // Half a texel is 0.0025 across 200 texels and 0.005 across 100. It is added at both ends, so
    // the far edge is at 1.0025 and not at 1.
    const float du = 0.5f / 200;
    const float dv = 0.5f / 100;
    const std::array<std::array<float, 4>, 4> normal{
        {{0, 0, du, dv}, {200, 0, du + 1, dv}, {200, 100, du + 1, dv + 1}, {0, 100, du, dv + 1}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v.normal[i].x, normal[i][0]);
        EXPECT_FLOAT_EQ(v.normal[i].y, normal[i][1]);
        EXPECT_FLOAT_EQ(v.normal[i].u, normal[i][2]);
        EXPECT_FLOAT_EQ(v.normal[i].v, normal[i][3]);
        EXPECT_FLOAT_EQ(v.rotated[i].x, corners[i].x);
        EXPECT_FLOAT_EQ(v.rotated[i].y, corners[i].y);
        EXPECT_FLOAT_EQ(v.rotated[i].u, normal[i][2]);
        EXPECT_FLOAT_EQ(v.rotated[i].z, 0.5f);
        EXPECT_FLOAT_EQ(v.rotated[i].rhw, 1.0f);
        EXPECT_EQ(v.rotated[i].color, 0x80FFFFFFu);
    }
}

}  // namespace
}  // namespace kav::render
