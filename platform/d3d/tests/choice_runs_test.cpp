// The transitions that only choose between the two pictures: the runs the device finds for a row, from
// the places their geometry tells, show every pixel exactly as the test made pixel by pixel shows it,
// for every such transition over areas of many sizes and places, whole rows and parts of them, early,
// late and between (edges that land on a pixel's centre, a progress within a hair of either end), any
// count of blinds and squares (down to squares smaller than a pixel), texel for texel and scaled; a
// stretch of columns that may hold one change puts it on the pixel the test puts it; and the device
// draws such transitions over a large area with none of their pixels left to the pixel program, each
// pixel what the pixel program draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d/choice_runs.h"
#include "platform/d3d/row_choice.h"
#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

std::vector<std::string> ChoiceEffects() {
    std::vector<std::string> names;
    for (const std::string& name : EffectLibrary::Builtin().Names()) {
        if (EffectLibrary::Builtin().Find(name)->rows.shape == RowShape::Choice) names.push_back(name);
    }
    return names;
}

// Whether the runs cover x0 .. x1 in order, alternating, each pixel as `expected` tells it.
bool SameAs(const ChoiceRuns& runs, int x0, int x1, const std::vector<uint8_t>& expected) {
    int x = x0;
    bool incoming = false;
    for (const ChoiceRun& run : runs.runs()) {
        if (run.x1 < x || run.x1 > x1 || (x > x0 && run.incoming == incoming)) return false;
        incoming = run.incoming;
        const uint8_t shown = incoming ? 1 : 0;
        for (; x <= run.x1; ++x) {
            if (expected[static_cast<size_t>(x - x0)] != shown) return false;
        }
    }
    return x == x1 + 1;
}

// The runs as the pixels' choices, for a message.
std::string Shown(const ChoiceRuns& runs) {
    std::string text;
    for (const ChoiceRun& run : runs.runs())
        text += (run.incoming ? " in to " : " out to ") + std::to_string(run.x1);
    return text;
}

struct Area {
    const char* name;
    float x0, y0, x1, y1;  // the quad on the target
};

TEST(ChoiceRuns, RunsShowEveryPixelAsThePixelTestDoes) {
    const Area areas[] = {
        {"one pixel", 0, 0, 1, 1},
        {"2 x 3", 5, 2, 7, 5},
        {"7 x 5", 0, 0, 7, 5},
        {"40 x 24 at an offset", 13, 7, 53, 31},
        {"97 x 61", 0, 0, 97, 61},
        {"the player's picture area", 1440, 0, 1920, 810},
        {"1080p", 0, 0, 1920, 1080},
        {"a 4096 wide strip", 0, 100, 4096, 164},
        // Not texel for texel: the tests' coordinates, scaled and shifted by parts of a pixel.
        {"scaled by two thirds", 0.3f, 0, 320.3f, 540},
        {"scaled by 1.7", 3, 0.25f, 819, 1377.25f},
    };
    std::vector<float> progresses = {0.0001f, 0.01f, 0.37f, 1,     12.5f, 25,    100.0f / 3,
                                     50,      62.5f, 75,    87.3f, 99,    99.9f, 99.999f};
    const int blindCounts[] = {-3, 1, 2, 5, 16, 100, 1000};
    const std::vector<std::string> effects = ChoiceEffects();
    ASSERT_EQ(effects.size(), 24u);
    ChoiceRuns runs;
    std::vector<uint8_t> expected;
    for (const Area& area : areas) {
        const TriangleSetup setup = QuadSetup(area.x0, area.y0, area.x1, area.y1);
        const int left = static_cast<int>(std::ceil(area.x0)),
                  right = static_cast<int>(std::ceil(area.x1)) - 1;
        const int top = static_cast<int>(std::ceil(area.y0)),
                  bottom = static_cast<int>(std::ceil(area.y1)) - 1;
        const int width = right - left + 1;
        // Edges on a pixel's centre: a wipe or a circle's progress at (k + 1/2) / width.
        std::vector<float> here = progresses;
        for (const int k : {width / 3, width / 2, width - 2}) {
            if (k >= 0) here.push_back(100.0f * (static_cast<float>(k) + 0.5f) / static_cast<float>(width));
        }
        // Every row of a small area, about a dozen rows of a large one, and its last.
        std::vector<int> rows;
        const int step = bottom - top < 64 ? 1 : (bottom - top + 1) / 12;
        for (int y = top; y <= bottom; y += step)
            rows.push_back(y);
        rows.push_back(bottom);
        // Whole rows, and parts of them as a band or a triangle's span gives.
        const std::pair<int, int> spans[] = {
            {left, right}, {left + width / 5, right - width / 3}, {right, right}};
        for (const std::string& name : effects) {
            const RowForm& form = EffectLibrary::Builtin().Find(name)->rows;
            const bool counted = name.starts_with("blinds") || name.starts_with("checkerboard");
            for (const int blinds : blindCounts) {
                if (!counted && blinds != 5) continue;
                EffectValues values;
                values.numberOfBlinds = blinds;
                for (const float progress : here) {
                    const float t = std::clamp(progress / 100.0f, 0.0f, 1.0f);
                    for (const int y : rows) {
                        for (const auto& [x0, x1] : spans) {
                            if (x1 < x0) continue;
                            expected.resize(static_cast<size_t>(x1 - x0 + 1));
                            form.choice->Choose(setup, y, x0, x1, values, t, expected.data());
                            form.choice->Runs(setup, y, x0, x1, values, t, runs);
                            if (SameAs(runs, x0, x1, expected)) continue;
                            std::string pixels;
                            for (const uint8_t p : expected)
                                pixels += p != 0 ? '1' : '0';
                            FAIL() << name << " over " << area.name << ", " << blinds << " blinds, at "
                                   << progress << " %, row " << y << " columns " << x0 << " .. " << x1
                                   << ": runs" << Shown(runs) << ", pixels " << pixels;
                        }
                    }
                }
            }
        }
    }
}

// A test along a row of 200 columns that turns at u = 0.37 (the column where it does, by hand: the
// pixel at column x has u = (x + 0.5) / 200, so the first with u >= 0.37 is x = 74).
TEST(ChoiceRuns, ChangesLandWhereTheTestPutsThemWhereverThePlaceIsTold) {
    struct Case {
        const char* name;
        double from, to;  // the stretch of u told
    };
    const Case cases[] = {
        {"told exactly", 0.37, 0.37},
        {"told a pixel and a half off", 0.37 - 1.5 / 200, 0.37 - 1.5 / 200},
        {"told as a stretch around it", 0.30, 0.40},
    };
    const ChoiceLine line{0.5 / 200, 1.0 / 200, 0.5f, 0, 199};
    int tests = 0;
    const auto test = [&](int x) {
        ++tests;
        return static_cast<float>(line.ua + line.ub * x) >= 0.37f;
    };
    for (const Case& c : cases) {
        ChoiceRuns runs;
        runs.edges().Reset(line);
        runs.edges().Within(c.from, c.to);
        tests = 0;
        ASSERT_TRUE(runs.FromEdges(0, 199, test)) << c.name;
        ASSERT_EQ(runs.runs().size(), 2u) << c.name;
        EXPECT_FALSE(runs.runs()[0].incoming) << c.name;
        EXPECT_EQ(runs.runs()[0].x1, 73) << c.name;
        EXPECT_TRUE(runs.runs()[1].incoming) << c.name;
        EXPECT_EQ(runs.runs()[1].x1, 199) << c.name;
        // A test either side and a few in the window, not one for each pixel.
        if (std::string(c.name) == "told exactly") {
            EXPECT_LE(tests, 6) << c.name;
        }
    }
    // Two places a pixel apart join into one window tested pixel by pixel: a one-pixel run between.
    ChoiceRuns runs;
    runs.edges().Reset(line);
    runs.edges().At(0.37);
    runs.edges().At(0.375);
    ASSERT_TRUE(runs.FromEdges(0, 199, [&](int x) { return x == 74; }));
    ASSERT_EQ(runs.runs().size(), 3u);
    EXPECT_EQ(runs.runs()[0].x1, 73);
    EXPECT_EQ(runs.runs()[1].x1, 74);
    EXPECT_TRUE(runs.runs()[1].incoming);
    EXPECT_EQ(runs.runs()[2].x1, 199);
    // A place that is not a number leaves the row to the pixel-by-pixel test.
    runs.edges().Reset(line);
    runs.edges().At(std::nan(""));
    EXPECT_FALSE(runs.FromEdges(0, 199, test));
}

QImage Coloured(int w, int h, int seed) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgba((x * 3 + seed * 70) & 0xFF, (y + seed * 30) & 0xFF, (x ^ y) & 0xFF,
                                 x % 7 == 0 ? 255 : (x + y + seed) & 0xFF));
    }
    return image;
}

TEST(ChoiceRuns, DeviceDrawsALargeAreaAsThePixelProgramDoes) {
    // One picture area of the player's four-area page, at its place; at alpha 1 over nothing each
    // pixel is its picture's texel, so one from the wrong picture shows.
    constexpr int kW = 480, kH = 270, kLeft = 100, kTop = 30;
    const auto draw = [&](const std::string& name, PixelPaths paths, float progress,
                          uint64_t& programPixels) {
        auto device = MakeDevice(kLeft + kW + 20, kTop + kH + 10);
        device->SetPixelPaths(paths);
        device->SetDrawThreads(1);
        device->Clear({}, 0);
        auto a = TextureOf(*device, Coloured(kW, kH, 1));
        auto b = TextureOf(*device, Coloured(kW, kH, 2));
        std::shared_ptr<Effect> effect;
        EXPECT_EQ(device->CreateEffect(name, effect), kOk) << name;
        effect->SetTexture(effect->GetParameterByName("base_Tex"), a);
        effect->SetTexture(effect->GetParameterByName("base_Texb"), b);
        effect->SetFloat(effect->GetParameterByName("Progress"), progress);
        effect->SetFloat(effect->GetParameterByName("Alpha"), 1.0f);
        effect->SetBool(effect->GetParameterByName("fUseAlphaTexb"), true);
        const uint64_t before = device->ProgramPixelsDrawn();
        EXPECT_EQ(DrawEffectQuad(
                      *device, *effect,
                      MakeBuffer(*device, TexturedQuad(kLeft, kTop, kLeft + kW, kTop + kH, 0xFFFFFFFFu))),
                  kOk);
        programPixels = device->ProgramPixelsDrawn() - before;
        return SurfaceImage(*device->GetRenderTarget(), kLeft + kW + 20, kTop + kH + 10);
    };
    for (const std::string& name : ChoiceEffects()) {
        for (const float progress : {3.0f, 41.0f, 77.0f}) {
            uint64_t rowPixels = 0, programPixels = 0;
            const QImage rows = draw(name, PixelPaths::Vector, progress, rowPixels);
            const QImage pixels = draw(name, PixelPaths::Scalar, progress, programPixels);
            EXPECT_EQ(rowPixels, 0u) << name;
            EXPECT_EQ(programPixels, uint64_t{kW} * kH) << name;
            EXPECT_TRUE(rows == pixels) << name << " at " << progress << " %";
        }
    }
}

}  // namespace
}  // namespace kav::d3d
