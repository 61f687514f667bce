// Draws one picture area (480 x 810, the pictures of the area's size, as the picture layers load
// them; the mask transitions' mask a built-in mask picture at its own size, stretched over the area
// as the layers draw it) through each effect the controllers select (every effect of the player's transition
// list, the movements and the page effects, plain and colourful) as the progress runs, on one thread, the way
// a picture sequence or a running text draws a frame: the device's own rows for the effect against the
// generic path (its pixel program compiled into its row loop, over every pixel) in the same iteration;
// "ratio" is rows over generic thread CPU time. The movements run three ways: by whole pixels of their
// page's extent, by a progress between whole pixels ("between_texels", 7.3 pixels a frame), and by
// whole pixels of a length other than the page's extent ("page_length", 17 pixels short of it), the
// last two shifting the pages by shares of a texel. Fails when the draw left the area unchanged, or
// when the device left any pixel of the rows' draw to the effect's pixel program ("program_share",
// the share of the pixels it did leave, is 0 for every effect).
//
//   build/ci/bench/render/kav_effect_frame_bench --benchmark_filter=radialblur
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "bench/full_screen_quad.h"
#include "bench/reference_ratio.h"
#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/resources.h"
#include "player/foundation/shared/transition_list.h"
#include "player/layers/core/layer_effect.h"

namespace {

using namespace kav::d3d;

constexpr int kWidth = 480;
constexpr int kHeight = 810;
// One of the mask pictures the player picks from at random; all are of one size.
constexpr const char* kMaskPicture = "bmsk17";

QImage Picture(int seed) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            row[x] = qRgba((x * 3 + seed * 70) & 0xFF, (y + seed * 30) & 0xFF, (x ^ y) & 0xFF, 255);
    }
    return image;
}

// A mask page: the text's coverage in the alpha, every level.
QImage TextMask() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            row[x] = qRgba(255, 255, 255, (x * 5 + y * 3) & 0xFF);
    }
    return image;
}

// Every effect the player's transition list names, once each, then the movements and page effects
// the running-text and art-text controllers name.
std::vector<std::string> SelectedEffects() {
    const auto text = kav::win::LoadResourceText("transitionlist", "file");
    if (!text) throw std::runtime_error("the built-in transition list is missing");
    std::set<std::string> seen;
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        if (seen.insert(name).second) names.push_back(name);
    };
    for (const auto& t : kav::foundation::TransitionList::Parse(*text).transitions) {
        for (const auto& d : t.Direction)
            add(d.FxName);
    }
    for (const char* movement :
         {"Continuous_left", "Continuous_right", "Continuous_upward", "Continuous_downward"}) {
        add(movement);
        add(std::string(movement) + "_Colorbk");
    }
    add("static_art");
    add("static_art_colorbk");
    return names;
}

// How a movement runs: its progress step a frame and how much shorter than the page's extent its
// length is.
struct Run {
    float step = 7.0f;
    int shorter = 0;
};

class Area {
  public:
    Area(const std::string& name, const Run& run) {
        PresentParameters p;
        p.backBufferWidth = kWidth;
        p.backBufferHeight = kHeight;
        device_ = SoftwareDevice::Create(p);
        device_->SetRenderStates(RenderStates::Player());
        device_->SetDrawThreads(1);
        if (device_->CreateEffect(name, effect_) != kOk) throw std::runtime_error("no effect " + name);
        std::shared_ptr<Texture> in, out, mask, textMask, colour;
        CreateTextureFromImage(*device_, Picture(1), Pool::Managed, in);
        CreateTextureFromImage(*device_, Picture(2), Pool::Managed, out);
        // The mask the layer loads for a mask transition: a built-in picture, smaller than the area.
        mask = kav::layers::LoadMaskPicture(*device_, kMaskPicture);
        if (!mask || (mask->width() == kWidth && mask->height() == kHeight))
            throw std::runtime_error(std::string("no mask picture ") + kMaskPicture + " of its own size");
        // The colourful forms: the text's mask pages and the colour laid on the text.
        CreateTextureFromImage(*device_, TextMask(), Pool::Managed, textMask);
        CreateTextureFromImage(*device_, Picture(5), Pool::Managed, colour);
        for (const char* param : {"base_Tex", "base_Texa"})
            effect_->SetTexture(effect_->GetParameterByName(param), in);
        effect_->SetTexture(effect_->GetParameterByName("base_Texb"), out);
        effect_->SetTexture(effect_->GetParameterByName("mask_Input"), mask);
        for (const char* param : {"base_Texc", "base_Texd"})
            effect_->SetTexture(effect_->GetParameterByName(param), textMask);
        effect_->SetTexture(effect_->GetParameterByName("base_Texcolor"), colour);
        // A movement's length is the page's extent along it.
        const bool vertical = name.find("ward") != std::string::npos;
        effect_->SetInt(effect_->GetParameterByName("PlayLength"),
                        (vertical ? kHeight : kWidth) - run.shorter);
        effect_->SetFloat(effect_->GetParameterByName("Alpha"), 1.0f);
        quad_ = kav::bench::FullScreenQuad(*device_, kWidth, kHeight);
    }

    // The pixels the effect's pixel program shaded since the area was made.
    uint64_t ProgramPixels() const { return device_->ProgramPixelsDrawn(); }

    void Draw(PixelPaths paths, float progress) {
        device_->SetPixelPaths(paths);
        device_->Clear({}, 0xFF000000u);
        effect_->SetFloat(effect_->GetParameterByName("Progress"), progress);
        uint32_t passes = 0;
        effect_->Begin(&passes);
        effect_->BeginPass(0);
        device_->SetStreamSource(quad_, 0, sizeof(kav::bench::QuadVertex));
        device_->SetFVF(kFvfTexturedQuad);
        device_->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
        effect_->EndPass();
        effect_->End();
    }

    // True when the area holds something other than the clear colour.
    bool Drawn() {
        const std::shared_ptr<Surface> back = device_->GetBackBuffer();
        const LockedRect bits = back->Lock();
        for (int y = 0; y < kHeight; y += 7) {
            for (int x = 0; x < kWidth; x += 3) {
                if (bits.Row(y)[x] != 0xFF000000u) return true;
            }
        }
        return false;
    }

  private:
    std::shared_ptr<SoftwareDevice> device_;
    std::shared_ptr<Effect> effect_;
    std::shared_ptr<VertexBuffer> quad_;
};

void BM_EffectFrame(benchmark::State& state, const std::string& name, const Run& run) {
    Area area(name, run);
    // Progress runs through the transition as the frames go by.
    float progress = 1;
    auto step = [&progress, &run] {
        progress = progress >= 99 ? 1 : progress + run.step;
        return progress;
    };
    uint64_t programPixels = 0;
    kav::bench::MeasureAgainstReference(
        state, kav::bench::BenchClock::kThreadCpu, [&] { area.Draw(PixelPaths::Programs, progress); },
        [&] {
            const uint64_t before = area.ProgramPixels();
            area.Draw(PixelPaths::Vector, step());
            programPixels += area.ProgramPixels() - before;
        });
    const double drawn = static_cast<double>(state.iterations()) * kWidth * kHeight;
    state.counters["program_share"] = static_cast<double>(programPixels) / drawn;
    if (!area.Drawn()) {
        state.SkipWithError("the effect drew nothing");
    } else if (programPixels != 0) {
        state.SkipWithError("the device left pixels of the effect's rows to its pixel program");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const std::string& name : SelectedEffects()) {
        std::vector<std::pair<std::string, Run>> runs;
        if (name.starts_with("Continuous")) {
            runs = {{"", Run{7.0f, 0}}, {"/between_texels", Run{7.3f, 0}}, {"/page_length", Run{7.0f, 17}}};
        } else {
            runs = {{"", Run{7.3f, 0}}};
        }
        for (const auto& [suffix, run] : runs) {
            benchmark::RegisterBenchmark(("BM_EffectFrame/" + name + suffix).c_str(), BM_EffectFrame, name,
                                         run)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
        }
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
