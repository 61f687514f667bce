// The page elements of picture, text and cell areas, each played from the page pack its file style
// names in the page-cache folder, drawn frame by frame as the renderer draws them.
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <string>
#include <vector>

#include "player/controllers/pictext/tests/pictext_harness.h"
#include "player/model/picture/picture_element.h"

namespace kav::controllers {
namespace {

using namespace kav::controllers::testing;
using namespace std::chrono_literals;

// Two pages of colours of their own for every pack a picture element could be played from, so that a
// frame tells which pack is on screen.
const std::map<std::string, std::vector<QRgb>> kPackColours = {
    {".ppic", {0xFFFF0000u, 0xFF00FF00u}},  {".tpic", {0xFF0000FFu, 0xFFFFFF00u}},
    {".wpic", {0xFFFF00FFu, 0xFF00FFFFu}},  {".vpic", {0xFFFFFFFFu, 0xFF000080u}},
    {".gpic", {0xFF008000u, 0xFF800000u}},  {".txfpic", {0xFF804000u, 0xFF408000u}},
    {".txcpic", {0xFF004080u, 0xFF800040u}}};

bool IsPackColour(QRgb c) {
    for (const auto& [extension, colours] : kPackColours)
        if (std::find(colours.begin(), colours.end(), c) != colours.end()) return true;
    return false;
}

// Every pack of element "elem0", each with its own colours.
void WriteEveryPack(Harness& h) {
    for (const auto& [extension, colours] : kPackColours)
        h.WritePack("elem0" + extension, colours);
}

// The picture element "elem0" of the harness's picture area.
kav::model::TMPicText& AddPicture(Harness& h, const std::string& areaType, int32_t style,
                                  const std::string& source = "/media/source.jpg") {
    auto* element = dynamic_cast<kav::model::TMPicText*>(
        Harness::PagedElement(h.area().AddItem("p0", areaType, "pid", "elem0")));
    EXPECT_NE(element, nullptr);
    element->FFileStyle = style;
    element->FRealFileName = source;
    return *element;
}

// Draws frames until `done` and keeps the pack colours shown, each once per run of frames.
template <typename Pred>
bool ShownUntil(Harness& h, std::vector<QRgb>& shown, Pred done) {
    return h.PumpUntil(done, [&] {
        const QRgb c = h.Frame();
        if (IsPackColour(c) && (shown.empty() || shown.back() != c)) shown.push_back(c);
    });
}

struct StyleCase {
    const char* name;
    const char* areaType;
    int32_t style;
    const char* extension;
    bool document;
};

class PictureStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(PictureStyles, PagesComeFromThePackOfTheFileStyle) {
    const StyleCase& c = GetParam();
    Harness h(PlaySetup{.elements = 0, .areaType = c.areaType});
    AddPicture(h, c.areaType, c.style);
    WriteEveryPack(h);
    h.OpenAndPlay();
    EXPECT_EQ(h.pictext().FHasdoc(), c.document);
    EXPECT_EQ(h.pictext().FHasPic(), !c.document);
    EXPECT_EQ(h.pictext().fcurplaystyle(), c.style);
    const std::vector<QRgb>& pages = kPackColours.at(c.extension);
    std::vector<QRgb> shown;
    ASSERT_TRUE(ShownUntil(h, shown, [&] { return !shown.empty(); }));
    // One element of the only program loops: a document shows its pages again and again; a picture
    // shows its first page only, however long it plays (its page thread sleeps on the area's clock
    // once the page is in, so the clock's time is the area's).
    const auto first = h.Elapsed();
    ASSERT_TRUE(ShownUntil(h, shown, [&] {
        return shown.size() >= 3 || (!c.document && (shown.size() >= 2 || h.Elapsed() - first > 20s));
    }));
    const std::vector<QRgb> expected =
        c.document ? std::vector<QRgb>{pages[0], pages[1], pages[0]} : std::vector<QRgb>{pages[0]};
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(Styles, PictureStyles,
                         ::testing::Values(StyleCase{"PictureFirstPageOnly", "picture", 1, ".ppic", false},
                                           StyleCase{"TextFile", "picandtext", 2, ".tpic", true},
                                           StyleCase{"RichText", "video", 3, ".wpic", true},
                                           StyleCase{"WordDocument", "picandtext", 11, ".wpic", true}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

struct ListCase {
    const char* areaType;
    int32_t style;
    const char* extension;
};

class ListAreas : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListAreas, EveryElementPlaysThePackOfTheAreaKind) {
    const ListCase& c = GetParam();
    Harness h(PlaySetup{.elements = 1, .areaType = c.areaType});
    WriteEveryPack(h);
    h.OpenAndPlay();
    EXPECT_TRUE(h.pictext().FHasPic());
    EXPECT_EQ(h.pictext().fcurplaystyle(), c.style);
    std::vector<QRgb> shown;
    ASSERT_TRUE(ShownUntil(h, shown, [&] { return shown.size() >= 3; }));
    const std::vector<QRgb>& pages = kPackColours.at(c.extension);
    EXPECT_EQ(shown, (std::vector<QRgb>{pages[0], pages[1], pages[0]}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ListAreas,
                         ::testing::Values(ListCase{"text", 9, ".txfpic"}, ListCase{"cell", 8, ".txcpic"}),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                             return std::string(info.param.areaType);
                         });

// A page of the area's size whose left half is opaque red and whose right half is see-through.
QImage HalfTransparentPage() {
    QImage image(kW, kH, QImage::Format_ARGB32);
    image.fill(0x00000000u);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW / 2; ++x)
            image.setPixel(x, y, 0xFFFF0000u);
    return image;
}

struct SourceCase {
    const char* name;
    const char* source;
    QRgb seeThrough;  // what the page's see-through half shows in the frame
};

class PictureSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(PictureSources, OnlyAPngSourceKeepsItsTransparency) {
    const SourceCase& c = GetParam();
    Harness h(PlaySetup{.elements = 0, .areaType = "picture"});
    AddPicture(h, "picture", kav::model::kPicPicture, c.source);
    kav::layers::testing::WritePack(h.cache_.path() / "elem0.ppic", {HalfTransparentPage()});
    h.OpenAndPlay();
    const int y = kTop + kH / 2;
    QRgb left = 0, right = 0, before = 1;
    // The page has come in once its opaque half is red and the frame no longer changes.
    ASSERT_TRUE(h.PumpUntil([&] { return left == 0xFFFF0000u && right == before; },
                            [&] {
                                before = right;
                                h.Frame();
                                const QImage frame = h.BackBufferImage();
                                left = frame.pixel(kLeft + 2, y);
                                right = frame.pixel(kLeft + kW - 3, y);
                            }));
    EXPECT_EQ(right, c.seeThrough) << c.source;
}

INSTANTIATE_TEST_SUITE_P(Sources, PictureSources,
                         ::testing::Values(SourceCase{"Png", "/media/photo.png", kBackdrop},
                                           SourceCase{"UpperCasePng", "/media/PHOTO.PNG", kBackdrop},
                                           SourceCase{"Jpeg", "/media/photo.jpg", 0xFF000000u},
                                           SourceCase{"PngOnlyInTheName", "/media/photo.png.bmp",
                                                      0xFF000000u}),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

struct UpdateCase {
    const char* name;
    int32_t style;
    bool autoUpdate;
    bool readAgain;
};

class AutomaticUpdate : public ::testing::TestWithParam<UpdateCase> {};

// The single element of the only program: a document that updates automatically is read again after
// each pass, so a changed file shows; any other element loops the pages it read.
TEST_P(AutomaticUpdate, ChangedFileShowsOnlyWhenTheDocumentUpdatesItself) {
    const UpdateCase& c = GetParam();
    Harness h(PlaySetup{.elements = 0, .areaType = "picandtext"});
    kav::model::TMPicText& element = AddPicture(h, "picandtext", c.style);
    element.FFile_AutoUpdate = c.autoUpdate;
    const std::string pack = std::string("elem0") + (c.style == kav::model::kPicTextFile ? ".tpic" : ".wpic");
    const std::vector<QRgb> before{kPages[0][0], kPages[0][1]};
    const std::vector<QRgb> after{kPages[1][0], kPages[1][1]};
    h.WritePack(pack, before);
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.seen_.size() >= 2; }));
    ASSERT_EQ(h.seen_, before);
    EXPECT_FALSE(element.FFile_Open) << "open only while it is read";
    h.WritePack(pack, after);
    // The next page is the changed file's first or the old file's first again.
    ASSERT_TRUE(h.RunUntil([&] { return h.seen_.size() >= 3; }));
    EXPECT_EQ(h.seen_[2], c.readAgain ? after[0] : before[0]);
    EXPECT_FALSE(element.FFile_Open);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticUpdate,
    ::testing::Values(UpdateCase{"TextFileReadAgain", kav::model::kPicTextFile, true, true},
                      UpdateCase{"RichTextReadAgain", kav::model::kPicRtf, true, true},
                      UpdateCase{"WordDocumentLoops", kav::model::kPicWord, true, false},
                      UpdateCase{"NoUpdateLoops", kav::model::kPicTextFile, false, false}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kav::controllers
