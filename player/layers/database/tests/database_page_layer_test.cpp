/*
 * Takes the database page layer from a settings file to finished page textures on a 300 x 100
 * software device and checks the result by reading pixels back. A scene writes a small SQLite
 * table with its settings, then runs the load calls in the order start, convert, finish. The cases
 * cover paging, a missing file, settings that cannot be read, movements and missing effects. No
 * frame is played: the checks look at pages, play values and log lines.
 */
#include "player/layers/database/database_page_layer.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/d3d/d3dx.h"
#include "player/layers/core/tests/captured_log.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/model/databasetable/tests/table_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using kav::model::testing::GoodsDocument;

// Members are destroyed in reverse order, so the layer goes first, while the device, the lines its
// log callback appends to and the folder with its files still exist.
struct DbScene {
    kav::testing::TempProgramFolder home;
    std::shared_ptr<kav::d3d::SoftwareDevice> device = testing::PlayerDevice(300, 100);
    std::vector<std::string> lines;
    TVD3D_FrameBmpMutilDB layer{[this](std::string_view l) { lines.emplace_back(l); }};

    DbScene() {
        layer.Create({device, 0, 0, 300, 100, kNoColorKey, 0, 1.0f});
        layer.set_FramePeriod(16);
        layer.Initialize();
    }
    std::filesystem::path Odbf(int rows) {
        kav::model::testing::MakeGoodsSqlite(home / "goods.db", rows);
        GoodsDocument doc;
        doc.database = (home / "goods.db").string();
        const auto file = home / "table.odbf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a load reads it.
        std::ofstream(file) << doc.Text();
        return file;
    }
    // The properties are set before the start call, so they are in place when the table is
    // converted. Calling this twice loads again on the same layer, which the log test relies on.
    void Load(const std::filesystem::path& file, int stunt = 11, const std::string& fx = "fade") {
        layer.set_runstunt(stunt);
        layer.set_runspeed(16);
        layer.set_runinterval(10 * 1000);
        layer.set_fxname(fx);
        layer.set_HAlign(0);
        layer.set_FileName(file);
        layer.startaddbmpstream();
        layer.Convertdatabasefile();
        layer.finishaddbmpstream();
    }
};

QImage PageImage(const TexturePtr& texture) {
    return kav::d3d::SurfaceToImage(texture->surface());
}

TEST(DatabasePageLayer, SevenRowsMakeThreePagesAndTheLastHoldsOneRow) {
    DbScene scene;
    scene.Load(scene.Odbf(7));
    ASSERT_EQ(scene.layer.pagecount(), 3);
    EXPECT_TRUE(scene.layer.startplay());
    EXPECT_EQ(scene.layer.FrameTimeArr() / 16, 312u) << "interval 10 holds each page 312 frames at 16 ms";
    // Counts pure white pixels in a strip 60 wide, x 29 to 88. Rows lie 23 apart from y 24, so row
    // 1 covers y 47 to 68 and row 2 covers y 70 to 91.
    auto textPixels = [&](const QImage& page, int row) {
        int lit = 0;
        for (int y = 24 + row * 23; y < 24 + row * 23 + 22; ++y)
            for (int x = 28 + 1; x < 28 + 61; ++x)  // the page starts at x 28
                if (page.pixel(x, y) == 0xFFFFFFFFu) ++lit;
        return lit;
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(scene.layer.page(i)) << i;
    const QImage third = PageImage(scene.layer.page(2));
    EXPECT_GT(textPixels(third, 0), 0);
    // Seven rows fall as 3 + 3 + 1: the third page must be blank from its second row on, while the
    // page before it still has text in its third.
    EXPECT_EQ(textPixels(third, 1), 0);
    EXPECT_GT(textPixels(PageImage(scene.layer.page(1)), 2), 0);
    EXPECT_EQ(qAlpha(third.pixel(299, 99)), 0) << "space beside the page is transparent";
}

TEST(DatabasePageLayer, MissingSettingsFileShowsTheErrorPage) {
    DbScene scene;
    scene.Load(scene.home / "missing.odbf");
    ASSERT_EQ(scene.layer.pagecount(), 1);
    const QImage page = PageImage(scene.layer.page(0));
    int white = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x)
            if (page.pixel(x, y) == 0xFFFFFFFFu) ++white;
    EXPECT_GT(white, 0) << "the error text shows";
    EXPECT_EQ(qAlpha(page.pixel(250, 80)), 0) << "black is keyed out";
}

TEST(DatabasePageLayer, UnreadableSettingsGiveNoPageAndEndTheElementWithOneLogLine) {
    DbScene scene;
    const auto file = scene.home / "broken.odbf";
    std::ofstream(file) << "{ not json";
    scene.Load(file);
    scene.Load(file);  // started again: the same cause is not logged again
    EXPECT_EQ(scene.layer.pagecount(), 0);
    EXPECT_TRUE(scene.layer.TranstionsComplete());
    EXPECT_FALSE(scene.layer.startplay());
    // Only lines that name the file count, so other information lines cannot disturb the result.
    int mentions = 0;
    for (const auto& l : scene.lines)
        if (l.find("broken.odbf") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
}

TEST(DatabasePageLayer, MovementsRunAlongTheHeightAndEndOnATransparentTail) {
    for (const int stunt : {25, 26}) {
        DbScene scene;
        scene.Load(scene.Odbf(7), stunt);
        // 100 is the layer's height; a movement along the width would give 300.
        EXPECT_EQ(scene.layer.showlength(), 100) << stunt;
        EXPECT_EQ(scene.layer.lastblankheight(), 100) << "the last segment is never negative";
        ASSERT_TRUE(scene.layer.scrolllast());
        EXPECT_EQ(qAlpha(PageImage(scene.layer.scrolllast()).pixel(10, 10)), 0);
    }
}

// An effect that cannot be made is logged in the database layer's own words: the transition's text
// follows the effect's name without a blank, the movement's after one.
TEST(DatabasePageLayer, MissingEffectsAreLoggedInTheLayersOwnWords) {
    const struct {
        int stunt;
        const char* fx;
        std::string line;
    } cases[] = {
        {11, "no_such_fade",
         "no_such_fadeMutilDB effectx create error!_" + std::to_string(kav::d3d::kNotFound)},
        {25, "no_such_scroll",
         "no_such_scroll MutilDB effectx create error!_" + std::to_string(kav::d3d::kNotFound)},
    };
    for (const auto& c : cases) {
        // Listens apart from the scene's own callback and is set up before the scene, so that it
        // is in place when the effect is loaded. The whole list is compared below, so an
        // additional line fails the test as well as a missing one.
        testing::CapturedLog log(16);
        DbScene scene;
        scene.Load(scene.Odbf(3), c.stunt, c.fx);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line}) << c.stunt;
    }
}

}  // namespace
}  // namespace kav::layers
