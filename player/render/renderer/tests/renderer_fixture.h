#pragma once
// Shared pieces of the renderer tests: a controller that draws a known colour at each entry it is
// asked to draw and records its calls, a captured log, and helpers that release frames and wait for
// them.
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "player/controllers/contract/tests/null_area_controller.h"
#include "player/output/gigabit/gigabit_feed.h"
#include "player/render/renderer/play_d3d_render.h"

namespace kav::render::testing {

// The gigabit output as the frame passes see it: the frames it took, packed as it packs them, and the
// rounds it was asked to repeat the last one.
struct RecordingGigabitFeed final : kav::output::GigabitFeed {
    bool active = false;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> frames;
    std::vector<int32_t> repeats;
    bool Active() const override { return active; }
    void PutScreenFrame(int32_t screen, const kav::output::BgraFrame& frame) override {
        std::vector<uint8_t> rgb(frame.RgbBytes());
        if (kav::output::PackRgb(frame, rgb)) frames.push_back({screen, std::move(rgb)});
    }
    void RepeatScreenFrame(int32_t screen) override { repeats.push_back(screen); }
};

class FakeController final : public kav::controllers::testing::NullAreaController {
  public:
    FakeController(std::string kind, uint32_t colour, std::shared_ptr<kav::d3d::Device> device,
                   std::shared_ptr<std::vector<std::string>> log)
        : NullAreaController(kind),
          kind_(std::move(kind)),
          colour_(colour),
          device_(std::move(device)),
          log_(std::move(log)) {}

    void DrawEntry(const kav::controllers::CopyEntry& e, bool own) override {
        Log("DrawEntry " + Join({e.p_left, e.p_top, e.p_width, e.p_height, e.p_style, e.p_iscopy,
                                 e.pcopybkcolor, e.pcopybk}));
        left_ = e.p_left;
        top_ = e.p_top;
        draw2DSence(own);
    }
    int32_t draw2DSence(bool changed) override {
        Log(std::string("draw2DSence ") + (changed ? "1" : "0"));
        const kav::d3d::Rect r{left_, top_, left_ + 2, top_ + 2};
        device_->Clear(std::span(&r, 1), colour_);
        return 0;
    }
    // Says its frame is still while `still` is set.
    bool StillFrame() override { return still; }
    void PassStillFrame(const kav::controllers::CopyEntry& e, bool own) override {
        Log("PassStillFrame " + Join({e.p_left, e.p_top}) + (own ? " 1" : " 0"));
    }
    void ondevicelost() override { Log("ondevicelost"); }
    void ondevicereset() override { Log("ondevicereset"); }
    // Never finishes its area.
    bool playover() const override { return false; }
    void set_playover(bool) override {}

    std::atomic<bool> still{false};

  private:
    static std::string Join(std::initializer_list<int32_t> values) {
        std::string out;
        for (int32_t v : values)
            out += (out.empty() ? "" : ",") + std::to_string(v);
        return out;
    }
    void Log(const std::string& line) { log_->push_back(kind_ + ":" + line); }

    std::string kind_;
    uint32_t colour_;
    std::shared_ptr<kav::d3d::Device> device_;
    std::shared_ptr<std::vector<std::string>> log_;
    int32_t left_ = 0;
    int32_t top_ = 0;
};

// A logger whose lines a test can read.
struct CapturedLog {
    std::shared_ptr<std::ostringstream> stream = std::make_shared<std::ostringstream>();
    std::shared_ptr<spdlog::logger> logger = [this] {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(*stream);
        sink->set_pattern("%v");
        auto l = std::make_shared<spdlog::logger>("renderer-test", sink);
        l->set_level(spdlog::level::trace);
        l->flush_on(spdlog::level::trace);
        return l;
    }();
    int Count(const std::string& line) const {
        std::istringstream in(stream->str());
        int n = 0;
        for (std::string l; std::getline(in, l);)
            n += l == line ? 1 : 0;
        return n;
    }
};

// Releases `n` frames one at a time, each finished before the next.
inline void RunFrames(TPlayD3DRender& r, int n) {
    for (int i = 0; i < n; ++i) {
        r.setrenderevent();
        r.RunOnPlayThread([] {});
    }
}

inline RendererCreateArgs Args(int id, int left, int top, int width, int height, int rotate = 0) {
    RendererCreateArgs a;
    a.id = id;
    a.showrect = {left, top, left + width, top + height};
    a.ledname = "LED" + std::to_string(id + 1);
    a.rotate = rotate;
    return a;
}

}  // namespace kav::render::testing
