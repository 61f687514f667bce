// The per-entry draw of the controllers that draw through an area texture: the copy settings, the
// final quad at the entry's place (at the entry's size, or at the area's own size for the area's
// entry and repeats where only copies are resized), then the draw, once per entry.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "player/controllers/contract/area_texture_controller.h"

namespace kav::controllers {
namespace {

// Writes down the calls that DrawEntry makes on it, in order and with their arguments, so that a
// test can compare one list of strings.
class StepProbe final : public TAreaTextureController {
  public:
    // The area's own size, 30 x 20, matches no width or height of the test entries, so a final
    // quad made from the wrong size shows in the recorded text.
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
        // The two flags are written as 1 or 0 among the numbers: style 5, no copy, colour 7 and
        // background on end the text with 5,0,7,1.
        steps.push_back("copy " + Join({e.p_left, e.p_top, e.p_width, e.p_height, e.p_style, e.p_iscopy,
                                        e.pcopybkcolor, e.pcopybk}));
    }
    void refreshfinalpositionnew(int32_t l, int32_t t, int32_t w, int32_t h) override {
        steps.push_back("final " + Join({l, t, w, h}));
    }
    int32_t draw2DSence(bool changed) override {
        // The `own` argument of DrawEntry arrives here as `changed`, so the text tells the area's
        // own entry from a repeat.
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
        // The comma goes in front of each value but the first, so four values give 0,0,2,2 with no
        // comma at the end.
        for (int32_t v : values)
            out += (out.empty() ? "" : ",") + std::to_string(v);
        return out;
    }
};

// The sizing goes to the probe's constructor, entry and own go to DrawEntry. The steps are the
// full expected record, so a missing, doubled or swapped call fails the case.
struct EntryCase {
    const char* name;
    TAreaTextureController::EntrySizing sizing;
    CopyEntry entry;
    bool own;
    std::vector<std::string> steps;
};

class DrawEntryTest : public ::testing::TestWithParam<EntryCase> {};

// With EveryEntry the final quad takes the entry's size. With CopiesOnly it does so only for an
// entry marked as a copy; otherwise it keeps the area's 30 x 20 at the entry's left and top,
// whether the entry is the own one or a repeat.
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

// A kind that keeps the shared copy settings and final quad, and notes what moves with the quad.
class LockProbe final : public TAreaTextureController {
  public:
    // The sizing is the same for every LockProbe, as its tests vary only the way copy settings are
    // taken.
    LockProbe(const ControllerEnvironment& env, CopyTaking taking)
        : TAreaTextureController(env, EntrySizing::EveryEntry, taking) {}
    std::string_view KindCode() const override { return "probe"; }
    // Setting FOpened is what lets refreshfinalpositionnew go on to MoveWithFinalQuad.
    void Open(const ControllerOpenArgs&) override { FOpened = true; }
    void play() override {}
    void pause() override {}
    void Stop_new() override {}
    int32_t draw2DSence(bool) override { return 0; }
    void ondevicelost() override {}
    void ondevicereset() override {}
    kav::win::WindowHandle WinHandle() const override { return 0; }

    std::vector<std::string> moved;
    // Starts true and can only turn false, at a move made while the lock was free. It also stays
    // true with no move at all, so the test has to check `moved` as well.
    bool lockHeldWhileMoving = true;

  private:
    void MoveWithFinalQuad(int32_t l, int32_t t, int32_t w, int32_t h) override {
        // The draw lock is held by the caller: another thread cannot take it now.
        bool taken = false;
        // The attempt needs a second thread: for the thread that already owns it, trying a plain
        // standard mutex again is undefined and a recursive one would simply succeed. The join
        // comes before `taken` is read, so the two threads do not race on it.
        std::thread([&] {
            taken = drawLock_.try_lock();
            // A lock that turned out to be free is given back at once, since a thread ending with
            // it would leave later takers waiting.
            if (taken) drawLock_.unlock();
        }).join();
        lockHeldWhileMoving = lockHeldWhileMoving && !taken;
        moved.push_back(std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(w) + "," +
                        std::to_string(h));
    }
};

// The four show fields are what the area's copyareainfo must hold after the entry went through
// setcopyinfo of a probe made with this taking.
struct CopyTakingCase {
    const char* name;
    TAreaTextureController::CopyTaking taking;
    CopyEntry entry;
    bool showcopy;
    bool showbk;
    int32_t showbkcolor;
    int32_t showstyle;
};

class CopyTakingTest : public ::testing::TestWithParam<CopyTakingCase> {};

// WithBackground passes everything on as given. WithoutBackground still takes the copy flag and
// the style, but leaves the background off and its colour 0. EveryEntryACopy sets showcopy even
// where the entry says false.
TEST_P(CopyTakingTest, TheAreaGetsTheCopySettingsOfItsKind) {
    const auto& c = GetParam();
    ControllerEnvironment env;
    LockProbe probe(env, c.taking);
    probe.setcopyinfo(c.entry);
    const tcopyareaplayinfo& info = probe.area().copyareainfo();
    EXPECT_EQ(info.showcopy, c.showcopy);
    EXPECT_EQ(info.showbk, c.showbk);
    EXPECT_EQ(info.showbkcolor, c.showbkcolor);
    EXPECT_EQ(info.showstyle, c.showstyle);
}

using Taking = TAreaTextureController::CopyTaking;

// entry: left, top, width, height, style, is copy, copy background colour, copy background
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTakingTest,
    ::testing::Values(
        CopyTakingCase{"WithBackgroundCopy",
                       Taking::WithBackground,
                       {1, 2, 3, 4, 0, true, 0x123456, true},
                       true,
                       true,
                       0x123456,
                       0},
        CopyTakingCase{"WithBackgroundOwnEntry",
                       Taking::WithBackground,
                       {1, 2, 3, 4, 2, false, 7, false},
                       false,
                       false,
                       7,
                       2},
        CopyTakingCase{"WithoutBackgroundDropsTheColour",
                       Taking::WithoutBackground,
                       {1, 2, 3, 4, 1, true, 0x123456, true},
                       true,
                       false,
                       0,
                       1},
        CopyTakingCase{"EveryEntryACopyMarksTheOwnEntry",
                       Taking::EveryEntryACopy,
                       {1, 2, 3, 4, 0, false, 9, true},
                       true,
                       true,
                       9,
                       0},
        // Nothing taken: the settings the area surface starts with.
        CopyTakingCase{
            "NotTakenLeavesTheArea", Taking::NotTaken, {1, 2, 3, 4, 0, true, 9, true}, false, false, 0, -1}),
    [](const ::testing::TestParamInfo<CopyTakingCase>& info) { return info.param.name; });

TEST(AreaTextureControllerTest, WhatMovesWithTheFinalQuadMovesUnderTheDrawLockOnceOpen) {
    ControllerEnvironment env;
    LockProbe probe(env, Taking::WithBackground);
    probe.refreshfinalpositionnew(1, 2, 3, 4);
    EXPECT_TRUE(probe.moved.empty());  // not open yet

    probe.Open({});
    probe.refreshfinalpositionnew(5, 6, 7, 8);
    // The list holds the second place alone: the move asked for before Open is dropped, not kept
    // and made up for later.
    EXPECT_EQ(probe.moved, (std::vector<std::string>{"5,6,7,8"}));
    EXPECT_TRUE(probe.lockHeldWhileMoving);
}

}  // namespace
}  // namespace kav::controllers
