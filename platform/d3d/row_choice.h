#pragma once
// The choice of the transitions that only pick, pixel by pixel, the incoming or the outgoing picture
// (wipes, blinds, drips, circles, diagonals, checkerboards): one test of the pixel's coordinates and
// the progress. The pixel program and the device's row path both call the same test on the same
// coordinates, so a row drawn as runs of texel copies shows the picture the program would show. The
// row path finds the runs from the places the transition's geometry tells (choice_runs.h), and tests
// every pixel only where it cannot tell them.
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/d3d/choice_runs.h"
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
    // The same columns as runs in `out`, each pixel as Choose tells it.
    virtual void Runs(const TriangleSetup& setup, int y, int x0, int x1, const EffectValues& values, float t,
                      ChoiceRuns& out) const = 0;
};

// `Test` is a callable of (const EffectValues&, float u, float v, float t) -> bool, true where the
// incoming picture shows. The row loop calls it inline with the coordinates the pixel loop interpolates.
// `Edges` is a callable of (const EffectValues&, ChoiceEdges&, float t) -> bool that adds the places
// along the row edges.line() where the test can change for 0 < t < 1 (none where it holds along the
// whole row), every one of them; false where it cannot tell them, and the row is tested pixel by pixel.
template <class Test, class Edges>
class RowChoiceOf final : public RowChoice {
  public:
    RowChoiceOf(Test test, Edges edges) : test_(std::move(test)), edges_(std::move(edges)) {}

    void Choose(const TriangleSetup& setup, int y, int x0, int x1, const EffectValues& values, float t,
                uint8_t* incoming) const override {
        for (int x = x0; x <= x1; ++x)
            incoming[x - x0] = test_(values, setup.u.At(x, y), setup.v.At(x, y), t) ? 1 : 0;
    }

    void Runs(const TriangleSetup& setup, int y, int x0, int x1, const EffectValues& values, float t,
              ChoiceRuns& out) const override {
        // The places are worked out along u at one v: the row's v is the same float at both ends, so
        // at every pixel between.
        const float v = setup.v.At(x0, y);
        const double ua = setup.u.a0 + setup.u.ay * y;
        if (x1 >= x0 && v == setup.v.At(x1, y) && setup.u.ax > 0 && std::isfinite(setup.u.ax) &&
            std::isfinite(ua)) {
            ChoiceEdges& edges = out.edges();
            edges.Reset(ChoiceLine{ua, setup.u.ax, v, x0, x1});
            if (edges_(values, edges, t) && out.FromEdges(x0, x1, [&](int x) {
                    return test_(values, setup.u.At(x, y), setup.v.At(x, y), t);
                }))
                return;
        }
        Choose(setup, y, x0, x1, values, t, out.Pixels(x1 - x0 + 1));
        out.FromPixels(x0, x1);
    }

  private:
    Test test_;
    Edges edges_;
};

template <class Test, class Edges>
std::shared_ptr<const RowChoice> MakeRowChoice(Test test, Edges edges) {
    return std::make_shared<const RowChoiceOf<Test, Edges>>(std::move(test), std::move(edges));
}

}  // namespace kav::d3d
