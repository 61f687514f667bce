// The transitions whose rows split into segments: every segment shows, pixel by pixel, the picture
// and the place the look function gives; nearly every row splits (so the device draws them as
// segments); a plan whose boundary is a pixel or two off is moved to the look function's boundary and
// one that is further off, or shows the wrong picture or place, is refused; and the drawn picture
// matches the pixel program within two levels with either filter and addressing, at the ends of the
// progress and between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d/look_segments.h"
#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

constexpr int kW = 48;
constexpr int kH = 30;

std::vector<std::string> SegmentedEffects() {
    std::vector<std::string> names;
    for (const std::string& name : EffectLibrary::Builtin().Names()) {
        if (EffectLibrary::Builtin().Find(name)->rows.segments) names.push_back(name);
    }
    return names;
}

TEST(LookSegments, EveryGeometricTransitionHasSegments) {
    // The directed families (6 x 4), the two-door and squeeze ones, the stretch and the diagonals.
    const std::vector<std::string> names = SegmentedEffects();
    EXPECT_EQ(names.size(), 33u);
    for (const char* name : {"cube_left", "door_up", "roll_down", "expand_in_right", "silde_right", "push_up",
                             "door_lr", "circlestretch", "diagonal_rightup_p"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST(LookSegments, SegmentsShowWhatTheLookFunctionShowsAndNearlyEveryRowSplits) {
    const Surface in(kW, kH, Format::A8R8G8B8, Pool::Managed, 0, 1);
    const Surface out(kW, kH, Format::A8R8G8B8, Pool::Managed, 0, 2);
    const LookPicture pictures[2] = {{&in, 0}, {&out, 0}};
    const LookSampling sampling{};
    struct Geometry {
        const char* name;
        TriangleSetup setup;
    };
    // Texel for texel, and scaled by two thirds and shifted by a fraction of a pixel.
    const Geometry geometries[] = {{"texel for texel", QuadSetup(0, 0, kW, kH)},
                                   {"scaled", QuadSetup(0.3f, 0, kW * 2 / 3.0f + 0.3f, kH)}};
    for (const std::string& name : SegmentedEffects()) {
        const RowForm& form = EffectLibrary::Builtin().Find(name)->rows;
        for (const float progress : {0.0f, 0.4f, 13.0f, 50.0f, 87.0f, 99.7f, 100.0f}) {
            EffectValues values;
            values.progress = progress;
            for (const Geometry& g : geometries) {
                int split = 0;
                for (int y = 0; y < kH; ++y) {
                    SegmentList segments;
                    const SegmentRowArgs row{values, g.setup, y, 0, kW - 1, {kW, kW}, {kH, kH}};
                    if (!form.segments->Split(row, segments)) continue;
                    ++split;
                    int next = 0;
                    for (int i = 0; i < segments.count; ++i) {
                        const LookSegment& s = segments.at[static_cast<size_t>(i)];
                        ASSERT_EQ(s.x0, next) << name;
                        next = s.x1 + 1;
                        for (int x = s.x0; x <= s.x1; ++x) {
                            LookTexel look;
                            form.looks->Resolve(LookRowArgs{values, g.setup, pictures, sampling, y, x, x},
                                                &look);
                            const auto where = [&] {
                                return name + " at " + std::to_string(progress) + " " + g.name + " (" +
                                       std::to_string(x) + ", " + std::to_string(y) + ")";
                            };
                            ASSERT_EQ(look.kind, s.look.kind) << where();
                            if (look.kind == LookTexel::kNothing) continue;
                            EXPECT_EQ(look.shade, ToByte(s.look.shade)) << where();
                            // The texel places, in texels, agree to well within a weight step.
                            const double u = s.look.map.U(x) * kW - 0.5, v = s.look.map.V(x) * kH - 0.5;
                            EXPECT_NEAR(look.x + look.wx / 256.0, u, 0.01) << where();
                            EXPECT_NEAR(look.y + look.wy / 256.0, v, 0.01) << where();
                        }
                    }
                    EXPECT_EQ(next, kW) << name;
                }
                // A row that does not split is one whose edge falls within float rounding of a pixel.
                EXPECT_GE(split, kH - 2) << name << " at " << progress << " " << g.name;
            }
        }
    }
}

// A look with one boundary: the incoming picture in place left of u = 0.4, the outgoing one scaled by
// two right of it; planned with its boundary moved by `shift` columns, or with the wrong picture or
// place.
struct PlanCase {
    double shift;
    bool wrongPicture;
    double wrongPlace;
    bool splits;
};

TEST(LookSegments, BoundariesMoveToTheLookFunctionAndWrongPlansAreRefused) {
    const auto look = [](const EffectValues&, float u, float v) {
        return u < 0.4f ? Showing(true, u, v) : Showing(false, u * 2, v);
    };
    const TriangleSetup setup = QuadSetup(0, 0, kW, kH);
    EffectValues values;
    values.progress = 50;
    // The first column right of the boundary: u = (x + 0.5) / kW >= 0.4.
    const int boundary = 19;
    const PlanCase cases[] = {
        {0, false, 0, true},     {-1.5, false, 0, true},   {0.6, false, 0, true}, {2.9, false, 0, true},
        {-2.4, false, 0, true},  {4.5, false, 0, false},   {-6, false, 0, false}, {0, true, 0, false},
        {0, false, 0.01, false}, {0, false, 0.0005, true},
    };
    for (const PlanCase& c : cases) {
        const auto plan = [c](const EffectValues&, const PlanRow& row, float, RowPlan& out) {
            return out.Split(row.u + -c.shift * row.u.b, {0.4}, [&](int k) {
                if (k == 0) return InPlace(LookTexel::kIncoming, row);
                return SegmentLook{c.wrongPicture ? LookTexel::kIncoming : LookTexel::kOutgoing, 1,
                                   SegmentMap{row.u * 2 + c.wrongPlace, Line{row.v, 0}}};
            });
        };
        const auto segments = MakeRowSegments(look, plan);
        SegmentList list;
        const bool split =
            segments->Split(SegmentRowArgs{values, setup, 7, 0, kW - 1, {kW, kW}, {kH, kH}}, list);
        EXPECT_EQ(split, c.splits) << c.shift << " " << c.wrongPicture << " " << c.wrongPlace;
        if (!split || !c.splits) continue;
        ASSERT_EQ(list.count, 2);
        EXPECT_EQ(list.at[0].x1, boundary - 1) << c.shift;
        EXPECT_EQ(list.at[1].x0, boundary) << c.shift;
    }
    // A row along which v changes is no row of one texel row: refused even with a sound plan.
    const auto sound =
        MakeRowSegments(look, [](const EffectValues&, const PlanRow& row, float, RowPlan& out) {
            return out.Split(row.u, {0.4}, [&](int k) {
                return k == 0 ? InPlace(LookTexel::kIncoming, row)
                              : SegmentLook{LookTexel::kOutgoing, 1, SegmentMap{row.u * 2, Line{row.v, 0}}};
            });
        });
    SegmentList list;
    EXPECT_TRUE(sound->Split(SegmentRowArgs{values, setup, 7, 0, kW - 1, {kW, kW}, {kH, kH}}, list));
    const TriangleSetup sheared =
        SetUpTriangle(RasterVertex{0, 0, 0, 1, 0, 0, 0}, RasterVertex{kW, 6, 0, 1, 0, 1, 0},
                      RasterVertex{kW, kH, 0, 1, 0, 1, 1});
    EXPECT_FALSE(sound->Split(SegmentRowArgs{values, sheared, 7, 0, kW - 1, {kW, kW}, {kH, kH}}, list));
}

struct Sampling {
    const char* name;
    TextureFilter filter;
    TextureAddress address;
};

// Pictures with translucent and opaque pixels of every level.
QImage Picture(int seed, int w = kW, int h = kH) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = x % 4 == 0 ? 255 : (x * 37 + y * 11 + seed * 50) % 256;
            image.setPixel(x, y,
                           qRgba((x * 29 + seed) % 256 * a / 255, (y * 53 + seed * 7) % 256 * a / 255,
                                 (x * y + seed) % 256 * a / 255, a));
        }
    }
    return image;
}

// Draws the transition over a translucent background at `alpha` (0.8 unless told) on a w x h target,
// from pictures of the same size; answers the target, and in `programPixels` the pixels left to the
// pixel program.
QImage Draw(const std::string& name, float progress, const Sampling& sampling,
            const std::vector<QuadVertex>& quad, PixelPaths paths, int w = kW, int h = kH,
            uint64_t* programPixels = nullptr, float alpha = 0.8f) {
    auto device = MakeDevice(w, h);
    RenderStates states = RenderStates::Player();
    states.magFilter = states.minFilter = sampling.filter;
    states.addressU = states.addressV = sampling.address;
    device->SetRenderStates(states);
    device->SetPixelPaths(paths);
    device->SetDrawThreads(1);
    device->Clear({}, 0);
    const auto background = TextureOf(*device, Picture(3, w, h));
    EXPECT_EQ(DrawQuad(*device, MakeBuffer(*device, TexturedQuad(0, 0, w, h, 0xFFFFFFFFu)), background), kOk);
    std::shared_ptr<Effect> effect;
    EXPECT_EQ(device->CreateEffect(name, effect), kOk) << name;
    if (!effect) return {};
    effect->SetTexture(effect->GetParameterByName("base_Tex"), TextureOf(*device, Picture(1, w, h)));
    effect->SetTexture(effect->GetParameterByName("base_Texb"), TextureOf(*device, Picture(2, w, h)));
    effect->SetFloat(effect->GetParameterByName("Progress"), progress);
    effect->SetFloat(effect->GetParameterByName("Alpha"), alpha);
    const uint64_t before = device->ProgramPixelsDrawn();
    EXPECT_EQ(DrawEffectQuad(*device, *effect, MakeBuffer(*device, quad)), kOk);
    if (programPixels != nullptr) *programPixels = device->ProgramPixelsDrawn() - before;
    return SurfaceImage(*device->GetRenderTarget(), w, h);
}

TEST(LookSegments, DrawnRowsMatchThePixelProgramWithEitherFilterAndAddressing) {
    const Sampling samplings[] = {{"linear clamp", TextureFilter::Linear, TextureAddress::Clamp},
                                  {"nearest clamp", TextureFilter::Point, TextureAddress::Clamp},
                                  {"linear wrap", TextureFilter::Linear, TextureAddress::Wrap},
                                  {"nearest wrap", TextureFilter::Point, TextureAddress::Wrap}};
    // Texel for texel, scaled by two thirds and shifted by a fraction of a pixel, and sheared so that
    // the picture's rows slant across the target's (those rows go pixel by pixel).
    std::vector<QuadVertex> sheared = TexturedQuad(0, 0, kW, kH - 6, 0xFFFFFFFFu);
    sheared[1].y += 6;
    sheared[2].y += 6;
    const std::vector<std::vector<QuadVertex>> quads = {
        TexturedQuad(0, 0, kW, kH, 0xFFFFFFFFu),
        TexturedQuad(0.3f, 0.2f, kW * 2 / 3.0f + 0.3f, kH, 0xFFFFFFFFu), sheared};
    for (const std::string& name : SegmentedEffects()) {
        for (const float progress : {0.0f, 0.4f, 25.0f, 50.0f, 87.0f, 99.7f, 100.0f}) {
            for (const Sampling& sampling : samplings) {
                for (const auto& quad : quads) {
                    const QImage rows = Draw(name, progress, sampling, quad, PixelPaths::Vector);
                    const QImage program = Draw(name, progress, sampling, quad, PixelPaths::Programs);
                    ASSERT_FALSE(rows.isNull());
                    EXPECT_LE(LargestDifference(rows, program), 2)
                        << name << " at " << progress << " " << sampling.name << " on a "
                        << quad[1].x - quad[0].x << " wide quad";
                }
            }
        }
    }
}

// Segments that scale, shift by shares of a texel or narrow along the row, on targets of odd and even
// sizes, with the quad at whole and fractional offsets, at many points of the progress: the rows
// draw every pixel and show what the pixel program shows, at full alpha (where the opaque pixels
// cover the target) and below it.
TEST(LookSegments, ScaledAndShiftedRowsMatchThePixelProgramAtManySizesAndPlaces) {
    const Sampling linear{"linear clamp", TextureFilter::Linear, TextureAddress::Clamp};
    const Sampling wrap{"linear wrap", TextureFilter::Linear, TextureAddress::Wrap};
    struct Size {
        int w, h;
        float dx, dy;  // the quad's offset
        float alpha;
    };
    const Size sizes[] = {{37, 23, 0, 0, 1},
                          {64, 36, 0.25f, 0, 0.8f},
                          {97, 55, 0, 0.6f, 1},
                          {160, 90, 0.5f, 0.5f, 1},
                          {61, 40, 0, 0, 0.8f}};
    const char* names[] = {"cube_left",      "cube_up",       "door_right",        "door_down",
                           "door_lr",        "door_ud",       "expand_left",       "expand_in_right",
                           "expand_in_down", "circlestretch", "diagonal_leftup_p", "diagonal_rightdown_p",
                           "silde_right",    "push_down",     "roll_left"};
    for (const char* name : names) {
        for (const Size& size : sizes) {
            for (const float progress : {3.0f, 11.5f, 23.0f, 38.7f, 50.0f, 61.3f, 77.0f, 92.5f, 98.9f}) {
                for (const Sampling* sampling : {&linear, &wrap}) {
                    const auto quad =
                        TexturedQuad(size.dx, size.dy, size.w + size.dx, size.h + size.dy, 0xFFFFFFFFu);
                    uint64_t left = 0;
                    const QImage rows = Draw(name, progress, *sampling, quad, PixelPaths::Vector, size.w,
                                             size.h, &left, size.alpha);
                    const QImage program = Draw(name, progress, *sampling, quad, PixelPaths::Programs, size.w,
                                                size.h, nullptr, size.alpha);
                    ASSERT_FALSE(rows.isNull());
                    const std::string where = std::string(name) + " at " + std::to_string(progress) + " " +
                                              sampling->name + " on " + std::to_string(size.w) + " x " +
                                              std::to_string(size.h) + " at (" + std::to_string(size.dx) +
                                              ", " + std::to_string(size.dy) + ") at alpha " +
                                              std::to_string(size.alpha);
                    EXPECT_EQ(left, 0u) << where;
                    EXPECT_LE(LargestDifference(rows, program), 2) << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kav::d3d
