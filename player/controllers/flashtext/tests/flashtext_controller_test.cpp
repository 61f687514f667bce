// The flash-text controller driven the way the renderer drives it: created through the factory,
// opened on a "flashtext" area of a program page, played and drawn frame by frame into a software
// device, with the movie's "ChangeText" calls made by the test.
#include <gtest/gtest.h>

#include "player/model/flashtext/tests/blinto_for_tests.h"

#include <QCoreApplication>
#include <algorithm>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/testing/area_rig.h"
#include "player/controllers/flashtext/flash_player_control.h"
#include "player/controllers/flashtext/mctrl_flashtext.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/flashtext/flash_text_element.h"
#include "testing/temp_program_folder.h"

namespace kav::controllers {
namespace {

constexpr int kScreen = 96;
// The area spans x 4 to 83 and y 6 to 45, wholly inside the 96-pixel screen, with backdrop left
// visible around it.
constexpr int kLeft = 4, kTop = 6;
constexpr int kW = 80, kH = 40;
// Opaque grey, distinct from the placeholder's black, so a pixel read tells whether the area was
// painted there.
constexpr QRgb kBackdrop = 0xFF808080u;

// An empty texts list gives an area without elements, which is how the placeholder test gets its
// case.
struct Setup {
    std::vector<std::string> texts;  // one element each
    // Matched to texts by index; an element beyond the end of this list gets effect 5.
    std::vector<int> effects;
    int32_t proCount = 1;
    int32_t mode = 2;
};

// ProgramHome comes first among the bases so that it is set up before the rig and torn down after
// it.
class Harness : testing::ProgramHome, public testing::AreaRig {
  public:
    explicit Harness(const Setup& s) {
        kav::model::RegisterFlashTextKind(factory_);
        page_.FPlayMode = s.mode;
        page_.FPlayMainTimes = 1;
        page_.FPlayZoneTimes = 1;
        page_.FPlayZoneUsid = "area-0";
        AddArea("flashtext", 0, kLeft, kTop, kW, kH);
        area().SetECuniqulid("area-0");
        area().SetPName("Flash area");
        for (size_t e = 0; e < s.texts.size(); ++e) {
            const auto path = cache_.path() / ("text" + std::to_string(e) + ".ofxt");
            // The text goes into the JSON unescaped, so a test text must hold no quotes or
            // backslashes. The temporary stream closes at the end of the statement, so the file is
            // complete before the element gets its path.
            std::ofstream(path)
                << R"({"TextList":")" << s.texts[e]
                << R"(","TextFontname":"DejaVu Sans","TextFontsize":12,"TextFontcolor":16777215})";
            // The cast is unchecked: it relies on the "flashtext" kind registered above producing
            // a TMFlashText.
            auto* element = static_cast<kav::model::TMFlashText*>(
                area().AddItem("e" + std::to_string(e), "flashtext", "pid", "elem" + std::to_string(e)));
            element->SetRealFileName(path.string());
            element->SetStunt(e < s.effects.size() ? s.effects[e] : 5);
            element->SetSpeed(0);
            element->SetInterval(1);
        }
        env_.processMessages = [] { QCoreApplication::processEvents(); };
        env_.areaNullTime = 1;
        CreateController(kScreen, "flashtext", RegisterFlashTextController, s.proCount);
    }

    TMCtrlFlashText& flash() { return static_cast<TMCtrlFlashText&>(*controller_); }

    // Pending Qt events run before the drawing, so the frame shows the state they leave behind.
    QImage Frame() {
        QCoreApplication::processEvents();
        return DrawEntryFrame(kLeft, kTop, kW, kH, kBackdrop);
    }

    // Draws a frame at each step rather than just waiting, because captures are requested by drawn
    // frames; without them no movie picture would arrive.
    template <typename Pred>
    bool RunUntil(Pred done) {
        return PumpUntil(done, [this] { Frame(); });
    }

    // Hands the call straight to the controller, so a line ends without the movie's clock moving.
    void ChangeText() { flash().flashcall(TFlashPlayerControl::ChangeTextRequest(0)); }
};

TEST(FlashTextController, TwoElementsPlayInTurnEachEndingOnItsLastLineThenTheAreaReports) {
    // A long first text wraps into several lines of the 80-pixel stage.
    Harness h({{"one two three four five six seven", "short"}, {5, 7}});
    h.OpenAndPlay();
    // The logged number is the effect plus one: effect 5 gives 6, and effect 7 below gives 8.
    EXPECT_TRUE(h.Logged("Open File:6 ok"));
    EXPECT_EQ(h.flash().fplayid(), 0);
    EXPECT_EQ(h.flash().fflashplayer()->Name, "FLASH_0");
    EXPECT_EQ(h.flash().lastRequest().rfind("<invoke name=\"addText\" returntype=\"\">", 0), 0u);
    const int lines = h.flash().fflashpagecount();
    // With a single line the loop below would make no call and the check that the element is still
    // playing would fail to test anything.
    ASSERT_GE(lines, 2);
    // The movie's frames reach the area through the capture thread.
    ASSERT_TRUE(h.RunUntil([&] { return h.flash().g_show_Texture() != nullptr; }));
    const QImage shown = h.Frame();
    EXPECT_NE(shown.pixel(kLeft + 1, kTop + 1), kBackdrop);

    // Makes one call fewer than there are lines: with three lines, i takes 1 and 2, leaving the
    // third call to end the element.
    for (int i = 1; i < lines; ++i)
        h.ChangeText();
    h.Frame();
    EXPECT_FALSE(h.flash().fflashplayover());
    EXPECT_EQ(h.flash().fplayid(), 0);
    h.ChangeText();  // the n-th call ends the element
    EXPECT_TRUE(h.flash().fflashplayover());
    // Waits for the load as well as the index, since the line count checked next must belong to
    // the second element.
    ASSERT_TRUE(h.RunUntil([&] { return h.flash().fplayid() == 1 && h.flash().floadfinish(); }));
    EXPECT_TRUE(h.Logged("Open File:8 ok"));
    // The end of one element is not the end of the area while another is still to play.
    EXPECT_FALSE(h.controller_->playover());

    EXPECT_EQ(h.flash().fflashpagecount(), 1);
    h.ChangeText();
    ASSERT_TRUE(h.RunUntil([&] { return h.controller_->playover(); }));
    // The list runs again from element 0.
    ASSERT_TRUE(h.RunUntil([&] { return h.flash().fplayid() == 0 && h.flash().floadfinish(); }));
    EXPECT_EQ(h.flash().FPlayTimes(), 0);
}

TEST(FlashTextController, MovieCallsDriveTheLineCountThroughTheHiddenWindowTimer) {
    Harness h({{"a b"}, {5}});
    h.OpenAndPlay();
    ASSERT_EQ(h.flash().fflashpagecount(), 1);
    // One element: its end reports the play-over and the movie runs on.
    h.flash().AdvanceMovie(TFlashPlayerControl::LineDuration(3, 2, 1000));
    // The flag is set within the call, but the next frame consumes it: that frame reports the
    // play-over and clears the flag, so this check must come before it.
    EXPECT_TRUE(h.flash().fflashplayover());
    h.Frame();
    EXPECT_TRUE(h.controller_->playover());
    EXPECT_FALSE(h.flash().fflashplayover());
    EXPECT_EQ(h.flash().fplayid(), 0);
}

TEST(FlashTextController, MissingMovieOrFileLogsOnceAndTheAreaMovesOn) {
    Harness h({{"first", "second"}, {80, 5}});
    h.OpenAndPlay();
    // Taken before further frames are pumped, as the second element's successful load writes an
    // entry of its own.
    const size_t after = h.LogCount();
    EXPECT_EQ(after, 1u);
    ASSERT_TRUE(h.RunUntil([&] { return h.flash().fplayid() == 1; }));
    EXPECT_TRUE(h.Logged("Open File:6 ok"));
}

TEST(FlashTextController, PlaceholderReportsAfterItsTicksOnlyWithSeveralPrograms) {
    {
        Harness h({{}, {}, 2});
        h.OpenAndPlay();
        ASSERT_TRUE(h.flash().FHasNull());
        EXPECT_EQ(h.Frame().pixel(kLeft + kW / 2, kTop + kH / 2), 0xFF000000u);
        ASSERT_TRUE(h.RunUntil([&] { return h.controller_->playover(); }));
        // Seconds per run 1, one run: five ticks of 200 ms.
        EXPECT_GE(h.flash().fnullshowthread()->ticks(), 5);
    }
    {
        Harness h({{}, {}, 1});
        h.OpenAndPlay();
        // Twelve ticks are well past the five that suffice with two programs, so a play-over would
        // have shown by now.
        ASSERT_TRUE(h.RunUntil([&] { return h.flash().fnullshowthread()->ticks() >= 12; }));
        EXPECT_FALSE(h.controller_->playover());
    }
}

}  // namespace
}  // namespace kav::controllers
