#pragma once
// The choice of the transitions that only pick, pixel by pixel, the incoming or the outgoing picture
// (wipes, blinds, drips, circles, diagonals, checkerboards): one test of the pixel's coordinates and
// the progress. The pixel program and the device's row path both call the same test on the same
// coordinates, so a row drawn as runs of texel copies shows the picture the program would show.
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/d3d/effect_library.h"
#include "platform/d3d/rasterizer.h"

namespace kav::d3d {

class RowChoice {
  public:
    virtual ~RowChoice() = default;
    // For 0 < t < 1: incoming[x - x0] := 1 where pixel (x, y) of the triangle shows "base_Tex", 0
    // where it shows "base_Texb", for the columns x0 .. x1.
    virtual void Choose(const TriangleSetup& setup, int y, int x0, int x1, const EffectValues& values,
                        float t, uint8_t* incoming) const = 0;
};

// `Test` is a callable of (const EffectValues&, float u, float v, float t) -> bool, true where the
// incoming picture shows. The row loop calls it inline with the coordinates the pixel loop interpolates.
template <class Test>
class RowChoiceOf final : public RowChoice {
  public:
    explicit RowChoiceOf(Test test) : test_(std::move(test)) {}

    void Choose(const TriangleSetup& setup, int y, int x0, int x1, const EffectValues& values, float t,
                uint8_t* incoming) const override {
        for (int x = x0; x <= x1; ++x)
            incoming[x - x0] = test_(values, setup.u.At(x, y), setup.v.At(x, y), t) ? 1 : 0;
    }

  private:
    Test test_;
};

template <class Test>
std::shared_ptr<const RowChoice> MakeRowChoice(Test test) {
    return std::make_shared<const RowChoiceOf<Test>>(std::move(test));
}

}  // namespace kav::d3d
