/*
 * Tests the edit canvas from slot placement up to the pixels it draws. The list tests change
 * programs and areas through the canvas and compare the result with the shared program list and
 * with a plain list of names. The drawing tests share one sequence: clear the software device to
 * black, run DrawPreview, take the frame and compare single pixels chosen inside or outside known
 * areas. Where a test edits an element in the model directly, it then calls updateareapreview
 * before drawing again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "player/foundation/shared/transition_list.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_factory.h"
#include "player/render/canvas/edit_canvas.h"
#include "player/render/canvas/element_previews.h"

namespace kav::render::canvas {
namespace {

struct SlotCase {
    int32_t type;
    QSize screen;
    // Slots lie on the diagonal at (0, 0), (8, 8), (16, 16) and so on; the first one whose x is
    // not the left edge of an existing area is used.
    std::vector<QPoint> origins;  // the program's areas
    QRect expected;
};

class NewAreaSlot : public ::testing::TestWithParam<SlotCase> {};

TEST_P(NewAreaSlot, Placement) {
    const SlotCase c = GetParam();
    EXPECT_EQ(getnewarearect(c.type, c.screen, c.origins), c.expected);
}

// Sizes are half the screen, with 32 pixels across the line for types 3 and 15. A direction in
// which the area would leave the screen falls back to 0. On 64 x 32 with slots 0 to 2 taken, slot
// 3 is (24, 24): 24 + 32 = 56 fits across, 24 + 16 = 40 does not fit down, giving (24, 0). On 48 x
// 64 the type 3 area is 24 x 32 at slot 4: 32 + 24 = 56 is too wide, 32 + 32 = 64 just fits,
// giving (0, 32).
INSTANTIATE_TEST_SUITE_P(
    Slots, NewAreaSlot,
    ::testing::Values(SlotCase{3, {1920, 1080}, {}, QRect(0, 0, 960, 32)},
                      SlotCase{15, {1920, 1080}, {}, QRect(0, 0, 32, 540)},
                      SlotCase{14, {1920, 1080}, {}, QRect(0, 0, 960, 540)},
                      SlotCase{14, {1920, 1080}, {{0, 0}}, QRect(8, 8, 960, 540)},
                      // A left edge of 0 takes the first slot wherever the area's top is.
                      SlotCase{14, {1920, 1080}, {{0, 200}}, QRect(8, 8, 960, 540)},
                      SlotCase{14, {1920, 1080}, {{5, 0}}, QRect(0, 0, 960, 540)},
                      SlotCase{14, {64, 32}, {{0, 0}, {8, 8}, {16, 16}}, QRect(24, 0, 32, 16)},
                      SlotCase{14, {1920, 1080}, {{8, 8}, {0, 0}, {24, 24}}, QRect(16, 16, 960, 540)},
                      SlotCase{14, {64, 32}, {{0, 0}, {8, 8}, {16, 16}, {24, 0}}, QRect(32, 0, 32, 16)},
                      // Slot 5 (40, 40) leaves the area too wide and too tall: both edges, over the
                      // first area's corner.
                      SlotCase{
                          14, {64, 32}, {{0, 0}, {8, 8}, {16, 16}, {24, 0}, {32, 0}}, QRect(0, 0, 32, 16)},
                      // Tops are not looked at: slot 2 (16, 16) is free, and the area fits neither way.
                      SlotCase{14, {16, 16}, {{0, 0}, {8, 0}, {0, 8}, {8, 8}}, QRect(0, 0, 8, 8)},
                      // A single line 32 high at slot 4 (32, 32) fits down but not across.
                      SlotCase{3, {48, 64}, {{0, 0}, {8, 0}, {16, 40}, {24, 8}}, QRect(0, 32, 24, 32)},
                      // Every slot of an 8-wide screen is taken: the top-left corner.
                      SlotCase{14,
                               {8, 8},
                               {{0, 0}, {8, 0}, {16, 0}, {24, 0}, {32, 0}, {40, 0}, {48, 0}, {56, 0}},
                               QRect(0, 0, 4, 4)}));

TEST(AreaTypeName, NumbersOneToSeventeen) {
    EXPECT_EQ(getareatypename(1), "picandtext");
    EXPECT_EQ(getareatypename(14), "picture");
    EXPECT_EQ(getareatypename(17), "copy");
    EXPECT_EQ(getareatypename(0), "");
    EXPECT_EQ(getareatypename(18), "");
}

// The canvas works on the fixture's own program list, so tests can read or extend it directly. The
// canvas is declared last and is destroyed before the list and the device it was given.
struct Fixture {
    Fixture() : device(kav::layers::testing::PlayerDevice(320, 160)) {
        programs.push_back(std::make_unique<kav::model::TPlayD3DBillList>("P1", 0));
        programs.push_back(std::make_unique<kav::model::TPlayD3DBillList>("P2", 0));
        canvas =
            std::make_unique<EditCanvas>(programs, device, CanvasSettings{{320, 160}, false, true, "LED"});
        canvas->initscreenbackground();
        // Needed before areas can be added: without a selected program addpreviewarea refuses.
        canvas->SelectProgram(0);
    }
    ProgramList programs;
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    std::unique_ptr<EditCanvas> canvas;
};

struct Add {
    std::string name;
};
struct Paste {
    std::string name;
    QRect rect;
};
struct Delete {
    int index;
};
struct Reorder {
    int from, to;
};
using Op = std::variant<Add, Paste, Delete, Reorder>;

struct SequenceCase {
    const char* label;
    std::vector<Op> ops;
};

class AreaOperations : public ::testing::TestWithParam<SequenceCase> {};

// Applies each operation both to the canvas and to a plain list of names, then compares the two
// after each step, so a failure points at the operation that caused it.
TEST_P(AreaOperations, ListsStayAligned) {
    Fixture f;
    std::vector<std::string> plain;  // the expected layer order
    for (const Op& op : GetParam().ops) {
        if (const auto* a = std::get_if<Add>(&op)) {
            NewArea spec;
            spec.Z_ElementName = a->name;
            ASSERT_TRUE(f.canvas->addpreviewarea(spec));
            plain.push_back(a->name);
        } else if (const auto* p = std::get_if<Paste>(&op)) {
            NewArea spec;
            spec.Z_ElementName = p->name;
            // The rectangle is what sets a paste apart from an add; without one the canvas picks a
            // slot itself.
            spec.rect = p->rect;
            ASSERT_TRUE(f.canvas->addpreviewarea(spec));
            plain.push_back(p->name);
        } else if (const auto* d = std::get_if<Delete>(&op)) {
            // The expected return value is computed from the plain list, so an index out of range
            // must be refused and must also leave the order untouched.
            const bool valid = d->index >= 0 && d->index < static_cast<int>(plain.size());
            EXPECT_EQ(f.canvas->deletearea(d->index), valid);
            if (valid) plain.erase(plain.begin() + d->index);
        } else if (const auto* r = std::get_if<Reorder>(&op)) {
            const int n = static_cast<int>(plain.size());
            const bool valid = r->from >= 0 && r->from < n && r->to >= 0 && r->to < n;
            EXPECT_EQ(f.canvas->modifypreviewproject(r->from, r->to), valid);
            if (valid) {
                // The target index counts in the list after removal, so it is the item's final
                // position. With A, B, C, moving 0 to 2 first leaves B, C and then gives B, C, A.
                std::string item = plain[static_cast<size_t>(r->from)];
                plain.erase(plain.begin() + r->from);
                plain.insert(plain.begin() + r->to, item);
            }
        }
        ASSERT_TRUE(f.canvas->Aligned()) << GetParam().label;
        ASSERT_EQ(f.canvas->AreaNames(), plain) << GetParam().label;
    }
    // Areas are numbered in layer order.
    const auto& areas = f.programs[0]->fPlayAreaList;
    for (size_t i = 0; i < areas.size(); ++i) {
        // The model carries two numbers for an area: iIndex counts from 1, ChildIndex from 0. Both
        // must follow deletes and reorders.
        EXPECT_EQ(areas[i]->iIndex(), static_cast<int32_t>(i) + 1);
        EXPECT_EQ(areas[i]->ChildIndex(), static_cast<int32_t>(i));
    }
}

// In "delete all then add" the third delete meets an empty list and must be refused. The mixed
// case runs A B C, then B C A, C A, C A D, C D A and ends with C D.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AreaOperations,
    ::testing::Values(
        SequenceCase{"bring to back", {Add{"A"}, Add{"B"}, Add{"C"}, Reorder{2, 0}}},
        SequenceCase{"delete middle", {Add{"A"}, Add{"B"}, Add{"C"}, Delete{1}}},
        SequenceCase{"paste then front",
                     {Add{"A"}, Paste{"B", QRect(10, 10, 50, 40)}, Reorder{0, 1}, Add{"C"}}},
        SequenceCase{"out of range refused", {Add{"A"}, Delete{1}, Delete{-1}, Reorder{0, 3}, Reorder{5, 0}}},
        SequenceCase{"delete all then add", {Add{"A"}, Add{"B"}, Delete{0}, Delete{0}, Delete{0}, Add{"C"}}},
        SequenceCase{"mixed",
                     {Add{"A"}, Add{"B"}, Paste{"C", QRect(0, 0, 10, 10)}, Reorder{0, 2}, Delete{0}, Add{"D"},
                      Reorder{2, 1}, Delete{2}}}));

TEST(EditCanvas, NewAreasTakeTheNextSlotAndDefaultElements) {
    // The datetime element that a type 5 area gets by default needs its kind registered with the
    // factory first.
    kav::model::RegisterClockKind(kav::model::ProgramElementFactory());
    Fixture f;
    NewArea picture;
    picture.showAreaType = 14;
    ASSERT_TRUE(f.canvas->addpreviewarea(picture));
    // The same specification again: the first area has left edge 0 and so holds slot 0, which
    // sends this one to (8, 8). Both are half of 320 x 160.
    ASSERT_TRUE(f.canvas->addpreviewarea(picture));
    const auto rects = f.canvas->LayerRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], QRect(0, 0, 160, 80));
    EXPECT_EQ(rects[1], QRect(8, 8, 160, 80));
    NewArea date;
    date.showAreaType = 5;
    ASSERT_TRUE(f.canvas->addpreviewarea(date));
    const auto& area = *f.programs[0]->fPlayAreaList.back();
    ASSERT_EQ(area.ElementList.size(), 1u);
    EXPECT_EQ(area.ElementType(), "datetime");
    // Adding an area also raises the selection to area level.
    EXPECT_EQ(f.canvas->selectlevel(), 2);
}

TEST(EditCanvas, NewAreaInAProgramWhoseFirstAreaIsLowerGoesToTheSecondSlot) {
    Fixture f;
    NewArea low;
    // Covers just the lower half, but its left edge is 0, and that alone takes the first slot
    // although the top-left corner is free.
    low.rect = QRect(0, 40, 100, 40);
    ASSERT_TRUE(f.canvas->addpreviewarea(low));
    NewArea picture;
    picture.showAreaType = 14;
    picture.ownerHandle = 77;
    ASSERT_TRUE(f.canvas->addpreviewarea(picture));
    EXPECT_EQ(f.canvas->LayerRects().back(), QRect(8, 8, 160, 80));
    EXPECT_EQ(f.programs[0]->fPlayAreaList.back()->OwnerHandle(), 77);
}

TEST(EditCanvas, AreasOfAPastedProgramKeepTheirRectanglesAndGetLayersOnlyWhenShown) {
    kav::model::RegisterClockKind(kav::model::ProgramElementFactory());
    Fixture f;
    NewArea date;
    date.showAreaType = 5;
    date.rect = QRect(20, 30, 40, 20);
    // Program 1 is not the selected one: the area and its default element go into the model, while
    // the canvas gets no layer and the selection level stays at 0.
    ASSERT_TRUE(f.canvas->pasteprogramarea(*f.programs[1], date));
    const auto& area = *f.programs[1]->fPlayAreaList.back();
    EXPECT_EQ(QRect(area.StartX(), area.StartY(), area.Width(), area.Height()), date.rect);
    ASSERT_EQ(area.ElementList.size(), 1u);
    EXPECT_EQ(f.canvas->AreaCount(), 0) << "P2 is not on the canvas";
    EXPECT_EQ(f.canvas->selectlevel(), 0);
    // The same area pasted into the selected program does get a layer.
    ASSERT_TRUE(f.canvas->pasteprogramarea(*f.programs[0], date));
    EXPECT_EQ(f.canvas->AreaCount(), 1);
    EXPECT_TRUE(f.canvas->Aligned());

    // Never added to the program list, so pasting into it must fail.
    kav::model::TPlayD3DBillList stranger("P9", 0);
    EXPECT_FALSE(f.canvas->pasteprogramarea(stranger, date));
    // Unlike addpreviewarea, pasting has no slot to fall back on: an area without a rectangle is
    // refused.
    date.rect.reset();
    EXPECT_FALSE(f.canvas->pasteprogramarea(*f.programs[0], date));
}

TEST(EditCanvas, NothingIsAddedWhilePlayingOrWithoutProgram) {
    Fixture f;
    f.canvas->set_playing(true);
    EXPECT_FALSE(f.canvas->addpreviewarea({}));
    f.canvas->set_playing(false);
    // Index -1 leaves the canvas without a program, so the following add is refused; 7 lies
    // outside the list of two and is refused itself.
    f.canvas->SelectProgram(-1);
    EXPECT_FALSE(f.canvas->addpreviewarea({}));
    EXPECT_FALSE(f.canvas->SelectProgram(7));
    EXPECT_EQ(f.canvas->AreaCount(), 0);
}

TEST(EditCanvas, ProgramsDeleteAndMoveWithNumbers) {
    Fixture f;
    // Appended straight to the shared list; the canvas sees it without being told.
    f.programs.push_back(std::make_unique<kav::model::TPlayD3DBillList>("P3", 0));
    // Moves the last program to the front: P1, P2, P3 becomes P3, P1, P2. FIndex counts from 1, so
    // P2 at position 2 now has number 3.
    ASSERT_TRUE(f.canvas->modifyproject(2, 0));
    EXPECT_EQ(f.programs[0]->FPlayName, "P3");
    EXPECT_EQ(f.programs[2]->FIndex, 3);
    // One past the last valid index.
    EXPECT_FALSE(f.canvas->deleteproject(3));
    ASSERT_TRUE(f.canvas->deleteproject(1));  // P1, the selected program
    EXPECT_EQ(f.canvas->ProgramCount(), 2);
    EXPECT_EQ(f.programs[1]->FPlayName, "P2");
    // P2 moved up from position 2 to 1 when P1 went, and its number must follow.
    EXPECT_EQ(f.programs[1]->FIndex, 2);
    EXPECT_TRUE(f.canvas->Aligned());
    f.canvas->clearallproject();
    EXPECT_EQ(f.canvas->ProgramCount(), 0);
}

TEST(EditCanvas, PreviewPassDrawsAreasOverTheBackground) {
    Fixture f;
    f.programs[0]->FBackGround = true;
    f.programs[0]->FBackMode = 4;
    f.programs[0]->FBackColor_single = 0x00FF00;  // green
    // Program 0 was already selected by the fixture; selecting it again comes after the background
    // fields have changed, so that the canvas takes them up.
    f.canvas->SelectProgram(0);
    NewArea a;
    a.rect = QRect(20, 20, 100, 60);
    ASSERT_TRUE(f.canvas->addpreviewarea(a));
    // Starts from opaque black, so other colours in the frame come from this pass.
    f.device->Clear({}, 0xFF000000u);
    f.canvas->DrawPreview();
    const QImage frame = kav::layers::testing::Frame(*f.device);
    EXPECT_EQ(frame.pixel(200, 120) & 0xFFFFFFu, 0x00FF00u);  // canvas background
    // An area without elements: half-transparent blue over the green background.
    const QRgb inside = frame.pixel(70, 70);
    // Half blue over pure green leaves both channels near 127. The loose limits tell this apart
    // from plain green without depending on rounding.
    EXPECT_GT(qBlue(inside), 100);
    EXPECT_LT(qGreen(inside), 200);
}

// The screen level shows the wallpaper the settings name: nothing (black) unless shown at all, the
// tile the main window loaded for that number, or the built-in one where none was loaded.
TEST(EditCanvas, ScreenLevelShowsTheLoadedTileTheSettingsName) {
    auto device = kav::layers::testing::PlayerDevice(320, 160);
    ProgramList programs;
    kav::layers::ScreenTiles tiles;
    tiles[2] = QImage(4, 4, QImage::Format_RGB32);
    tiles[2].fill(0xFF00C000u);
    // The three cases are: wallpaper off although tile 2 is loaded, tile 2 loaded and shown, and
    // number 3 shown with no loaded tile behind it.
    const struct {
        bool shown;
        int32_t id;
        bool builtIn;  // the tile comes from the resources
    } cases[] = {{false, 2, false}, {true, 2, false}, {true, 3, true}};
    for (const auto& c : cases) {
        CanvasSettings settings{{320, 160}, false, true, "LED"};
        settings.desktopBmp = c.shown;
        settings.desktopBmpID = c.id;
        settings.tiles = tiles;
        // A fresh canvas for each case, with no program selected, so it stays at screen level.
        EditCanvas canvas(programs, device, settings);
        canvas.initscreenbackground();
        device->Clear({}, 0xFF000000u);
        canvas.DrawPreview();
        const QImage frame = kav::layers::testing::Frame(*device);
        // Below the title in the top-left corner, left of the centred one.
        const QPoint at(40, 40);
        if (!c.shown) {
            EXPECT_EQ(frame.pixel(at), 0xFF000000u);
        } else if (!c.builtIn) {
            EXPECT_EQ(frame.pixel(at), 0xFF00C000u);
        } else {
            // The tile repeats from the canvas's top-left corner, so the expected pixel is the
            // position modulo the tile's size. Conversion to RGB32 makes the alpha opaque, as in
            // the frame.
            const QImage tile = kav::layers::ScreenTile(c.id).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(tile.isNull());
            EXPECT_EQ(frame.pixel(at), tile.pixel(at.x() % tile.width(), at.y() % tile.height()));
        }
    }
}

// Two text areas overlapping at (100..119, 40..79), the first red, the second blue: the program
// level shows them in layer order, the area level raises the selected one over the rest.
TEST(EditCanvas, SelectedAreaIsDrawnOverTheAreasAboveIt) {
    Fixture f;
    const std::pair<QRect, QRgb> areas[] = {{QRect(20, 20, 100, 60), 0xFFFF0000u},
                                            {QRect(100, 40, 100, 60), 0xFF0000FFu}};
    for (size_t i = 0; i < 2; ++i) {
        NewArea a;
        a.showAreaType = 2;
        a.rect = areas[i].first;
        ASSERT_TRUE(f.canvas->addpreviewarea(a));
        // The page is as large as the area, so it fills the area with one colour.
        QImage page(100, 60, QImage::Format_ARGB32);
        page.fill(areas[i].second);
        ASSERT_TRUE(f.canvas->updateareapng(static_cast<int32_t>(i), kav::layers::EncodePng(page)));
    }
    // Draws one pass for a level and selection and returns the pixel at (110, 60), inside the
    // overlap. The two checks on the way make sure that raising an area does not hide the other
    // one outside the overlap.
    auto overlap = [&](int32_t level, int32_t selected) {
        f.canvas->set_selectlevel(level);
        f.canvas->set_selectarea(selected);
        f.device->Clear({}, 0xFF000000u);
        f.canvas->DrawPreview();
        const QImage frame = kav::layers::testing::Frame(*f.device);
        EXPECT_EQ(frame.pixel(40, 30), 0xFFFF0000u);   // only the first area
        EXPECT_EQ(frame.pixel(180, 90), 0xFF0000FFu);  // only the second area
        return frame.pixel(110, 60);
    };
    EXPECT_EQ(overlap(1, -1), 0xFF0000FFu);
    EXPECT_EQ(overlap(2, 0), 0xFFFF0000u);
    EXPECT_EQ(overlap(2, 1), 0xFF0000FFu);
    // A selection the list no longer holds draws the layer order.
    EXPECT_EQ(overlap(2, 5), 0xFF0000FFu);
    // At program level a selection left over from before counts for nothing.
    EXPECT_EQ(overlap(1, 0), 0xFF0000FFu);
}

// Area (20, 20) 100 x 60 without border on a black canvas; the frame of one preview pass.
struct LiveFixture : Fixture {
    // EXPECT rather than ASSERT, because ASSERT macros return from the function and cannot be used
    // in a constructor.
    LiveFixture() {
        NewArea a;
        a.showAreaType = 2;  // takes pages through updateareapng
        a.rect = QRect(20, 20, 100, 60);
        EXPECT_TRUE(canvas->addpreviewarea(a));
    }
    // Each call draws one preview pass on a cleared device, so nothing from the pass before can
    // show through. A running entry effect advances with each call, so the number of calls
    // matters.
    QImage Pass() {
        device->Clear({}, 0xFF000000u);
        canvas->DrawPreview();
        return kav::layers::testing::Frame(*device);
    }
};

TEST(EditCanvasLive, LivePictureReplacesTheStillContentUntilStopped) {
    LiveFixture f;
    // Taken before the live picture starts, to check after stoplive that the still content comes
    // back unchanged.
    const QRgb still = f.Pass().pixel(70, 50);
    ASSERT_TRUE(f.canvas->setlivepicture(0, kav::layers::testing::Solid(100, 60, 0xFFFF0000u)));
    EXPECT_TRUE(f.canvas->IsLive(0));
    EXPECT_EQ(f.Pass().pixel(70, 50), 0xFFFF0000u);
    f.canvas->stoplive(0);
    EXPECT_FALSE(f.canvas->IsLive(0));
    EXPECT_EQ(f.Pass().pixel(70, 50), still);
    // No such area: refused.
    EXPECT_FALSE(f.canvas->setlivepicture(3, kav::layers::testing::Solid(10, 10, 0xFFFF0000u)));
}

TEST(EditCanvasLive, StereoPairShowsTheEyeOfItsOutputMode) {
    LiveFixture f;
    const QImage left = kav::layers::testing::Solid(100, 60, 0xFFFF0000u);
    const QImage right = kav::layers::testing::Solid(100, 60, 0xFF0000FFu);
    // The same pair is passed twice and differs just in the mode, so the colour shows which image
    // was picked.
    ASSERT_TRUE(f.canvas->setlivestereo(0, left, right, 1));  // right or bottom image
    EXPECT_EQ(f.Pass().pixel(70, 50), 0xFF0000FFu);
    ASSERT_TRUE(f.canvas->setlivestereo(0, left, right, 0));  // left or top image
    EXPECT_EQ(f.Pass().pixel(70, 50), 0xFFFF0000u);
}

TEST(EditCanvasLive, DeletingOrMovingAreasEndsTheirLivePictures) {
    LiveFixture f;
    NewArea b;
    b.rect = QRect(150, 20, 100, 60);
    ASSERT_TRUE(f.canvas->addpreviewarea(b));
    ASSERT_TRUE(f.canvas->setlivepicture(1, kav::layers::testing::Solid(100, 60, 0xFFFF0000u)));
    ASSERT_TRUE(f.canvas->setpicpreview(0, PicPreviewEffect{1, 0, 400, 1000}));
    // The move changes the index of both areas. The live picture sat on area 1 and the entry
    // preview on area 0, and neither may carry on at either index.
    ASSERT_TRUE(f.canvas->modifypreviewproject(1, 0));
    EXPECT_FALSE(f.canvas->IsLive(0));
    EXPECT_FALSE(f.canvas->IsLive(1));
    EXPECT_FALSE(f.canvas->PicPreviewArea());
}

TEST(EditCanvasLive, PictureComesInThroughItsEntryEffect) {
    // The entry effect is looked up by number, so the transition list has to be loaded before the
    // preview starts.
    kav::foundation::LoadTransitionList();
    LiveFixture f;
    ASSERT_TRUE(f.canvas->updateareapng(
        0, kav::layers::EncodePng(kav::layers::testing::Solid(100, 60, 0xFF00FF00u))));
    // Speed 400: progress 0 on the first frame, 100 on the second.
    ASSERT_TRUE(f.canvas->setpicpreview(0, PicPreviewEffect{1, 1, 400, 1000}));
    // Area 0 is a valid answer here; the EXPECT_FALSE after stopping means that there is no area,
    // not index 0.
    EXPECT_EQ(f.canvas->PicPreviewArea(), 0);
    const QImage first = f.Pass();
    // The first pass draws progress 0, where the green picture must not show yet; the second pass
    // completes it.
    EXPECT_NE(first.pixel(70, 50), 0xFF00FF00u);
    EXPECT_EQ(f.Pass().pixel(70, 50), 0xFF00FF00u);
    f.canvas->stoppicpreview();
    EXPECT_FALSE(f.canvas->PicPreviewArea());
    // The fixture has a single area, so index 4 is refused.
    EXPECT_FALSE(f.canvas->setpicpreview(4, PicPreviewEffect{}));
}

TEST(ElementPreviews, SourceByElementType) {
    EXPECT_EQ(PreviewSourceOf(7), PreviewSource::AreaName);
    EXPECT_EQ(PreviewSourceOf(10), PreviewSource::None);
    EXPECT_EQ(PreviewSourceOf(255), PreviewSource::None);
    // The list leaves out 7 and 10, which are checked above; streaming n names the type that
    // fails.
    for (int32_t n : {1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16, 17})
        EXPECT_EQ(PreviewSourceOf(n), PreviewSource::Element) << n;
    // Pictures, videos and copies keep the layer's background; the others take the element's.
    for (int32_t n : {1, 7, 13, 14, 17})
        EXPECT_FALSE(TakesElementBackground(n)) << n;
    // Type 10 is in neither list, so this test says nothing about its background.
    for (int32_t n : {2, 3, 4, 5, 6, 8, 9, 11, 12, 15, 16})
        EXPECT_TRUE(TakesElementBackground(n)) << n;
}

// A clock area shows the clock its element draws over the element's own background.
TEST(ElementPreviews, ClockAreaShowsItsElementOverItsBackground) {
    kav::model::RegisterClockKind(kav::model::ProgramElementFactory());
    LiveFixture f;
    NewArea date;
    date.showAreaType = 5;
    date.rect = QRect(150, 20, 160, 80);
    ASSERT_TRUE(f.canvas->addpreviewarea(date));
    auto& area = *f.programs[0]->fPlayAreaList.back();
    // The cast gives access to the clock's background fields; a null result means the area got
    // another kind of element.
    auto* clock = dynamic_cast<kav::model::TMDateTimeN*>(area.SelElement());
    ASSERT_NE(clock, nullptr);
    // The area as it looks before its preview is refreshed, kept to show that the refresh changes
    // the drawing.
    const QImage named = f.Pass().copy(150, 20, 160, 80);
    clock->FBackground.FBkground = true;
    clock->FBackground.FBkShowMode = kav::model::kBackgroundColour;
    clock->FBackground.FBkColor = 0x00FF00;  // green
    // The background was edited directly in the element, so the canvas has to be told to rebuild
    // the area's picture.
    ASSERT_TRUE(f.canvas->updateareapreview(1, true));
    const QImage shown = f.Pass().copy(150, 20, 160, 80);
    // Coordinates are inside the copied 160 x 80 piece, so (158, 78) lies near its bottom-right
    // corner.
    EXPECT_EQ(shown.pixel(158, 78) & 0xFFFFFFu, 0x00FF00u);  // the background in a corner
    // The element's own drawing replaced the area's name.
    const auto png = ElementPreviewPng(5, area, *clock);
    ASSERT_TRUE(png.has_value());
    QImage drawn;
    ASSERT_TRUE(drawn.loadFromData(*png));
    // By now the element has the width of its area.
    EXPECT_EQ(clock->Width(), 160);
    EXPECT_NE(shown, named);
    // A live clock picture (transparent but for its hands) goes over that background too.
    QImage hands(160, 80, QImage::Format_ARGB32);
    hands.fill(Qt::transparent);
    for (int x = 60; x < 100; ++x)
        hands.setPixel(x, 40, 0xFFFF0000u);
    ASSERT_TRUE(f.canvas->setlivepicture(1, hands, true));
    const QImage live = f.Pass();
    // The red line covers x 60 to 99 at y 40 of the picture. With the area at (150, 20), picture
    // point (80, 40) lands on (230, 60), while (300, 90) is the transparent point (150, 70).
    EXPECT_EQ(live.pixel(230, 60), 0xFFFF0000u);
    EXPECT_EQ(live.pixel(300, 90) & 0xFFFFFFu, 0x00FF00u);
    // A GIF or video picture is drawn alone.
    ASSERT_TRUE(f.canvas->setlivepicture(1, hands, false));
    // With false as the last argument the transparent part shows the cleared black instead of the
    // element's green.
    EXPECT_EQ(f.Pass().pixel(300, 90) & 0xFFFFFFu, 0u);
    // Switched off again: no background of its own.
    clock->FBackground.FBkground = false;
    // Switching the background off must give no value at all, even though the colour is still set.
    EXPECT_FALSE(ElementLayerBackground(5, *clock).has_value());
}

// Message 2029's drawn picture: black is keyed out over the area, other kinds ignore it.
TEST(ElementPreviews, DrawnBitmapIsKeyedOverTextKindsOnly) {
    Fixture f;
    NewArea table;
    table.showAreaType = 2;
    table.rect = QRect(20, 20, 100, 60);
    ASSERT_TRUE(f.canvas->addpreviewarea(table));
    NewArea picture;
    picture.showAreaType = 14;
    picture.rect = QRect(150, 20, 100, 60);
    ASSERT_TRUE(f.canvas->addpreviewarea(picture));
    // RGB32 has no usable alpha, so transparency has to come from the black pixels themselves.
    QImage drawn(100, 60, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 60; ++x)
            drawn.setPixel(x, y, 0xFFFF0000u);
    // Area 0 is of type 2 and takes the picture. Area 1 is of type 14 and refuses it, and index 5
    // does not exist.
    ASSERT_TRUE(f.canvas->updateareabitmap(0, drawn));
    EXPECT_FALSE(f.canvas->updateareabitmap(1, drawn));
    EXPECT_FALSE(f.canvas->updateareabitmap(5, drawn));
    f.device->Clear({}, 0xFF000000u);
    f.canvas->DrawPreview();
    const QImage frame = kav::layers::testing::Frame(*f.device);
    // Frame point (60, 50) is picture point (40, 30), inside the red block of x 20 to 59 and y 20
    // to 39. Point (100, 70) below is picture point (80, 50), which is black.
    EXPECT_EQ(frame.pixel(60, 50), 0xFFFF0000u);
    // Keyed black: the half-blue fill of an area without elements shows.
    EXPECT_GT(qBlue(frame.pixel(100, 70)), 100);
}

// An editor's page is turned by the area's rotation; a picture area keeps its picture.
TEST(ElementPreviews, EditorPagesTurnWithTheAreaAndOnlyTextKindsTakeThem) {
    Fixture f;
    NewArea text;
    text.showAreaType = 2;
    text.rect = QRect(20, 20, 100, 60);
    ASSERT_TRUE(f.canvas->addpreviewarea(text));
    // Set before the page is sent, since the page is turned when it is taken over for the area.
    f.programs[0]->fPlayAreaList[0]->SetRotate(1);  // upside down
    NewArea picture;
    picture.showAreaType = 14;
    picture.rect = QRect(150, 20, 100, 60);
    ASSERT_TRUE(f.canvas->addpreviewarea(picture));
    // Top half red, bottom half blue.
    QImage page(100, 60, QImage::Format_ARGB32);
    page.fill(0xFF0000FFu);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            page.setPixel(x, y, 0xFFFF0000u);
    const QByteArray png = kav::layers::EncodePng(page);
    ASSERT_TRUE(f.canvas->updateareapng(0, png));
    EXPECT_FALSE(f.canvas->updateareapng(1, png));
    // Bytes that do not decode to an image are refused, and the page sent before must stay, as the
    // pixels below confirm.
    EXPECT_FALSE(f.canvas->updateareapng(0, QByteArray("not a picture")));
    f.device->Clear({}, 0xFF000000u);
    f.canvas->DrawPreview();
    const QImage frame = kav::layers::testing::Frame(*f.device);
    // Frame row 30 is row 10 of the area, red in the page as sent; the half turn brings the blue
    // half there and the red one to row 70.
    EXPECT_EQ(frame.pixel(70, 30), 0xFF0000FFu);
    EXPECT_EQ(frame.pixel(70, 70), 0xFFFF0000u);
    // The refused page left no trace: the picture area shows neither of its colours.
    EXPECT_NE(frame.pixel(200, 50), 0xFFFF0000u);
    EXPECT_NE(frame.pixel(200, 50), 0xFF0000FFu);
}

// An area that gets its first element loses the half-blue fill of empty areas.
TEST(EditCanvas, FillFollowsTheAreasElements) {
    kav::model::RegisterClockKind(kav::model::ProgramElementFactory());
    Fixture f;
    NewArea a;
    a.showAreaType = 2;
    a.rect = QRect(20, 20, 100, 60);
    ASSERT_TRUE(f.canvas->addpreviewarea(a));
    // Draws one pass and reads (110, 70), a point near the area's bottom-right corner.
    auto pass = [&] {
        f.device->Clear({}, 0xFF000000u);
        f.canvas->DrawPreview();
        return kav::layers::testing::Frame(*f.device).pixel(110, 70);
    };
    EXPECT_GT(qBlue(pass()), 100);
    auto& area = *f.programs[0]->fPlayAreaList[0];
    // Adds the element straight to the model; updateareapreview then lets the canvas react to it.
    ASSERT_NE(area.AddItem("clock", "datetime", area.ECuniqulid(), {}), nullptr);
    ASSERT_TRUE(f.canvas->updateareapreview(0, false));
    // With the fill gone and nothing drawn at this point, the cleared black shows through.
    EXPECT_EQ(pass(), 0xFF000000u);
}

}  // namespace
}  // namespace kav::render::canvas
