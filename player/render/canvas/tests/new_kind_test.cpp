// A kind that only this test registers is numbered, compared, pre-rendered and previewed through its
// registration and its element's own answers, with nothing in the play or edit code naming it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "player/layers/core/tests/layer_scene.h"
#include "player/model/core/element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/json_text.h"
#include "player/model/core/page_pack_sink.h"
#include "player/render/canvas/edit_canvas.h"
#include "player/render/canvas/element_previews.h"
#include "player/render/playback/play_elements.h"
#include "player/render/prerender/content_prerender.h"
#include "testing/temp_program_folder.h"

namespace kav::render::canvas {
namespace {

namespace fs = std::filesystem;
using kav::model::ElementKindTraits;

constexpr const char* kGauge = "gauge";
// Must stay clear of the numbers the program's own kinds use, which the table at the end lists as
// 1 to 17 and 255.
constexpr int32_t kGaugeNumber = 40;
constexpr QRgb kGaugeGreen = 0xFF00FF00u;

// The test's kind: its content in a file of its own, a rich-text pack, a green preview and a
// background of its own.
class TGauge : public kav::model::TElement {
  public:
    // The text holds the file's path, so gauges on a.txt and b.txt give different texts even when
    // the files hold the same content. The contentInFiles trait is what lets such areas still
    // count as equal.
    void SaveElement_compare(std::string& jsonstr) override {
        kav::model::Json json = kav::model::Json::object();
        json["Element_Name"] = ElementName;
        json["Element_RealName"] = file;
        jsonstr = json.dump();
    }
    // The element only describes the pack it wants; the sink passes the request on. The position
    // and runstyle given here are the values the pre-render test finds again in the writer's info.
    void RequestPagePacks(kav::model::PagePackSink& sink) const override {
        sink.RichText(*this, file, {.extension = ".gaugepic", .style = 0, .position = 1, .runstyle = 3});
    }
    bool DrawsPreview() const override { return true; }
    // Drawn at the element's own size and returned as encoded PNG bytes, so the caller has to
    // decode them before it can paint.
    QByteArray PreviewPng() override {
        QImage picture(Width(), Height(), QImage::Format_ARGB32);
        picture.fill(kGaugeGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return png;
    }
    // Points at a member, so the pointer is valid only while this element lives.
    const kav::model::ElementBackground* PreviewBackground() const override { return &background; }

    std::string file;
    kav::model::ElementBackground background;
};

class NewKindTest : public ::testing::Test {
  protected:
    NewKindTest() {
        // Registration has to come before any area is filled, because AddItem finds the class by
        // the kind's name. The constructor runs for every test of the fixture, so within one
        // process the same kind can be registered repeatedly.
        kav::model::ProgramElementFactory().Register(
            kGauge,
            ElementKindTraits{.number = kGaugeNumber,
                              .contentInFiles = true,
                              .picture = kav::model::AreaPicture::Element,
                              .ownBackground = true,
                              .takesEditorPage = true,
                              .drawnPicture = kav::model::DrawnPicture::OverBackground,
                              .newAreaHeight = 24,
                              .firstElementName = "gauge 1"},
            [] { return std::make_unique<TGauge>(); });
        program_ = std::make_unique<kav::model::TPlayD3DBillList>("P", kav::model::kNormalProgram);
    }

    // Appends an 80x40 area holding one gauge and writes the gauge's content file. Needs program_
    // to be set, so it cannot be called once a test has moved the program away. The returned
    // reference stays good while the area's program exists.
    TGauge& AddGaugeArea(const std::string& file, const std::string& content) {
        // Taken before the push, so the first area gets index 0, id "area0" and x 0, and the
        // second gets index 1, "area1" and x 10.
        const int n = static_cast<int>(program_->fPlayAreaList.size());
        program_->fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            kGauge, n, n, "P", "P", "area", 10 * n, 0, 80, 40));
        auto& area = *program_->fPlayAreaList.back();
        area.SetECuniqulid("area" + std::to_string(n));
        auto* gauge = dynamic_cast<TGauge*>(area.AddItem("g", kGauge, area.ECuniqulid(), ""));
        EXPECT_NE(gauge, nullptr);
        gauge->file = (home_ / file).string();
        kav::testing::WriteFileText(home_ / file, content);
        return *gauge;
    }

    kav::testing::TempProgramFolder home_;
    std::unique_ptr<kav::model::TPlayD3DBillList> program_;
};

// Each answer comes from one registered trait: the height 24 from newAreaHeight, the preview
// source from picture, and the last two from ownBackground and takesEditorPage.
TEST_F(NewKindTest, NumberedByItsRegistration) {
    EXPECT_EQ(kav::render::playback::gettypeindex(kGauge), kGaugeNumber);
    EXPECT_EQ(getareatypename(kGaugeNumber), kGauge);
    EXPECT_EQ(getnewarearect(kGaugeNumber, {320, 160}, {}), QRect(0, 0, 160, 24));
    EXPECT_EQ(PreviewSourceOf(kGaugeNumber), PreviewSource::Element);
    EXPECT_TRUE(TakesElementBackground(kGaugeNumber));
    EXPECT_TRUE(TakesEditorPage(kGaugeNumber));
}

TEST_F(NewKindTest, AreasWithEqualFilesPlayOnce) {
    AddGaugeArea("a.txt", "42");
    AddGaugeArea("b.txt", "42");
    AddGaugeArea("c.txt", "17");
    std::vector<int32_t> same;
    for (const auto& r : kav::render::playback::playanalizefilenew(*program_))
        same.push_back(r.sameindex);
    // -1 marks an area with no earlier equal. The second area refers back to index 0 because both
    // files hold 42, although their paths and x positions differ; 17 matches nothing.
    EXPECT_EQ(same, (std::vector<int32_t>{-1, 0, -1}));
}

TEST_F(NewKindTest, PreRenderedAsTheElementAsks) {
    const TGauge& gauge = AddGaugeArea("a.txt", "42");
    std::vector<kav::foundation::Out_innertxtfileInfo> asked;
    std::vector<fs::path> sources;
    PackWriters writers = DefaultPackWriters();
    // Replaces just the rich-text writer and records what it is asked for. Returning true reports
    // success without a pack being written.
    writers.richText = [&](const fs::path& source, kav::foundation::Out_innertxtfileInfo& info) {
        asked.push_back(info);
        sources.push_back(source);
        return true;
    };
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> programs;
    // Moves ownership only; the gauge itself stays at its address, so the reference taken above is
    // still usable in the checks below.
    programs.push_back(std::move(program_));
    EXPECT_EQ(Convert_playfile(programs, writers), 1);
    ASSERT_EQ(asked.size(), 1u);
    // The output name joins the element's unique id and the extension it requested, while the size
    // 80x40 comes from the area.
    EXPECT_EQ(asked[0].outfile.filename(), gauge.Uniqulid() + ".gaugepic");
    EXPECT_EQ(sources[0], fs::path(gauge.file));
    EXPECT_EQ(asked[0].w, 80);
    EXPECT_EQ(asked[0].h, 40);
    EXPECT_EQ(asked[0].position, 1);
    EXPECT_EQ(asked[0].runstyle, 3);
}

TEST_F(NewKindTest, NewAreaStartsWithItsElementAndShowsItsPreview) {
    // The canvas edits this list in place, which is why the new area can be read back from
    // programs[0]. The fixture's own program plays no part here; only its registration does.
    ProgramList programs;
    programs.push_back(std::make_unique<kav::model::TPlayD3DBillList>("P1", 0));
    auto device = kav::layers::testing::PlayerDevice(320, 160);
    EditCanvas canvas(programs, device, CanvasSettings{{320, 160}, false, true, "LED"});
    canvas.initscreenbackground();
    canvas.SelectProgram(0);
    NewArea gauge;
    gauge.showAreaType = kGaugeNumber;
    gauge.rect = QRect(20, 20, 100, 60);
    ASSERT_TRUE(canvas.addpreviewarea(gauge));
    const auto& area = *programs[0]->fPlayAreaList.back();
    EXPECT_EQ(area.ElementType(), kGauge);
    ASSERT_EQ(area.ElementList.size(), 1u);
    // The test never adds an element: the canvas created it with the area and named it from
    // firstElementName.
    EXPECT_EQ(area.ElementList[0].element->ElementName, "gauge 1");
    // Clearing to black first means that green can only come from DrawPreview. The pixel read is
    // the area's centre: 20 + 100/2 = 70 and 20 + 60/2 = 50.
    device->Clear({}, 0xFF000000u);
    canvas.DrawPreview();
    EXPECT_EQ(kav::layers::testing::Frame(*device).pixel(70, 50), kGaugeGreen);
}

// The program's kinds keep the facts the edit and play code had by number before they moved into the
// kinds' registrations.
TEST(ProgramKinds, CanvasAndPlayFactsByNumber) {
    using kav::model::DrawnPicture;
    struct Row {
        int32_t n;
        bool editorPage;
        DrawnPicture drawn;
        bool firstElement;
        bool contentInFiles;
    };
    // The columns do not follow from one another, so a new kind needs each one decided. Kinds 9
    // and 16 keep content in files yet take no editor page, and 12 and 17 start with an element
    // although their drawn picture is ignored.
    const Row rows[] = {
        {1, false, DrawnPicture::Ignored, false, false},
        {2, true, DrawnPicture::OverBackground, false, true},
        {3, true, DrawnPicture::OverBackground, false, true},
        {4, false, DrawnPicture::ElementPreview, true, false},
        {5, false, DrawnPicture::ElementPreview, true, false},
        {6, false, DrawnPicture::ElementPreview, true, false},
        {7, false, DrawnPicture::AreaName, false, false},
        {8, true, DrawnPicture::OverBackground, false, true},
        {9, false, DrawnPicture::OverBackground, false, true},
        {10, false, DrawnPicture::Ignored, false, false},
        {11, false, DrawnPicture::ElementPreview, true, false},
        {12, false, DrawnPicture::Ignored, true, false},
        {13, false, DrawnPicture::Ignored, false, false},
        {14, false, DrawnPicture::Ignored, false, false},
        {15, true, DrawnPicture::OverBackground, false, true},
        {16, false, DrawnPicture::OverBackground, false, true},
        {17, false, DrawnPicture::Ignored, true, false},
        {255, false, DrawnPicture::Ignored, false, false},
    };
    const kav::model::ElementFactory& kinds = kav::model::ProgramElementFactory();
    for (const Row& r : rows) {
        // Traits are looked up by type name, so the number is turned into a name first; a wrong
        // mapping would fail here as well. The streamed number tells which row failed.
        const std::string type = getareatypename(r.n);
        EXPECT_EQ(TakesEditorPage(r.n), r.editorPage) << r.n;
        EXPECT_EQ(DrawnPictureOf(r.n), r.drawn) << r.n;
        EXPECT_EQ(!kinds.Traits(type).firstElementName.empty(), r.firstElement) << r.n;
        EXPECT_EQ(kinds.Traits(type).contentInFiles, r.contentInFiles) << r.n;
    }
}

}  // namespace
}  // namespace kav::render::canvas
