#pragma once
// Pixel programs compiled into row loops: an effect registers its program (any callable taking a
// PixelInput) through MakeShader, which instantiates the loop over a row with the program, the
// sampler and the blend inlined. A pixel of a row comes out byte for byte as the program run on that
// pixel alone: the same coordinates, the same arithmetic, the same blend.
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/d3d/effect_library.h"
#include "platform/d3d/rasterizer.h"

namespace kav::d3d {

// One row of a draw: columns x0 .. x1 of row y, with the coordinates of the draw's triangle.
struct ShadeSpanArgs {
    const EffectValues& values;
    const Sampler& sampler;
    const Interpolant& u;
    const Interpolant& v;
    int y;
    int x0;
    int x1;
    uint32_t* row;  // the target's row y
    BlendMode blend;
    bool opaqueTarget;
};

template <class Program>
class ProgramShader final : public PixelShader {
  public:
    explicit ProgramShader(Program program) : program_(std::move(program)) {}

    Color Shade(const PixelInput& in) const override { return program_(in); }

    void ShadeSpan(const ShadeSpanArgs& s) const override {
        switch (s.blend) {
            case BlendMode::Replace:
                Loop<BlendMode::Replace>(s);
                break;
            case BlendMode::Over:
                Loop<BlendMode::Over>(s);
                break;
            case BlendMode::Add:
                Loop<BlendMode::Add>(s);
                break;
        }
    }

  private:
    // Everything the program calls is inlined into the loop.
    template <BlendMode kBlend>
    [[gnu::flatten]] void Loop(const ShadeSpanArgs& s) const {
        for (int x = s.x0; x <= s.x1; ++x) {
            const Color c = program_(PixelInput{s.u.At(x, s.y), s.v.At(x, s.y), s.values, s.sampler});
            detail::BlendInto(s.row[x], c, kBlend, s.opaqueTarget);
        }
    }

    Program program_;
};

template <class Program>
std::shared_ptr<const PixelShader> MakeShader(Program program) {
    return std::make_shared<const ProgramShader<Program>>(std::move(program));
}

}  // namespace kav::d3d
