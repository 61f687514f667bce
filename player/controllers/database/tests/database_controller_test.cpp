// The database area controller driven frame by frame: each element start reads its table again, one
// element of one program loops on its first load, and a missing settings file shows the error page.
#include <QCoreApplication>
#include <QThread>
#include <fstream>

#include <gtest/gtest.h>

#include "player/controllers/contract/testing/area_rig.h"
#include "player/controllers/database/mctrl_database.h"
#include "player/model/database/database_element.h"
#include "player/model/databasetable/tests/table_fixture.h"

namespace kav::controllers {
namespace {

// The area's place within the kScreen by kScreen target: it starts off the origin, so screen and
// area coordinates differ by kLeft and kTop.
constexpr int kScreen = 320;
constexpr int kLeft = 6, kTop = 10, kW = 300, kH = 100;

// Sets up a page with one area and fills it before the controller is created from the same
// environment. An empty file list leaves the area without elements, and then the direction is not
// used.
struct DbHarness : testing::ProgramHome, testing::AreaRig {
    // One element per entry of `files` (a settings file path each), all with the same effect.
    DbHarness(std::vector<std::filesystem::path> files, int32_t direction, int32_t proCount = 1) {
        kav::model::RegisterDatabaseKind(factory_);
        page_.FPlayMode = 2;
        page_.FPlayMainTimes = 1;
        page_.FPlayZoneUsid = "area-0";
        AddArea("database", 0, kLeft, kTop, kW, kH);
        area().SetECuniqulid("area-0");
        for (size_t e = 0; e < files.size(); ++e) {
            const std::string id = "table" + std::to_string(e);
            auto* element = dynamic_cast<kav::model::TMDatabase*>(area().AddItem(id, "database", "pid", id));
            element->FRealFileName = files[e].string();
            element->SetDirection(direction);
            element->SetSpeed(2);     // transitions in 25 frames
            element->SetInterval(1);  // pages held 500 ms
            element->FPosition = 0;
        }
        // Only the main thread pumps Qt's events here; called from another thread, the function
        // does nothing.
        env_.processMessages = [] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                QCoreApplication::processEvents();
        };
        env_.framePeriod = 40;
        // The bound is far longer than a test lasts, so a wait ends by its condition and not by
        // this limit.
        env_.waitBound = std::chrono::hours(1000);
        CreateController(kScreen, "database", RegisterDatabaseController, proCount);
    }
    // The last test also stops the controller by hand, so StopController runs twice there and has
    // to bear it.
    ~DbHarness() { StopController(); }

    // The cast is unchecked. It holds because the constructor hands CreateController nothing but
    // RegisterDatabaseController.
    TMCtrlDatabase& db() { return static_cast<TMCtrlDatabase&>(*controller_); }
    // Draws over opaque black and cuts out the area's rectangle, so pixel (0, 0) of the result is
    // the area's corner and black means that nothing covers that spot.
    QImage Frame() {
        QCoreApplication::processEvents();
        return DrawEntryFrame(kLeft, kTop, kW, kH, 0xFF000000u).copy(kLeft, kTop, kW, kH);
    }
    // Each round of pumping also draws a frame, because some of the awaited progress comes from
    // drawing. A condition that calls Frame() itself draws more than one per round.
    template <typename Pred>
    bool RunUntil(Pred done) {
        return PumpUntil(done, [this] { Frame(); });
    }
};

TEST(DatabaseController, OneElementOfOneProgramLoopsWithoutQueryingAgain) {
    kav::testing::TempDir dir;
    kav::model::testing::MakeGoodsSqlite(dir.path() / "seven.db", 7);
    kav::model::testing::GoodsDocument doc;
    doc.database = (dir.path() / "seven.db").string();
    std::ofstream(dir.path() / "t.odbf") << doc.Text();
    DbHarness h({dir.path() / "t.odbf"}, 25);
    EXPECT_EQ(h.controller_->KindCode(), "8");
    h.OpenAndPlay();
    auto* layer = h.db().D3D_DBbmplist();
    ASSERT_NE(layer, nullptr);
    // The layer's figures are read only once it has started to play; before that the load may
    // still be under way.
    ASSERT_TRUE(h.RunUntil([&] { return layer->startplay(); }));
    EXPECT_TRUE(layer->loop());
    EXPECT_EQ(layer->pagecount(), 3);
    // 25 frames of the harness's 40 ms period make 1000 ms.
    EXPECT_EQ(layer->runinterval(), 1000);
    EXPECT_EQ(layer->showlength(), kH) << "pages move along the area's height";
    // Through the third page and round to the first again.
    ASSERT_TRUE(h.RunUntil([&] { return layer->curindex() == 2; }));
    ASSERT_TRUE(h.RunUntil([&] { return layer->curindex() == 0; }));
    // Reaching the second page again shows that the new round really runs before the counters are
    // read.
    ASSERT_TRUE(h.RunUntil([&] { return layer->curindex() == 1; }));
    // Both counters still stand at 1 after the wrap, so the second round reuses the pages of the
    // first load.
    EXPECT_EQ(h.db().LoadCount(), 1);
    EXPECT_EQ(layer->database().QueryCount(), 1);
    // The table's rows show in the frame; beside the page the area is transparent.
    auto lit = [](const QImage& frame) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (frame.pixel(x, y) == 0xFFFFFFFFu) ++n;
        return n;
    };
    QImage frame;
    ASSERT_TRUE(h.RunUntil([&] {
        // The frame is kept outside the condition, so the corner check below looks at the very
        // frame that had enough white pixels.
        frame = h.Frame();
        return lit(frame) > 100;
    }));
    EXPECT_EQ(frame.pixel(kW - 2, kH - 2), 0xFF000000u);
}

TEST(DatabaseController, TwoElementsQueryAgainAtEachStart) {
    kav::testing::TempDir dir;
    kav::model::testing::MakeGoodsSqlite(dir.path() / "a.db", 2);
    kav::model::testing::GoodsDocument doc;
    doc.database = (dir.path() / "a.db").string();
    std::ofstream(dir.path() / "a.odbf") << doc.Text();
    DbHarness h({dir.path() / "a.odbf", dir.path() / "a.odbf"}, 25);
    h.OpenAndPlay();
    auto* layer = h.db().D3D_DBbmplist();
    // Two elements account for loads 1 and 2, so a third load means that the first element has
    // come round again.
    ASSERT_TRUE(h.RunUntil([&] { return h.db().LoadCount() >= 3; }));
    EXPECT_FALSE(layer->loop());
    EXPECT_GE(layer->database().QueryCount(), 2);
    EXPECT_EQ(layer->fxname(), "Continuous_upward");
}

TEST(DatabaseController, MissingSettingsFileShowsTheErrorPage) {
    kav::testing::TempDir dir;
    // The path lies in a fresh temporary folder and is never written, so reading the settings must
    // fail.
    DbHarness h({dir.path() / "missing.odbf"}, 26);
    h.OpenAndPlay();
    auto* layer = h.db().D3D_DBbmplist();
    ASSERT_TRUE(h.RunUntil([&] { return layer->startplay(); }));
    EXPECT_EQ(layer->pagecount(), 1);
    QImage frame;
    ASSERT_TRUE(h.RunUntil([&] {
        frame = h.Frame();
        int white = 0;
        // Only the top-left 150 by 20 pixels are searched for the message; the check after the
        // loop then looks at the opposite corner.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 150; ++x)
                if (frame.pixel(x, y) == 0xFFFFFFFFu) ++white;
        return white > 0;
    }));
    EXPECT_EQ(frame.pixel(kW - 5, kH - 5), 0xFF000000u) << "the rest of the area shows through";
}

TEST(DatabaseController, DeviceLossAndResetKeepThePagesShowing) {
    kav::testing::TempDir dir;
    kav::model::testing::MakeGoodsSqlite(dir.path() / "a.db", 7);
    kav::model::testing::GoodsDocument doc;
    doc.database = (dir.path() / "a.db").string();
    std::ofstream(dir.path() / "a.odbf") << doc.Text();
    DbHarness h({dir.path() / "a.odbf"}, 25);
    h.OpenAndPlay();
    auto* layer = h.db().D3D_DBbmplist();
    ASSERT_TRUE(h.RunUntil([&] { return layer->startplay(); }));
    // The order follows Direct3D 9: resources are let go before Reset, the render states that a
    // reset puts back to defaults are set again, and only then does the controller rebuild what it
    // draws with.
    h.controller_->ondevicelost();
    h.device_->Reset({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
    h.device_->SetRenderStates(kav::d3d::RenderStates::Player());
    h.controller_->ondevicereset();
    EXPECT_TRUE(h.db().area().area_texture()) << "the area texture is made again";
    ASSERT_TRUE(h.RunUntil([&] {
        // One pure white pixel is enough, since the background drawn beneath the area is black.
        const QImage frame = h.Frame();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (frame.pixel(x, y) == 0xFFFFFFFFu) return true;
        return false;
    }));
}

TEST(DatabaseController, AreaWithoutElementsShowsThePlaceholder) {
    DbHarness h({}, 11);
    h.OpenAndPlay();
    EXPECT_FALSE(h.Logged("0_scroll thread look destroy")) << "the watcher runs";
    EXPECT_TRUE(h.db().FHasNull());
    ASSERT_TRUE(h.RunUntil([&] { return h.db().PlaceholderRunning(); }));
    const QImage frame = h.Frame();
    // Brightness is compared with a threshold instead of exact white, so softened glyph edges
    // count as well.
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            if (qGray(frame.pixel(x, y)) > 128) ++lit;
    EXPECT_GT(lit, 0) << "the area's name in its own top-left corner";
    // The watcher's end is logged with the play window's index once the controller stops.
    h.StopController();
    EXPECT_TRUE(h.Logged("0_scroll thread look destroy"));
}

}  // namespace
}  // namespace kav::controllers
