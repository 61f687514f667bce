/*
 * Checks when PreparePagePacks writes the pack files of picture and single-line elements and when
 * it leaves them alone. The fixture sets up two screens with one program each and real source
 * files in a temporary folder. Prepare runs the real pack writers inside wrappers that count by
 * file name. A typical test prepares once, changes the area or element, clears the counts and
 * prepares again, then compares the returned number, the counts and the head read back from the
 * pack.
 */
#include "player/mainwindow/play/prepare_page_packs.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <map>
#include <memory>
#include <string>

#include "platform/win/guid.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/mainwindow/play/tests/play_fakes.h"
#include "player/model/core/side_files.h"
#include "player/model/picture/picture_element.h"
#include "player/model/singleline/single_line_element.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

namespace fs = std::filesystem;
using kav::model::TElementContainer;

class PreparePagePacksTest : public ::testing::Test {
  protected:
    PreparePagePacksTest() {
        // The type names must match those passed to AddItem below, whose results are cast to these
        // two classes and used without a null check.
        factory_.Register("picture", [] { return std::make_unique<kav::model::TMPicText>(); });
        factory_.Register("singletext", [] { return std::make_unique<kav::model::TMSingleLine>(); });
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(QColor(20, 120, 200));
        picture.save(QString::fromStdString((home_ / "blue.png").string()));
        kav::testing::WriteFileText(home_ / "line.html", "<p>running line</p>");
        for (int32_t i = 0; i < 2; ++i) {
            auto& screen = screens_.Add(std::make_unique<testing::FakeScreen>(i, events_, flags_));
            // The programs start without areas, so each test decides with AddArea what there is to
            // prepare.
            screen.AddProgram("P", kav::model::kNormalProgram, false, factory_);
        }
    }

    // Uses the current number of areas as the new area's index, so the first gets 0. The 64 by 32
    // size is where the pack sizes expected in the tests come from.
    TElementContainer& AddArea(int32_t screen, const std::string& type) {
        auto& areas = screens_.at(screen).fPlayBillList().front()->fPlayAreaList;
        const int n = static_cast<int>(areas.size());
        areas.push_back(
            std::make_unique<TElementContainer>(type, n, n, "P", "P", "area", 0, 0, 64, 32, factory_));
        return *areas.back();
    }

    kav::model::TMPicText& AddPicture(TElementContainer& area) {
        // A new GUID for each element keeps pack names apart, since the packs are found by
        // Uniqulid().
        auto* e =
            dynamic_cast<kav::model::TMPicText*>(area.AddItem("p", "picture", "", kav::win::NewGuidText()));
        e->FFileStyle = kav::model::kPicPicture;
        e->FRealFileName = (home_ / "blue.png").string();
        return *e;
    }

    kav::model::TMSingleLine& AddLine(TElementContainer& area) {
        auto* e = dynamic_cast<kav::model::TMSingleLine*>(
            area.AddItem("s", "singletext", "", kav::win::NewGuidText()));
        e->SetRealFileName((home_ / "line.html").string());
        return *e;
    }

    // The program's writers, counting each target they write.
    kav::render::PackWriters Counting() {
        // The lambdas copy this local, because they run after Counting has returned. Plain text
        // and document writers are passed on uncounted, so writes_ covers the picture and rich
        // text writers.
        kav::render::PackWriters real = kav::render::DefaultPackWriters();
        return kav::render::PackWriters{
            .picture =
                [this, real](const fs::path& f, const kav::foundation::Out_picfileInfo& i) {
                    ++writes_[i.outfile.filename().string()];
                    return real.picture(f, i);
                },
            .textFile = real.textFile,
            .document = real.document,
            .richText =
                [this, real](const fs::path& f, kav::foundation::Out_innertxtfileInfo& i) {
                    ++writes_[i.outfile.filename().string()];
                    return real.richText(f, i);
                },
        };
    }

    int Prepare() { return PreparePagePacks(screens_, Counting()); }

    // Uses EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value. If reading fails, the test is marked failed and goes on with the head as it stands.
    static kav::foundation::TinerFile_head Head(const kav::model::TElement& e, const char* extension) {
        kav::foundation::TinerFile_head head;
        EXPECT_TRUE(
            kav::foundation::ReadPagePackInfo(kav::model::CacheSideFile(e.Uniqulid(), extension), head))
            << extension;
        return head;
    }

    // Declared first and so destroyed last, which keeps the folder in place while the other
    // members go away.
    kav::testing::TempProgramFolder home_;
    testing::Events events_;
    kav::controllers::PlayStopFlags flags_;
    testing::FakeScreenList screens_;
    kav::model::ElementFactory factory_;
    std::map<std::string, int> writes_;
};

TEST_F(PreparePagePacksTest, BuildsMissingPacksOfEveryScreenAndLeavesFittingOnesAlone) {
    const auto& first = AddPicture(AddArea(0, "picture"));
    const auto& second = AddPicture(AddArea(1, "picture"));

    EXPECT_EQ(Prepare(), 2);
    EXPECT_EQ(Head(first, ".ppic").Width, 64);
    EXPECT_EQ(Head(second, ".ppic").Height, 32);

    // Clearing the counts makes the checks below speak for the second run alone.
    writes_.clear();
    EXPECT_EQ(Prepare(), 0);
    EXPECT_TRUE(writes_.empty());
}

TEST_F(PreparePagePacksTest, AChangedBorderRebuildsThePack) {
    auto& area = AddArea(0, "picture");
    const auto& picture = AddPicture(area);
    ASSERT_EQ(Prepare(), 1);

    // A border of 2 takes 2 from each side, so the pack shrinks to 64 - 2 * 2 = 60 by 32 - 2 * 2 =
    // 28.
    area.SetBorderWidth(2);
    writes_.clear();
    EXPECT_EQ(Prepare(), 1);
    EXPECT_EQ(writes_[picture.Uniqulid() + ".ppic"], 1);
    const auto head = Head(picture, ".ppic");
    EXPECT_EQ(head.bwidth, 2);
    EXPECT_EQ(head.Width, 60);
    EXPECT_EQ(head.Height, 28);
}

TEST_F(PreparePagePacksTest, AChangedRunDirectionRebuildsASingleLinePack) {
    auto& line = AddLine(AddArea(0, "singletext"));
    ASSERT_EQ(Prepare(), 1);
    EXPECT_EQ(Head(line, ".txspic").effect, 0);

    line.SetDirection(1);
    writes_.clear();
    EXPECT_EQ(Prepare(), 1);
    EXPECT_EQ(writes_[line.Uniqulid() + ".txspic"], 1);
    EXPECT_EQ(Head(line, ".txspic").effect, 1);

    // A third run with nothing changed shows that the rebuilt pack fits the new direction and is
    // not built again.
    writes_.clear();
    EXPECT_EQ(Prepare(), 0);
}

// Directions the pack head cannot tell apart from 0 (other horizontal styles, vertical lines) do not
// make a fitting pack stale, so play-all does not lay the line out again every time.
TEST_F(PreparePagePacksTest, DirectionsThePackDoesNotRecordKeepAFittingPack) {
    const struct {
        bool vertical;
        int32_t direction;
    } cases[] = {{false, 5}, {true, 1}, {true, 26}};
    // Lines from earlier rounds stay on the screen, so the final check for 0 in the third round
    // covers three lines.
    for (const auto& c : cases) {
        auto& line = AddLine(AddArea(0, "singletext"));
        line.SetVertical(c.vertical);
        line.SetDirection(c.direction);
        writes_.clear();
        // The new line has no pack yet, so at least one must be built; otherwise the check for 0
        // below would prove nothing.
        ASSERT_GE(Prepare(), 1) << c.direction;
        writes_.clear();
        EXPECT_EQ(Prepare(), 0) << c.vertical << " " << c.direction;
    }
}

TEST_F(PreparePagePacksTest, AreasWithoutElementsAreSkipped) {
    AddArea(0, "picture");
    AddArea(1, "singletext");
    EXPECT_EQ(Prepare(), 0);
    EXPECT_TRUE(writes_.empty());
}

}  // namespace
}  // namespace kav::mainwindow
