#include "platform/d3d/effects/distortions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "platform/d3d/distortion_rows.h"
#include "platform/d3d/fade_row.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/sampled_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kav::d3d::effects {

namespace {

// Pixels drawn at a time; the rows in between live on the stack.
constexpr int kChunk = 256;
// A row read at more than this many texels a pixel is left to the looks.
constexpr double kLargestStep = 4;
// The texels a chunk's row of mixed columns may need: its places, the texel after, eight more.
constexpr int kColumns = static_cast<int>(kLargestStep) * kChunk + 16;
// Places farther out than this are left to the looks (the sampler holds them to its far edge).
constexpr double kFarthest = 1 << 20;
constexpr double kFixedOne = 4294967296.0;  // 1 in the 32.32 places of ResampleRow

// The progress, and both pictures as the sampled rows read them, when a row can be drawn whole: with the
// linear filter, the pictures of one size and layout.
std::optional<MixedPictures> Mixed(const DistortionRowArgs& row, float& t) {
    t = Clamp01(row.look.values.progress / 100.0f);
    const Surface& in = *row.look.pictures[0].surface;
    const Surface& out = *row.look.pictures[1].surface;
    if (!row.look.sampling.linear || in.width() != out.width() || in.height() != out.height() ||
        in.pitch() != out.pitch()) {
        return std::nullopt;
    }
    return MixedPictures{row.look.pictures[0], row.look.pictures[1], row.look.sampling.addressU,
                         row.look.sampling.addressV, ToByte(t)};
}

// Colours of columns x .. x + count - 1 laid onto the target row at the effect's alpha.
void LayDown(const DistortionRowArgs& row, const uint32_t* colours, int x, int count) {
    // Opaque colours laid over the target cover it: a copy.
    const auto opaque = [colours, count] {
        uint32_t alpha = 0xFF000000u;
        for (int i = 0; i < count; ++i)
            alpha &= colours[i];
        return alpha == 0xFF000000u;
    };
    if (row.alpha == 255 && (!row.over || opaque())) {
        if (row.opaqueTarget) {
            CopyOpaque(colours, row.row + x, static_cast<size_t>(count));
        } else {
            std::copy_n(colours, count, row.row + x);
        }
        return;
    }
    FadeRow lay;
    lay.k = 255;
    lay.alpha = row.alpha;
    lay.over = row.over;
    lay.opaqueTarget = row.opaqueTarget;
    DrawFadeRow(lay, colours, colours, row.row + x, count);
}

// The texel row of a place v and the weight of the row below, as the sampler finds them.
std::pair<int, uint32_t> RowOf(float v, int height) {
    const LinearPlace place = PlaceLinear(0, v, 1, height);
    return {place.y, static_cast<uint32_t>(place.ay * 256.0f + 0.5f)};
}

// A row of the pictures scaled along it: pixel x reads the place first + x x step, in texels as the
// linear filter counts them (texel i's centre at i), from texel row y mixed with the one below by wy.
struct ScaledRow {
    double first;
    double step;
    int y;
    uint32_t wy;
};

// Pixels x0 .. x0 + count - 1 (count <= kChunk) of a scaled row of both pictures mixed, handed to
// `resample` as the mixed columns, the first place and the step in 32.32.
template <class Resample>
void Scaled(const MixedPictures& p, const ScaledRow& s, int x0, int count, Resample resample) {
    const double from = s.first + s.step * x0;
    const double to = from + s.step * (count - 1);
    const auto left = static_cast<int>(std::floor(std::min(from, to)));
    const int columns = static_cast<int>(std::floor(std::max(from, to))) - left + 10;
    std::array<uint32_t, kColumns> mixed;
    MixColumns(p, left, s.y, s.wy, columns, mixed.data());
    resample(mixed.data(), std::llround((from - left) * kFixedOne), std::llround(s.step * kFixedOne));
}

void DrawScaled(const MixedPictures& p, const ScaledRow& s, int x0, int count, uint32_t* out) {
    Scaled(p, s, x0, count, [count, out](const uint32_t* mixed, int64_t at, int64_t step) {
        ResampleRow(mixed, at, step, count, out);
    });
}

// The same pixels' channels added to `sums` (AddChannels).
void AddScaled(const MixedPictures& p, const ScaledRow& s, int x0, int count, uint16_t* sums) {
    Scaled(p, s, x0, count, [count, sums](const uint32_t* mixed, int64_t at, int64_t step) {
        ResampleAdding(mixed, at, step, count, sums);
    });
}

// A row whose v stays the same along it, as the wave and the blur place it: both pictures, the progress,
// the row's v.
struct LevelRow {
    MixedPictures pictures;
    float t;
    float v;
    int width;
    int height;
};

std::optional<LevelRow> Level(const DistortionRowArgs& row) {
    float t = 0;
    const std::optional<MixedPictures> p = Mixed(row, t);
    if (!p || row.look.setup.v.ax != 0) return std::nullopt;
    const Surface& s = *row.look.pictures[0].surface;
    return LevelRow{*p, t, row.look.setup.v.At(row.look.x0, row.look.y), s.width(), s.height()};
}

// Whether the transition is at an end, where its looks show one picture as it stands.
bool AtEnd(float t) {
    return t <= 0 || t >= 1;
}

// The row of the pictures as the draw places them, shifted by `shift` along u.
ScaledRow Plain(const DistortionRowArgs& row, const LevelRow& level, double shift) {
    const Interpolant& u = row.look.setup.u;
    const double w = level.width;
    const auto [y, wy] = RowOf(level.v, level.height);
    return ScaledRow{(u.a0 + u.ay * row.look.y + shift) * w - 0.5, u.ax * w, y, wy};
}

// Whether a row's places from x0 to x1 stay near the picture, at most kLargestStep texels apart.
bool Readable(const ScaledRow& s, int x0, int x1) {
    const double first = s.first + s.step * x0, last = s.first + s.step * x1;
    return std::abs(s.step) <= kLargestStep && std::abs(first) < kFarthest && std::abs(last) < kFarthest;
}

// The place of pixel x in 1/256 texels, rounded as ResampleRow rounds it.
int64_t Place256(const ScaledRow& s, int x) {
    return static_cast<int64_t>(std::floor((s.first + s.step * x) * 256 + 0.5));
}

// Where the row's pixels x0 .. x1 read their texels one texel apart at one fraction (a row of the
// pictures moved by a shift), mixes both pictures by the progress in one pass and lays the row down;
// false, with nothing drawn, elsewhere. Each picture comes out as DrawScaled shifts it on its own.
// A scaled row whose pixels x0 .. x1 read their texels one texel apart at one fraction.
struct ShiftedRow {
    int texel;    // of pixel x0
    uint32_t wx;  // of the texel right of each, 0..255
};

std::optional<ShiftedRow> Shifted(const ScaledRow& s, int x0, int x1) {
    // The rounded places move with x, so they stay one fraction along the row when its ends do.
    const int64_t first = Place256(s, x0);
    if (Place256(s, x1) - first != int64_t{256} * (x1 - x0)) return std::nullopt;
    return ShiftedRow{static_cast<int>(first >> 8), static_cast<uint32_t>(first & 0xFF)};
}

bool DrawShifted(const DistortionRowArgs& row, const MixedPictures& p, const ScaledRow& s) {
    const int x0 = row.look.x0, x1 = row.look.x1;
    const std::optional<ShiftedRow> shifted = Shifted(s, x0, x1);
    if (!shifted) return false;
    std::array<uint32_t, kChunk> colours;
    for (int x = x0; x <= x1; x += kChunk) {
        const int n = std::min(kChunk, x1 - x + 1);
        MixShifted(p, shifted->texel + (x - x0), s.y, shifted->wx, s.wy, n, colours.data());
        LayDown(row, colours.data(), x, n);
    }
    return true;
}

// At an end only one picture shows (both mixed at a weight of 0 or 255): the row of it as it stands.
bool DrawEnd(const DistortionRowArgs& row, const LevelRow& level) {
    const ScaledRow plain = Plain(row, level, 0);
    const int x0 = row.look.x0, x1 = row.look.x1;
    if (!Readable(plain, x0, x1)) return false;
    if (DrawShifted(row, level.pictures, plain)) return true;
    std::array<uint32_t, kChunk> colours;
    for (int x = x0; x <= x1; x += kChunk) {
        const int n = std::min(kChunk, x1 - x + 1);
        DrawScaled(level.pictures, plain, x, n, colours.data());
        LayDown(row, colours.data(), x, n);
    }
    return true;
}

// The wave: each row is both pictures shifted by one amount, mixed.
class WaveRows final : public RowDistortion {
  public:
    bool Draw(const DistortionRowArgs& row) const override {
        const std::optional<LevelRow> level = Level(row);
        if (!level) return false;
        if (AtEnd(level->t)) return DrawEnd(row, *level);
        const ScaledRow scaled = Plain(row, *level, WaveShift(level->v, level->t));
        const int x0 = row.look.x0, x1 = row.look.x1;
        if (!Readable(scaled, x0, x1)) return false;
        if (DrawShifted(row, level->pictures, scaled)) return true;
        // Each picture shifted on its own, then the two mixed, as the looks round them: the picture moves
        // by a fraction of a texel, so a mix rounded before the shift would be rounded twice.
        MixedPictures incoming = level->pictures, outgoing = level->pictures;
        incoming.k = 255;
        outgoing.k = 0;
        std::array<uint32_t, kChunk> in, out, colours;
        for (int x = x0; x <= x1; x += kChunk) {
            const int n = std::min(kChunk, x1 - x + 1);
            DrawScaled(incoming, scaled, x, n, in.data());
            DrawScaled(outgoing, scaled, x, n, out.data());
            MixRows(out.data(), in.data(), level->pictures.k, n, colours.data());
            LayDown(row, colours.data(), x, n);
        }
        return true;
    }
};

// The blur: each row is the mean of kBlurSteps rows of both pictures, each scaled about the centre.
class BlurRows final : public RowDistortion {
  public:
    bool Draw(const DistortionRowArgs& row) const override {
        const std::optional<LevelRow> level = Level(row);
        if (!level) return false;
        if (AtEnd(level->t)) return DrawEnd(row, *level);
        const Interpolant& u = row.look.setup.u;
        const float strength = BlurStrength(level->t);
        const double w = level->width;
        const double u0 = u.a0 + u.ay * row.look.y;  // at x = 0
        const int x0 = row.look.x0, x1 = row.look.x1;
        std::array<ScaledRow, kBlurSteps> steps;
        // The copies that are only moved (the unscaled one, where the row is texel for texel), each in one
        // pass.
        std::array<std::optional<ShiftedRow>, kBlurSteps> shifted;
        for (int i = 0; i < kBlurSteps; ++i) {
            const float k = BlurScale(strength, i);
            const auto [y, wy] = RowOf(0.5f + (level->v - 0.5f) * k, level->height);
            steps[i] = ScaledRow{(0.5 + (u0 - 0.5) * k) * w - 0.5, u.ax * k * w, y, wy};
            if (!Readable(steps[i], x0, x1)) return false;
            shifted[i] = Shifted(steps[i], x0, x1);
        }
        std::array<uint16_t, 4 * kChunk> sums;
        std::array<uint32_t, kChunk> colours;
        for (int x = x0; x <= x1; x += kChunk) {
            const int n = std::min(kChunk, x1 - x + 1);
            std::fill_n(sums.begin(), 4 * n, uint16_t{0});
            for (int i = 0; i < kBlurSteps; ++i) {
                if (shifted[i]) {
                    MixShifted(level->pictures, shifted[i]->texel + (x - x0), steps[i].y, shifted[i]->wx,
                               steps[i].wy, n, colours.data());
                    AddChannels(colours.data(), n, sums.data());
                } else {
                    AddScaled(level->pictures, steps[i], x, n, sums.data());
                }
            }
            MeanChannels(sums.data(), kBlurSteps, n, colours.data());
            LayDown(row, colours.data(), x, n);
        }
        return true;
    }
};

// Where each pixel of a ripple's row reads both pictures, one pixel at a time through its look.
void RipplePlaces(const DistortionRowArgs& row, const Surface& s, int x0, int count, const RowPlaces& out) {
    for (int i = 0; i < count; ++i) {
        const int x = x0 + i;
        const Tap tap =
            RippleLook(row.look.values, row.look.setup.u.At(x, row.look.y),
                       row.look.setup.v.At(x, row.look.y), Clamp01(row.look.values.progress / 100.0f))
                .taps[0];
        LookTexel texel;
        looks::Place(s, row.look.sampling, tap.u, tap.v, texel);
        out.x[i] = texel.x;
        out.y[i] = texel.y;
        out.wx[i] = texel.wx;
        out.wy[i] = texel.wy;
    }
}

#if defined(__x86_64__)

// sin(x) for |x| up to a few hundred, within a few units of the last place of a float.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 Sine8(__m256 x) {
    const __m256 n = _mm256_round_ps(_mm256_mul_ps(x, _mm256_set1_ps(0.63661977236758134f)),
                                     _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    // x - n pi / 2 in three parts, the first two exact in float.
    __m256 r = _mm256_sub_ps(x, _mm256_mul_ps(n, _mm256_set1_ps(1.5703125f)));
    r = _mm256_sub_ps(r, _mm256_mul_ps(n, _mm256_set1_ps(4.837512969970703125e-4f)));
    r = _mm256_sub_ps(r, _mm256_mul_ps(n, _mm256_set1_ps(7.54978995489188216e-8f)));
    const __m256 z = _mm256_mul_ps(r, r);
    __m256 sine =
        _mm256_add_ps(_mm256_mul_ps(z, _mm256_set1_ps(-1.9515295891e-4f)), _mm256_set1_ps(8.3321608736e-3f));
    sine = _mm256_add_ps(_mm256_mul_ps(sine, z), _mm256_set1_ps(-1.6666654611e-1f));
    sine = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(sine, z), r), r);
    __m256 cosine = _mm256_add_ps(_mm256_mul_ps(z, _mm256_set1_ps(2.443315711809948e-5f)),
                                  _mm256_set1_ps(-1.388731625493765e-3f));
    cosine = _mm256_add_ps(_mm256_mul_ps(cosine, z), _mm256_set1_ps(4.166664568298827e-2f));
    cosine = _mm256_mul_ps(_mm256_mul_ps(cosine, z), z);
    cosine =
        _mm256_add_ps(_mm256_sub_ps(_mm256_set1_ps(1.0f), _mm256_mul_ps(z, _mm256_set1_ps(0.5f))), cosine);
    const __m256i quadrant = _mm256_cvtps_epi32(n);
    const __m256 odd = _mm256_castsi256_ps(
        _mm256_cmpeq_epi32(_mm256_and_si256(quadrant, _mm256_set1_epi32(1)), _mm256_set1_epi32(1)));
    const __m256 sign =
        _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_and_si256(quadrant, _mm256_set1_epi32(2)), 30));
    return _mm256_xor_ps(_mm256_blendv_ps(sine, cosine, odd), sign);
}

// Eight places 0.5 + delta x k of a picture `size` texels long, as PlaceLinear finds them: stores the
// texels and answers the fractions.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 Place8(__m256 delta, __m256 k, __m256 size,
                                                                 int32_t* texels) {
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 far = _mm256_set1_ps(1 << 24), near = _mm256_set1_ps(-(1 << 24));
    const __m256 at = _mm256_add_ps(half, _mm256_mul_ps(delta, k));
    const __m256 f = _mm256_sub_ps(_mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(at, size), near), far), half);
    const __m256 whole = _mm256_floor_ps(f);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(texels), _mm256_cvtps_epi32(whole));
    return _mm256_sub_ps(f, whole);
}

// Eight fractions as weights 0..256, 0 where `exact`.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Level8(__m256 fraction, __m256 exact) {
    const __m256 scaled =
        _mm256_add_ps(_mm256_mul_ps(fraction, _mm256_set1_ps(256.0f)), _mm256_set1_ps(0.5f));
    return _mm256_andnot_si256(_mm256_castps_si256(exact), _mm256_cvttps_epi32(scaled));
}

// The ripple's places of pixels x0 .. x0 + count - 1 rounded up to a whole block of eight, eight at a
// time: the look's arithmetic in float vectors (the distance in float and the sine above, not the
// library's: the places move by far less than 1/256 texel).
[[gnu::target("avx2")]] void RipplePlacesWide(const DistortionRowArgs& row, const Surface& s, float t, int x0,
                                              int count, const RowPlaces& out) {
    const TriangleSetup& setup = row.look.setup;
    const __m256 steps = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 stepU = _mm256_mul_ps(steps, _mm256_set1_ps(static_cast<float>(setup.u.ax)));
    const __m256 stepV = _mm256_mul_ps(steps, _mm256_set1_ps(static_cast<float>(setup.v.ax)));
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 amplitude = _mm256_set1_ps(RippleAmplitude(t));
    const __m256 phase = _mm256_set1_ps(t * 20.0f);
    const __m256 w = _mm256_set1_ps(static_cast<float>(s.width()));
    const __m256 h = _mm256_set1_ps(static_cast<float>(s.height()));
    const __m256 centre = _mm256_set1_ps(kTexelCentre);
    const __m256 zero = _mm256_setzero_ps();
    for (int i = 0; i < count; i += 8) {
        // The coordinates of the block's first pixel as the rasteriser interpolates them, the others
        // stepped from it in float (far within the filter's 1/256 texel).
        const int x = x0 + i;
        const __m256 u = _mm256_add_ps(_mm256_set1_ps(setup.u.At(x, row.look.y)), stepU);
        const __m256 v = _mm256_add_ps(_mm256_set1_ps(setup.v.At(x, row.look.y)), stepV);
        const __m256 du = _mm256_sub_ps(u, half), dv = _mm256_sub_ps(v, half);
        const __m256 d = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(du, du), _mm256_mul_ps(dv, dv)));
        const __m256 amount =
            _mm256_mul_ps(amplitude, Sine8(_mm256_sub_ps(_mm256_mul_ps(d, _mm256_set1_ps(60.0f)), phase)));
        const __m256 k = _mm256_blendv_ps(_mm256_set1_ps(1.0f), _mm256_div_ps(_mm256_add_ps(d, amount), d),
                                          _mm256_cmp_ps(d, zero, _CMP_GT_OQ));
        const __m256 ax = Place8(du, k, w, out.x + i);
        const __m256 ay = Place8(dv, k, h, out.y + i);
        // Texel centres hit this nearly are read unmixed.
        const __m256 exact =
            _mm256_and_ps(_mm256_cmp_ps(ax, centre, _CMP_LT_OQ), _mm256_cmp_ps(ay, centre, _CMP_LT_OQ));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.wx + i), Level8(ax, exact));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.wy + i), Level8(ay, exact));
    }
}

#endif

// The ripple: each pixel reads both pictures at its own place along its ray from the centre.
class RippleRows final : public RowDistortion {
  public:
    bool Draw(const DistortionRowArgs& row) const override {
        float t = 0;
        const std::optional<MixedPictures> p = Mixed(row, t);
        if (!p) return false;
        if (AtEnd(t)) {
            const std::optional<LevelRow> level = Level(row);
            return level && DrawEnd(row, *level);
        }
        const Surface& s = *row.look.pictures[0].surface;
        std::array<int32_t, kChunk> xs, ys, wxs, wys;
        const RowPlaces places{xs.data(), ys.data(), wxs.data(), wys.data()};
        std::array<uint32_t, kChunk> colours;
        for (int x = row.look.x0; x <= row.look.x1; x += kChunk) {
            const int n = std::min(kChunk, row.look.x1 - x + 1);
#if defined(__x86_64__)
            if (WideSampledRows()) {
                RipplePlacesWide(row, s, t, x, n, places);
            } else {
                RipplePlaces(row, s, x, n, places);
            }
#else
            RipplePlaces(row, s, x, n, places);
#endif
            MixPlaces(*p, places, n, colours.data());
            LayDown(row, colours.data(), x, n);
        }
        return true;
    }
};

static_assert(kChunk % 8 == 0, "the ripple's places are worked out in whole blocks of eight");

}  // namespace

void AddDistortionRows(EffectLibrary& library) {
    const std::pair<const char*, std::shared_ptr<const RowDistortion>> rows[] = {
        {"wave", std::make_shared<const WaveRows>()},
        {"ripple", std::make_shared<const RippleRows>()},
        {"radialblur", std::make_shared<const BlurRows>()},
    };
    for (const auto& [name, distortion] : rows) {
        const EffectDefinition* found = library.Find(name);
        if (found == nullptr || found->rows.shape != RowShape::Looks) continue;
        EffectDefinition definition = *found;
        definition.rows.distortion = distortion;
        library.Add(std::move(definition));
    }
}

}  // namespace kav::d3d::effects
