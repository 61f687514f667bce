// The per-entry draw of the controllers that draw through an area texture: the copy settings, the
// final quad at the entry's place (at the entry's size, or at the area's own size for the area's
// entry and repeats where only copies are resized), then the draw, once per entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/controllers/contract/area_texture_controller.h"

namespace kav::controllers {
namespace {

class StepProbe final : public TAreaTextureController {
  public:
    StepProbe(const ControllerEnvironment& env, EntrySizing sizing) : TAreaTextureController(env, sizing) {
        width_ = 30;
        height_ = 20;
    }
    std::string_view KindCode() const override { return "probe"; }
    void Open(const ControllerOpenArgs&) override {}
    void play() override {}
    void pause() override {}
    void Stop_new() override {}
    void setcopyinfo(const CopyEntry& e) override {
        steps.push_back("copy " + Join({e.p_left, e.p_top, e.p_width, e.p_height, e.p_style, e.p_iscopy,
                                        e.pcopybkcolor, e.pcopybk}));
    }
    void refreshfinalpositionnew(int32_t l, int32_t t, int32_t w, int32_t h) override {
        steps.push_back("final " + Join({l, t, w, h}));
    }
    int32_t draw2DSence(bool changed) override {
        steps.push_back(changed ? "draw own" : "draw repeat");
        return 0;
    }
    void ondevicelost() override {}
    void ondevicereset() override {}
    kav::win::WindowHandle WinHandle() const override { return 0; }

    std::vector<std::string> steps;

  private:
    static std::string Join(std::initializer_list<int32_t> values) {
        std::string out;
        for (int32_t v : values)
            out += (out.empty() ? "" : ",") + std::to_string(v);
        return out;
    }
};

struct EntryCase {
    const char* name;
    TAreaTextureController::EntrySizing sizing;
    CopyEntry entry;
    bool own;
    std::vector<std::string> steps;
};

class DrawEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DrawEntryTest, TakesTheStepsOfItsSizing) {
    const auto& c = GetParam();
    ControllerEnvironment env;
    StepProbe probe(env, c.sizing);
    probe.DrawEntry(c.entry, c.own);
    EXPECT_EQ(probe.steps, c.steps);
}

using Sizing = TAreaTextureController::EntrySizing;

// entry: left, top, width, height, style, is copy, copy background colour, copy background
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawEntryTest,
    ::testing::Values(EntryCase{"EveryEntryOwn",
                                Sizing::EveryEntry,
                                {0, 0, 2, 2, 5, false, 7, true},
                                true,
                                {"copy 0,0,2,2,5,0,7,1", "final 0,0,2,2", "draw own"}},
                      EntryCase{"EveryEntryCopy",
                                Sizing::EveryEntry,
                                {2, 2, 4, 3, 3, true, 9, false},
                                false,
                                {"copy 2,2,4,3,3,1,9,0", "final 2,2,4,3", "draw repeat"}},
                      EntryCase{"CopiesOnlyCopyTakesTheEntrySize",
                                Sizing::CopiesOnly,
                                {6, 0, 2, 2, 1, true, 0, false},
                                false,
                                {"copy 6,0,2,2,1,1,0,0", "final 6,0,2,2", "draw repeat"}},
                      // The area's own size (30 x 20), not the entry's.
                      EntryCase{"CopiesOnlyOwnEntryKeepsTheAreaSize",
                                Sizing::CopiesOnly,
                                {4, 2, 2, 2, 1, false, 0, false},
                                true,
                                {"copy 4,2,2,2,1,0,0,0", "final 4,2,30,20", "draw own"}},
                      EntryCase{"CopiesOnlyRepeatKeepsTheAreaSize",
                                Sizing::CopiesOnly,
                                {5, 1, 8, 8, -1, false, 0, false},
                                false,
                                {"copy 5,1,8,8,-1,0,0,0", "final 5,1,30,20", "draw repeat"}}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kav::controllers
