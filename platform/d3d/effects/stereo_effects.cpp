// Stereo output: "base_Texa" is the left (or top) eye image, "base_Texb" the right (or bottom) one.
#include <array>
#include <cstdio>
#include <string>

#include "platform/d3d/effect_library.h"
#include "platform/d3d/effects/effect_math.h"
#include "platform/d3d/pixel_shader.h"

namespace kav::d3d {

namespace {

// Registers nineteen stereo effects that combine two eye images into one output. Effects 1 and 2
// show a single eye and also carry a RowForm; the others are pixel programs alone. The anaglyphs
// turn both samples into straight colour, mix the eyes per channel and then premultiply again by
// the larger alpha. The last three choose one eye per pixel, by row, by column or by the page
// flag. The number given to add fixes the effect's name, so renumbering an entry renames it.
const std::vector<Param> kStereoParams = {Param::BaseTexa, Param::BaseTexb, Param::NumberOfW,
                                          Param::NumberOfH, Param::PageChange};

struct Rgb {
    float r, g, b;
};

// Undoes the premultiplication so that the eyes can be mixed whatever their alphas. Zero alpha
// answers black, which avoids a division by zero and lets an uncovered eye add nothing.
Rgb Straight(Color c) {
    if (c.a <= 0) return {0, 0, 0};
    return {c.r / c.a, c.g / c.a, c.b / c.a};
}

// The weights are those of Rec. 601 luma and add up to 1, so white stays 1 while pure green
// becomes 0.587.
float Grey(Rgb c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Which eye feeds each output channel, and how the eye's colour is reduced first.
enum class Tone { Gray, Half, Colored };
// The first colour named is what the left eye supplies, the second what the right eye supplies;
// yellow stands for red and green, cyan for green and blue, magenta for red and blue.
enum class Pair { RedBlue, RedGreen, RedCyan, YellowBlue, GreenMagenta };

// Here channel tells the eye, 0 for left and 1 for right, as Anaglyph passes it. Half replaces
// only the left eye's red by its grey and leaves the right eye as it is.
Rgb Reduce(Rgb c, Tone tone, int channel) {
    const float g = Grey(c);
    if (tone == Tone::Gray) return {g, g, g};
    if (tone == Tone::Half && channel == 0) return {g, c.g, c.b};
    return c;
}

Color Anaglyph(const PixelInput& in, Pair pair, Tone tone) {
    const Color a = in.Sample(Param::BaseTexa);
    const Color b = in.Sample(Param::BaseTexb);
    const Rgb left = Straight(a);
    const Rgb right = Straight(b);
    // Channels taken from the left eye: red for red pairs, red and green for yellow, green for green.
    const bool leftR = pair != Pair::GreenMagenta;
    // No output channel is ever fed by both eyes, so the sums below only pick a source. A channel
    // with no source stays 0, such as green for RedBlue and blue for RedGreen.
    const bool leftG = pair == Pair::YellowBlue || pair == Pair::GreenMagenta;
    const bool leftB = false;
    const bool rightR = pair == Pair::GreenMagenta;
    const bool rightG = pair == Pair::RedGreen || pair == Pair::RedCyan;
    const bool rightB = pair == Pair::RedBlue || pair == Pair::RedCyan || pair == Pair::YellowBlue ||
                        pair == Pair::GreenMagenta;
    const Rgb l = Reduce(left, tone, 0);
    const Rgb r = Reduce(right, tone, 1);
    // The pixel is as opaque as the more opaque eye. A left eye with premultiplied red 0.25 at
    // alpha 0.5 has straight red 0.5; beside an opaque right eye, a Colored RedCyan pixel comes
    // out with red 0.5 at alpha 1.
    const float alpha = std::max(a.a, b.a);
    const Rgb out{(leftR ? l.r : 0) + (rightR ? r.r : 0), (leftG ? l.g : 0) + (rightG ? r.g : 0),
                  (leftB ? l.b : 0) + (rightB ? r.b : 0)};
    return Color{effects::Clamp01(out.r) * alpha, effects::Clamp01(out.g) * alpha,
                 effects::Clamp01(out.b) * alpha, alpha};
}

// Least-squares anaglyph matrices for red-cyan, yellow-blue and green-magenta glasses.
using Matrix = std::array<float, 18>;
constexpr Matrix kDuboisRedCyan = {0.437f,  0.449f,  0.164f,  -0.062f, -0.062f, -0.024f,
                                   -0.048f, -0.050f, -0.017f, -0.011f, 0.377f,  0.761f,
                                   -0.026f, -0.032f, 0.009f,  -0.015f, 1.235f,  -0.021f};
constexpr Matrix kDuboisYellowBlue = {1.062f,  -0.205f, 0.299f, -0.016f, -0.123f, -0.017f,
                                      -0.026f, 0.908f,  0.068f, 0.006f,  0.062f,  -0.017f,
                                      -0.038f, -0.173f, 0.022f, 0.094f,  0.185f,  0.911f};
constexpr Matrix kDuboisGreenMagenta = {-0.062f, -0.158f, -0.039f, 0.529f,  0.705f,  0.024f,
                                        0.284f,  0.668f,  0.143f,  -0.016f, -0.015f, -0.065f,
                                        -0.015f, -0.027f, 0.021f,  0.009f,  0.075f,  0.937f};

// Unlike Anaglyph, each output channel is a weighted sum over all three channels of both eyes.
// Some weights are negative, so a sum can fall below 0 as well as exceed 1; clamping before the
// multiplication by alpha keeps the result a valid premultiplied colour.
Color Dubois(const PixelInput& in, const Matrix& m) {
    const Color a = in.Sample(Param::BaseTexa);
    const Color b = in.Sample(Param::BaseTexb);
    const Rgb l = Straight(a);
    const Rgb r = Straight(b);
    const float alpha = std::max(a.a, b.a);
    float out[3];
    for (int row = 0; row < 3; ++row) {
        out[row] = m[row * 3] * l.r + m[row * 3 + 1] * l.g + m[row * 3 + 2] * l.b + m[9 + row * 3] * r.r +
                   m[9 + row * 3 + 1] * r.g + m[9 + row * 3 + 2] * r.b;
    }
    return Color{effects::Clamp01(out[0]) * alpha, effects::Clamp01(out[1]) * alpha,
                 effects::Clamp01(out[2]) * alpha, alpha};
}

// Pads to two digits: 3 gives "3D_Color_03". The buffer has room for six digits after the
// nine-character prefix; snprintf would cut off anything longer.
std::string StereoName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "3D_Color_%02d", number);
    return name;
}

}  // namespace

void RegisterStereoEffects(EffectLibrary& library) {
    auto add = [&](int number, auto program, RowForm rows = {}) {
        library.Add({StereoName(number), kStereoParams, MakeShader(std::move(program)), std::move(rows)});
    };
    // One eye alone: "Alpha" is not declared, so the page shows at full opacity.
    add(
        1, [](const PixelInput& in) { return in.Sample(Param::BaseTexa); },
        RowForm{.shape = RowShape::Page, .page = Param::BaseTexa});
    add(
        2, [](const PixelInput& in) { return in.Sample(Param::BaseTexb); },
        RowForm{.shape = RowShape::Page, .page = Param::BaseTexb});
    const struct {
        int number;
        Pair pair;
        Tone tone;
    } anaglyphs[] = {
        {3, Pair::RedBlue, Tone::Gray},          {4, Pair::RedGreen, Tone::Gray},
        {5, Pair::RedCyan, Tone::Gray},          {6, Pair::YellowBlue, Tone::Gray},
        {7, Pair::GreenMagenta, Tone::Gray},     {8, Pair::RedCyan, Tone::Half},
        {9, Pair::YellowBlue, Tone::Half},       {10, Pair::GreenMagenta, Tone::Half},
        {11, Pair::RedCyan, Tone::Colored},      {12, Pair::YellowBlue, Tone::Colored},
        {13, Pair::GreenMagenta, Tone::Colored},
    };
    for (const auto& a : anaglyphs) {
        // Pair and tone are copied into the program because the table is local to this function,
        // while the program runs after it has returned.
        add(a.number,
            [pair = a.pair, tone = a.tone](const PixelInput& in) { return Anaglyph(in, pair, tone); });
    }
    add(14, [](const PixelInput& in) { return Dubois(in, kDuboisRedCyan); });
    add(15, [](const PixelInput& in) { return Dubois(in, kDuboisYellowBlue); });
    add(16, [](const PixelInput& in) { return Dubois(in, kDuboisGreenMagenta); });
    // Even rows (or columns) of the output show the left eye, odd ones the right eye.
    add(17, [](const PixelInput& in) {
        // The cast drops the fraction: with numberOfH at 4, v = 0.375 gives 1.5, hence row 1 and
        // the right eye. The count is held to at least 1, so an unset 0 makes every v below 1 fall
        // in row 0, the left eye.
        const int row = static_cast<int>(in.v * std::max(1.0f, in.values.numberOfH));
        return in.Sample(row % 2 == 0 ? Param::BaseTexa : Param::BaseTexb);
    });
    add(18, [](const PixelInput& in) {
        // Works as the row form above does, with u and numberOfW.
        const int column = static_cast<int>(in.u * std::max(1.0f, in.values.numberOfW));
        return in.Sample(column % 2 == 0 ? Param::BaseTexa : Param::BaseTexb);
    });
    // Page flipping: the left eye while the page flag is set, the right eye otherwise.
    add(19, [](const PixelInput& in) {
        return in.Sample(in.values.pageChange != 0 ? Param::BaseTexa : Param::BaseTexb);
    });
}

}  // namespace kav::d3d
