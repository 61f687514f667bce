/*
 * Builds small programs in memory and checks the records playanalizefilenew makes from their
 * areas, above all which areas are merged. A record whose sameindex is not -1 repeats an earlier
 * area and has no controller of its own; ControllerNumberOf follows that index to the controller
 * that plays it. The fixture's helpers add picture, text and copy areas that are alike by default,
 * so each test changes just the value it is about. The last tests cover the lookup by id and the
 * type numbers.
 */
#include "player/render/playback/play_elements.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/model/copy/copy_area_element.h"
#include "player/model/picture/picture_element.h"
#include "player/model/text/text_element.h"
#include "testing/temp_program_folder.h"

namespace kav::render::playback {
namespace {

using kav::model::TElementContainer;

// Hands a copy element an image of the requested size without reading a real screen; the pixels
// are left unset.
QImage NoDesktop(const QRect& rect) {
    return QImage(rect.size(), QImage::Format_RGB32);
}

class PlayElementsTest : public ::testing::Test {
  protected:
    PlayElementsTest() : program_("P", kav::model::kNormalProgram) {
        factory_.Register("picture", [] { return std::make_unique<kav::model::TMPicText>(); });
        factory_.Register("text", [] { return std::make_unique<kav::model::TMText>(); });
        factory_.Register("copy", [] { return std::make_unique<kav::model::TMCopyarea>(NoDesktop); });
    }

    // The n-th area gets the id "id" + n, which is how copy areas name their source in the tests.
    // All areas share the default size of 64 x 32, because areas of different sizes are not
    // merged.
    TElementContainer& AddArea(const std::string& type, int x, int y, int w = 64, int h = 32) {
        const int n = static_cast<int>(program_.fPlayAreaList.size());
        auto area = std::make_unique<TElementContainer>(type, n, n, "P", "P", "area" + std::to_string(n), x,
                                                        y, w, h, factory_);
        area->SetECuniqulid("id" + std::to_string(n));
        program_.fPlayAreaList.push_back(std::move(area));
        return *program_.fPlayAreaList.back();
    }

    // A picture area showing `file`.
    TElementContainer& AddPictureArea(int x, int y, const std::string& file = "a.png") {
        // The picture file is not created on disk; the tests tell pictures apart by the name
        // alone.
        auto& area = AddArea("picture", x, y);
        auto* e = dynamic_cast<kav::model::TMPicText*>(area.AddItem("pic", "picture", "", ""));
        e->FFileStyle = kav::model::kPicPicture;
        e->FRealFileName = file;
        return area;
    }

    // A text area whose element keeps its content in `file` (written with `content`).
    TElementContainer& AddTextArea(int x, const std::string& file, const std::string& content) {
        auto& area = AddArea("text", x, 0);
        const auto path = dir_.path() / file;
        // The file has to exist with its content before the program is analysed, because text
        // areas are compared by what their files hold.
        kav::testing::WriteFileText(path, content);
        auto* e = dynamic_cast<kav::model::TMText*>(area.AddItem("txt", "text", "", ""));
        e->SetRealFileName(path.string());
        return area;
    }

    // Style 1 copies the area whose id is in source, and style 0 copies the desktop. The stretch,
    // background and colour values are fixed so that a test can find them again in the record.
    kav::model::TMCopyarea& AddCopyArea(int x, int style, const std::string& source) {
        auto& area = AddArea("copy", x, 0);
        auto* e = dynamic_cast<kav::model::TMCopyarea*>(area.AddItem("copy", "copy", "", ""));
        e->FCopystyle = style;
        e->FCopyAreauniquid = source;
        e->FCopystretch = 2;
        e->FCopybk = true;
        e->FCopybkcolor = 0x123456;
        return *e;
    }

    // Reduces the records to their sameindex values: -1 for an area that stands alone, else the
    // index of the area it repeats.
    std::vector<int> SameIndexes() const {
        std::vector<int> result;
        for (const auto& r : playanalizefilenew(program_))
            result.push_back(r.sameindex);
        return result;
    }

    kav::testing::TempDir dir_;
    kav::model::ElementFactory factory_;
    kav::model::TPlayD3DBillList program_;
};

TEST_F(PlayElementsTest, RecordsCarryTheAreaValues) {
    AddPictureArea(10, 20);
    const auto records = playanalizefilenew(program_);
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records[0];
    EXPECT_EQ(r.index, 0);
    // The analysis assigns no controller, so playindex is still -1 here.
    EXPECT_EQ(r.playindex, -1);
    EXPECT_EQ(r.sameindex, -1);
    EXPECT_EQ(r.uniqulid, "id0");
    EXPECT_EQ(r.ElementType, "picture");
    EXPECT_EQ(r.pleft, 10);
    EXPECT_EQ(r.ptop, 20);
    EXPECT_EQ(r.pwidth, 64);
    EXPECT_EQ(r.pheight, 32);
    // The show style is filled in for copy areas; a picture area keeps -1.
    EXPECT_EQ(r.pshowstyle, -1);
    EXPECT_FALSE(r.piscopy);
}

// One change made to the second of two equal picture areas, and whether the two still merge
// afterwards.
struct DifferenceCase {
    const char* name;
    std::function<void(TElementContainer&)> change;
    bool merged;
};

class PictureDuplicateTest : public PlayElementsTest, public ::testing::WithParamInterface<DifferenceCase> {};

TEST_P(PictureDuplicateTest, SecondAreaMergesOnlyWhenItsContentIsTheSame) {
    AddPictureArea(0, 0);
    auto& second = AddPictureArea(100, 50);
    GetParam().change(second);
    // The first area has nothing before it to repeat, so its entry is -1 in each case; a merged
    // second area gives {-1, 0}.
    EXPECT_EQ(SameIndexes(), (std::vector<int>{-1, GetParam().merged ? 0 : -1})) << GetParam().name;
}

// Position and name do not count as content, so the first two cases merge. Width, rotation, border
// and picture name change what would be drawn, and one extra pixel of width is enough to keep the
// areas apart.
INSTANTIATE_TEST_SUITE_P(
    Changes, PictureDuplicateTest,
    ::testing::Values(DifferenceCase{"elsewhere", [](TElementContainer&) {}, true},
                      DifferenceCase{"renamed", [](TElementContainer& a) { a.SetPName("other name"); }, true},
                      DifferenceCase{"wider", [](TElementContainer& a) { a.SetWidth(65); }, false},
                      DifferenceCase{"rotated", [](TElementContainer& a) { a.SetRotate(1); }, false},
                      DifferenceCase{"bordered", [](TElementContainer& a) { a.SetBorderWidth(2); }, false},
                      DifferenceCase{
                          "otherpicture",
                          [](TElementContainer& a) {
                              // Casting to a reference throws on a wrong type, where a pointer
                              // cast would give null.
                              dynamic_cast<kav::model::TMPicText&>(*a.ElementList[0].element).FRealFileName =
                                  "b.png";
                          },
                          false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayElementsTest, ThreeIdenticalAreasPointToTheFirst) {
    AddPictureArea(0, 0);
    AddPictureArea(64, 0);
    AddPictureArea(128, 0);
    // The third area points to 0 and not to 1, so the indexes form no chain and one step reaches
    // the area with the controller.
    EXPECT_EQ(SameIndexes(), (std::vector<int>{-1, 0, 0}));
}

TEST_F(PlayElementsTest, TextAreasCompareTheContentOfTheirFiles) {
    AddTextArea(0, "one.html", "<p>hello</p>");
    AddTextArea(64, "two.html", "<p>hello</p>");     // same content, other file
    AddTextArea(128, "three.html", "<p>hellO</p>");  // one byte differs
    // The second area merges although its file has another name; the third differs in one letter's
    // case and stays apart.
    EXPECT_EQ(SameIndexes(), (std::vector<int>{-1, 0, -1}));
}

// Both files are written with the same content, then the second element is pointed at a path that
// does not exist. Content that cannot be read must not count as equal.
TEST_F(PlayElementsTest, TextAreasWithAnUnreadableFileAreNotMerged) {
    AddTextArea(0, "one.html", "same");
    auto& second = AddTextArea(64, "two.html", "same");
    dynamic_cast<kav::model::TMText&>(*second.ElementList[0].element)
        .SetRealFileName((dir_.path() / "missing.html").string());
    EXPECT_EQ(SameIndexes(), (std::vector<int>{-1, -1}));
}

TEST_F(PlayElementsTest, TextAreasOfOtherSizesAreNotMerged) {
    AddTextArea(0, "one.html", "same");
    AddTextArea(64, "two.html", "same").SetHeight(40);
    EXPECT_EQ(SameIndexes(), (std::vector<int>{-1, -1}));
}

// Two text areas without an element stay apart, but two picture areas without one do merge: area 3
// points to area 2.
TEST_F(PlayElementsTest, EmptyTextAreasAreNeverMerged) {
    AddArea("text", 0, 0);
    AddArea("text", 64, 0);
    AddArea("picture", 0, 0);
    AddArea("picture", 64, 0);
    EXPECT_EQ(SameIndexes(), (std::vector<int>{-1, -1, -1, 2}));
}

// The copy names id1, which is itself a duplicate of area 0. Its sameindex must therefore be 0,
// since area 1 has no controller, while copyuniqulid keeps the id as it was given.
TEST_F(PlayElementsTest, CopyOfADuplicatePointsToTheAreaThatOwnsTheController) {
    AddPictureArea(0, 0);
    AddPictureArea(64, 0);
    AddCopyArea(128, 1, "id1");
    const auto records = playanalizefilenew(program_);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].sameindex, 0);
    EXPECT_EQ(records[2].sameindex, 0);
    EXPECT_TRUE(records[2].piscopy);
    EXPECT_EQ(records[2].copyuniqulid, "id1");
    EXPECT_EQ(records[2].pshowstyle, 2);
    EXPECT_TRUE(records[2].pcopybk);
    EXPECT_EQ(records[2].pcopybkcolor, 0x123456);
}

// Style 0 ignores its source although id0 exists, and style 1 finds no area called "nowhere". Both
// records stay independent with an empty source id, yet still carry the stretch and colour
// settings.
TEST_F(PlayElementsTest, CopyAreasThatCopyNoAreaOfTheProgramKeepTheirOwnController) {
    AddPictureArea(0, 0);
    AddCopyArea(64, 0, "id0");       // copies the desktop
    AddCopyArea(128, 1, "nowhere");  // source missing
    const auto records = playanalizefilenew(program_);
    ASSERT_EQ(records.size(), 3u);
    for (int i : {1, 2}) {
        EXPECT_EQ(records[i].sameindex, -1) << i;
        EXPECT_FALSE(records[i].piscopy) << i;
        EXPECT_TRUE(records[i].copyuniqulid.empty()) << i;
        EXPECT_EQ(records[i].pshowstyle, 2) << i;
        EXPECT_EQ(records[i].pcopybkcolor, 0x123456) << i;
    }
}

TEST_F(PlayElementsTest, FindAreaIndexGivesTheFirstMatch) {
    AddPictureArea(0, 0);
    // Gives both areas the same id, so the search has to stop at the first.
    AddPictureArea(64, 0).SetECuniqulid("id0");
    EXPECT_EQ(findareaindex(program_, "id0"), 0);
    EXPECT_EQ(findareaindex(program_, "none"), -1);
}

// Record 3 has sameindex 2, and record 2 has playindex 1, so record 3 resolves to controller 1.
// Index 4 is past the end and gives -1. Once record 2 loses its controller, record 3 yields -1
// too.
TEST(ControllerNumberTest, RecordsThatRepeatAnAreaUseItsController) {
    std::vector<tagplayelements> records(4);
    records[0].playindex = 0;
    records[1].sameindex = 0;
    records[2].playindex = 1;
    records[3].sameindex = 2;
    EXPECT_EQ(ControllerNumberOf(records, 0), 0);
    EXPECT_EQ(ControllerNumberOf(records, 1), 0);
    EXPECT_EQ(ControllerNumberOf(records, 2), 1);
    EXPECT_EQ(ControllerNumberOf(records, 3), 1);
    EXPECT_EQ(ControllerNumberOf(records, 4), -1);
    records[2].playindex = -1;  // a type no controller plays
    EXPECT_EQ(ControllerNumberOf(records, 3), -1);
}

// The comparison is exact: a capital letter or a trailing space already gives 255, the number for
// an unknown type.
TEST(TypeIndexTest, NumbersOfTheTypeStrings) {
    const std::vector<std::pair<std::string, int>> table{
        {"picandtext", 1}, {"text", 2},      {"singletext", 3}, {"arttext", 4},   {"datetime", 5},
        {"timer", 6},      {"videocard", 7}, {"cell", 8},       {"database", 9},  {"vcd", 10},
        {"sensor", 11},    {"weather", 12},  {"video", 13},     {"picture", 14},  {"singletextvti", 15},
        {"flashtext", 16}, {"copy", 17},     {"", 255},         {"Picture", 255}, {"copy ", 255}};
    for (const auto& [type, number] : table)
        EXPECT_EQ(gettypeindex(type), number) << type;
}

}  // namespace
}  // namespace kav::render::playback
