/*
 * Converts small programs against real files in a temporary folder and checks what lands on disk.
 * A test adds areas and elements to the fixture's program, converts it, then compares the number
 * of packs written, the writes per target file and the heads read back. The program outlives each
 * pass, so the tests can change a border, a rotation or an effect between two conversions and see
 * which packs are written again. Tests that need other writers call the conversion themselves, and
 * the last one checks the head comparison alone, without files.
 */
#include "player/render/prerender/content_prerender.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/guid.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/model/core/side_files.h"
#include "player/model/picture/picture_element.h"
#include "player/model/text/text_element.h"
#include "player/render/prerender/background_packs.h"
#include "testing/temp_program_folder.h"

namespace kav::render {
namespace {

namespace fs = std::filesystem;
using kav::foundation::TinerFile_head;
using kav::model::TElementContainer;
using kav::model::TMPicText;

// The source folder and the factory are declared before the program, so they are destroyed after
// it and its areas.
class PrerenderTest : public ::testing::Test {
  protected:
    // The factory keys name element types, not area types: areas are called "picandtext" or
    // "video" too, but are filled with "picture" elements.
    PrerenderTest() {
        factory_.Register("picture", [] { return std::make_unique<TMPicText>(); });
        factory_.Register("text", [] { return std::make_unique<kav::model::TMText>(); });
        // The picture is 40 x 20, unlike the 64 x 32 default area, so a pack head of width 64 can
        // only come from the area.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        picture.save(QString::fromStdString((home_ / "red.png").string()));
        kav::testing::WriteFileText(home_ / "notes.txt", "first line\nsecond line\n");
        kav::testing::WriteFileText(home_ / "doc.html", "<p>rich text</p>");
        program_ = std::make_unique<kav::model::TPlayD3DBillList>("P", kav::model::kNormalProgram);
    }

    // The area's number is the count of areas before it, so the first gets 0. The returned
    // reference stays valid when more areas are added, because the list holds pointers.
    TElementContainer& AddArea(const std::string& type, int w = 64, int h = 32) {
        const int n = static_cast<int>(program_->fPlayAreaList.size());
        program_->fPlayAreaList.push_back(
            std::make_unique<TElementContainer>(type, n, n, "P", "P", "area", 0, 0, w, h, factory_));
        return *program_->fPlayAreaList.back();
    }

    // Pictures, text files, GIFs and videos are all TMPicText elements, told apart by fileStyle
    // alone. Each element gets a fresh GUID, and its pack is looked up by its unique id.
    TMPicText& AddMedia(TElementContainer& area, int fileStyle, const std::string& file) {
        auto* e = dynamic_cast<TMPicText*>(area.AddItem("m", "picture", "", kav::win::NewGuidText()));
        e->FFileStyle = fileStyle;
        e->FRealFileName = file.empty() ? std::string() : (home_ / file).string();
        return *e;
    }

    // The element names doc.html and does not carry the text, so a test that wants other content
    // rewrites that file before it converts.
    kav::model::TMText& AddText(TElementContainer& area) {
        auto* e = dynamic_cast<kav::model::TMText*>(area.AddItem("t", "text", "", kav::win::NewGuidText()));
        e->SetRealFileName((home_ / "doc.html").string());
        return *e;
    }

    // The program's writers, counting each target they write.
    PackWriters Counting() {
        // The lambdas hold their own copy of the real writers and can be used after this function
        // returns. They count before they write, so a write that fails is counted as well.
        PackWriters real = DefaultPackWriters();
        return PackWriters{
            .picture =
                [this, real](const fs::path& f, const kav::foundation::Out_picfileInfo& i) {
                    ++writes_[i.outfile.filename().string()];
                    return real.picture(f, i);
                },
            .textFile =
                [this, real](const fs::path& f, kav::foundation::Out_txtfileInfo& i) {
                    ++writes_[i.outfile.filename().string()];
                    return real.textFile(f, i);
                },
            .document =
                [this, real](const fs::path& f, kav::foundation::Out_docfileInfo& i) {
                    ++writes_[i.outfile.filename().string()];
                    return real.document(f, i);
                },
            .richText =
                [this, real](const fs::path& f, kav::foundation::Out_innertxtfileInfo& i) {
                    ++writes_[i.outfile.filename().string()];
                    return real.richText(f, i);
                },
        };
    }

    // The conversion takes a span of owning pointers, so the program is moved into a list for the
    // call and moved back afterwards. The object itself does not move, and references to its areas
    // and elements remain good.
    int Convert() {
        std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> programs;
        programs.push_back(std::move(program_));
        const int written = Convert_playfile(programs, Counting());
        program_ = std::move(programs.front());
        return written;
    }

    // Reads the head from the element's side file on disk. A failed read fails the test but does
    // not stop it; the head is returned all the same.
    static TinerFile_head Head(const kav::model::TElement& e, const char* extension) {
        TinerFile_head head;
        EXPECT_TRUE(
            kav::foundation::ReadPagePackInfo(kav::model::CacheSideFile(e.Uniqulid(), extension), head))
            << extension;
        return head;
    }

    kav::testing::TempProgramFolder home_;
    kav::model::ElementFactory factory_;
    std::unique_ptr<kav::model::TPlayD3DBillList> program_;
    // Keyed by file name with extension and summed over all conversions of a test, so a pack
    // written by two passes shows 2.
    std::map<std::string, int> writes_;
};

// Six elements lead to three packs: the GIF, the video and the missing picture get none. Comparing
// the whole map also shows that no other target was written, and the second pass finds the heads
// current.
TEST_F(PrerenderTest, ConvertingTwiceWritesEachPackOnce) {
    auto& pictures = AddArea("picture");
    const auto& picture = AddMedia(pictures, kav::model::kPicPicture, "red.png");
    auto& media = AddArea("picandtext");
    const auto& textFile = AddMedia(media, kav::model::kPicTextFile, "notes.txt");
    AddMedia(media, kav::model::kPicGif, "red.png");       // GIFs play from their file
    AddMedia(media, kav::model::kPicPicture, "gone.png");  // missing source: skipped
    const auto& text = AddText(AddArea("text"));
    AddMedia(AddArea("video"), kav::model::kPicVideo, "red.png");

    EXPECT_EQ(Convert(), 3);
    EXPECT_EQ(Convert(), 0);
    EXPECT_EQ(writes_, (std::map<std::string, int>{{picture.Uniqulid() + ".ppic", 1},
                                                   {textFile.Uniqulid() + ".tpic", 1},
                                                   {text.Uniqulid() + ".txfpic", 1}}));
}

// The same missing file is skipped in a "picandtext" area in the test above; in a "picture" area
// it still yields a pack of the area's size.
TEST_F(PrerenderTest, PictureAreaElementWithoutSourceIsStillConverted) {
    const auto& e = AddMedia(AddArea("picture"), kav::model::kPicPicture, "gone.png");
    EXPECT_EQ(Convert(), 1);
    EXPECT_EQ(Head(e, ".ppic").Width, 64);
}

// The head holds the size inside the border, which is taken off on both sides: 64 - 2 * 2 = 60 and
// 32 - 2 * 2 = 28.
TEST_F(PrerenderTest, BorderChangeRewritesTheAreaPacksSmaller) {
    auto& pictures = AddArea("picture");
    const auto& picture = AddMedia(pictures, kav::model::kPicPicture, "red.png");
    auto& texts = AddArea("text");
    const auto& text = AddText(texts);
    auto& media = AddArea("picandtext");
    const auto& textFile = AddMedia(media, kav::model::kPicTextFile, "notes.txt");
    ASSERT_EQ(Convert(), 3);

    struct Pack {
        const kav::model::TElement* element;
        const char* extension;
    };
    const std::vector<Pack> packs{{&picture, ".ppic"}, {&text, ".txfpic"}, {&textFile, ".tpic"}};
    for (const auto& p : packs) {
        const TinerFile_head head = Head(*p.element, p.extension);
        EXPECT_EQ(head.Width, 64) << p.extension;
        EXPECT_EQ(head.Height, 32) << p.extension;
    }
    // Only the areas change here; the elements and their sources stay as they were, so the
    // rewrites come from the border alone.
    for (auto* area : {&pictures, &texts, &media})
        area->SetBorderWidth(2);
    EXPECT_EQ(Convert(), 3);
    for (const auto& p : packs) {
        const TinerFile_head head = Head(*p.element, p.extension);
        EXPECT_EQ(head.Width, 60) << p.extension;
        EXPECT_EQ(head.Height, 28) << p.extension;
        EXPECT_EQ(head.bwidth, 2) << p.extension;
    }
    EXPECT_EQ(Convert(), 0);
}

// A changed effect makes the picture pack outdated because the head records it. The font size is
// not in the head, so the text file's pack still counts as current and its write count stays at 1.
TEST_F(PrerenderTest, OnlyThePictureEffectTravelsInTheHead) {
    auto& media = AddArea("picandtext");
    auto& picture = AddMedia(media, kav::model::kPicPicture, "red.png");
    auto& textFile = AddMedia(media, kav::model::kPicTextFile, "notes.txt");
    ASSERT_EQ(Convert(), 2);
    picture.FEffection = 1;
    textFile.FTxt_Fontsize = 30;
    EXPECT_EQ(Convert(), 1);
    EXPECT_EQ(writes_[picture.Uniqulid() + ".ppic"], 2);
    EXPECT_EQ(writes_[textFile.Uniqulid() + ".tpic"], 1);
    EXPECT_EQ(Head(picture, ".ppic").effect, 1);
}

// The rotation has to be stored in the head as the area gives it; otherwise the second pass would
// write the pack again. Turning the area back to 0 makes the same pack outdated.
TEST_F(PrerenderTest, RotatedAreaPackIsCurrentOnTheNextPass) {
    auto& pictures = AddArea("picture", 64, 32);
    pictures.SetRotate(2);
    const auto& picture = AddMedia(pictures, kav::model::kPicPicture, "red.png");
    ASSERT_EQ(Convert(), 1);
    EXPECT_EQ(Head(picture, ".ppic").rotate, 2);
    EXPECT_EQ(Convert(), 0);
    pictures.SetRotate(0);
    EXPECT_EQ(Convert(), 1);
}

// The exception must end inside the conversion and leave the count at 0. Nothing remembers the
// failure: the next pass simply finds no pack and writes it.
TEST_F(PrerenderTest, FailedWriteIsTriedAgainByTheNextConversion) {
    const auto& e = AddMedia(AddArea("picture"), kav::model::kPicPicture, "red.png");
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> programs;
    programs.push_back(std::move(program_));
    PackWriters failing = DefaultPackWriters();
    // This writer throws before it touches the disk, so the check for a missing file shows that
    // the conversion itself leaves nothing at the target.
    failing.picture = [](const fs::path&, const kav::foundation::Out_picfileInfo&) -> bool {
        throw std::runtime_error("disk full");
    };
    EXPECT_EQ(Convert_playfile(programs, failing), 0);
    EXPECT_FALSE(fs::exists(kav::model::CacheSideFile(e.Uniqulid(), ".ppic")));
    EXPECT_EQ(Convert_playfile(programs), 1);
    EXPECT_EQ(Convert_playfile(programs), 0);
}

// A play start writes a long paged text in the background: the conversion returns once the first
// pages are in place, the pack grows to the whole document while play goes on, and is then current.
TEST_F(PrerenderTest, PlayStartWritesALongTextInTheBackground) {
    // Each 20-pixel line needs a page of its own in an area 24 pixels high, so 120 lines give far
    // more pages than the first ones written at once.
    std::string html;
    for (int line = 1; line <= 120; ++line)
        html += "<p style=\"font-size:20px;margin:0\">line " + std::to_string(line) + "</p>";
    kav::testing::WriteFileText(home_ / "doc.html", html);
    const auto& text = AddText(AddArea("text", 64, 24));
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> programs;
    programs.push_back(std::move(program_));
    // The writers are kept in a variable to the end of the test, since packs still being written
    // are given up when the last copy goes.
    const PackWriters writers = PlayStartPackWriters();
    EXPECT_EQ(Convert_playfile(programs, writers), 1);
    TinerFile_head head = Head(text, ".txfpic");
    EXPECT_GE(head.Count, BackgroundPacks::kFirstPages);
    // Written on meanwhile; a second play start leaves the pack under way alone.
    EXPECT_EQ(Convert_playfile(programs, writers), 1);
    // The deadline turns a pack that never finishes into a failed check instead of an endless
    // loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (head.effect == kav::foundation::kPackGrowing && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        head = Head(text, ".txfpic");
    }
    EXPECT_NE(head.effect, kav::foundation::kPackGrowing);
    EXPECT_GE(head.Count, 100);  // a 20-pixel line to a 24-pixel page
    EXPECT_EQ(Convert_playfile(programs, writers), 0);
}

// The first pages of a pack whose writer went before it ended are not taken for the pack.
TEST_F(PrerenderTest, FirstPagesLeftByAGivenUpWriterAreWrittenAgain) {
    // A real pack is made first, so that the forged head fits the area in size, border and
    // rotation and only the growing mark speaks against it.
    const auto& text = AddText(AddArea("text"));
    ASSERT_EQ(Convert(), 1);
    const fs::path target = kav::model::CacheSideFile(text.Uniqulid(), ".txfpic");
    TinerFile_head head = Head(text, ".txfpic");
    const std::vector<std::vector<std::byte>> pages{std::vector<std::byte>(16, std::byte{1})};
    head.Count = 1;
    head.effect = kav::foundation::kPackGrowing;
    kav::foundation::WritePagePackFile(target, head, pages);
    EXPECT_EQ(Convert(), 1);
    // Effect 0 shows that the mark is gone and the pack was written whole.
    EXPECT_EQ(Head(text, ".txfpic").effect, 0);
    EXPECT_EQ(Convert(), 0);
}

// The head's 60 x 28 with border 2 belongs to an area of 64 x 32. An area of width 65 would need
// 61, and one of height 33 would need 29. Without a given effect, the head's 3 is not looked at.
TEST(PackIsCurrentTest, HeadAgainstTheArea) {
    const TinerFile_head head{.Count = 1, .Width = 60, .Height = 28, .bwidth = 2, .rotate = 1, .effect = 3};
    EXPECT_TRUE(PackIsCurrent(head, 64, 32, 2, 1, std::nullopt));
    EXPECT_TRUE(PackIsCurrent(head, 64, 32, 2, 1, 3));
    EXPECT_FALSE(PackIsCurrent(head, 64, 32, 2, 1, 0));
    EXPECT_FALSE(PackIsCurrent(head, 65, 32, 2, 1, std::nullopt));
    EXPECT_FALSE(PackIsCurrent(head, 64, 33, 2, 1, std::nullopt));
    // With border 1 an area of 62 x 30 has the same inner size, 60 x 28, so only the border
    // comparison can reject it.
    EXPECT_FALSE(PackIsCurrent(head, 62, 30, 1, 1, std::nullopt));
    EXPECT_FALSE(PackIsCurrent(head, 64, 32, 2, 0, std::nullopt));
}

}  // namespace
}  // namespace kav::render
