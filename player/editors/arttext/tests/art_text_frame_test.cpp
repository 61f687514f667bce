/*
 * Drives ArtTextFrame through its own methods, with no widgets. A test binds an area with
 * addcontent, calls the change handlers the way a form would, and compares the element's stored
 * fields with what View() reports. The fixture's host callbacks stand in for the main window: one
 * counts preview messages, the other counts picture dialogs and answers them. Binding itself may
 * send a message, so tests that count them either include it or take the count again afterwards.
 */
#include "player/editors/arttext/art_text_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "player/model/arttext/art_text_element.h"
#include "player/model/core/element_container.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::arttext {
namespace {

using kav::model::TElementContainer;
using kav::model::TMArtText;

// Members are destroyed in reverse order, so the frame goes before the area it was first given,
// and the temporary program folder goes last.
class ArtTextFrameTest : public ::testing::Test {
  protected:
    // The art text kind is registered before NewArea hands the factory over, so an empty area can
    // create its element on the first binding.
    ArtTextFrameTest() {
        kav::model::RegisterArtTextKind(factory);
        area = NewArea();
        ArtTextFrameHost host;
        // Both flags are expected to be false on every message, so a handler that raised either
        // one would fail whichever test called it. The counter alone shows how often the frame
        // reports.
        host.updateareaproper = [this](bool bk, bool file) {
            EXPECT_FALSE(bk);
            EXPECT_FALSE(file);
            ++messages;
        };
        // `picture` is read when the dialog is asked for, not when the host is built, so a test
        // can change the answer midway. While it is unset the dialog counts as cancelled.
        host.choosePicture = [this]() -> std::optional<std::string> {
            ++dialogs;
            return picture;
        };
        frame = std::make_unique<ArtTextFrame>(std::move(host));
        frame->showfontlist({"DejaVu Sans", "Tahoma", "Liberation Serif"});
    }
    // Each call gives a separate area with no element yet, so the first addcontent on it takes the
    // creating path.
    std::unique_ptr<TElementContainer> NewArea() {
        return std::make_unique<TElementContainer>("arttext", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160,
                                                   48, factory);
    }
    // Valid only after addcontent has bound an element, since the pointer is not checked. It
    // follows the frame, so after another area is bound it returns that area's element.
    TMArtText& Element() { return *frame->Element(); }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<ArtTextFrame> frame;
    int messages = 0;
    int dialogs = 0;
    std::optional<std::string> picture;
};

TEST_F(ArtTextFrameTest, AnEmptyAreaGetsOneElementWithTheKindsDefaults) {
    frame->addcontent(area.get());
    ASSERT_EQ(area->ElementList.size(), 1u);
    TMArtText& e = Element();
    EXPECT_EQ(e.ElementName, "炫彩字1");
    EXPECT_EQ(e.FileName(), "炫彩字1");
    // Binding also selects the element in its area, by unique id and not by name.
    EXPECT_EQ(area->SelElementName(), e.Uniqulid());
    const ArtTextFrameView& v = frame->View();
    EXPECT_EQ(v.text, "please input you text!");
    EXPECT_EQ(v.fontName, "Tahoma");
    EXPECT_EQ(v.fontSize, "24");
    EXPECT_EQ(v.position, 1);
    EXPECT_EQ(v.motion, 0);
    EXPECT_EQ(v.speed, 2);
    EXPECT_TRUE(v.speedEnabled);
    EXPECT_FALSE(v.holdEnabled);
    EXPECT_TRUE(v.colorful);
    EXPECT_EQ(v.colorfulGlyph, kColorfulGlyphDown);
    EXPECT_EQ(v.colorfulScheme, 2);
    EXPECT_EQ(v.effectPage, 0);
    EXPECT_EQ(v.effectGlyph, 6);
    EXPECT_EQ(messages, 1);  // the binding asks for the preview once
    // A second binding finds the element instead of adding one.
    frame->addcontent(area.get());
    EXPECT_EQ(area->ElementList.size(), 1u);
}

// The flag works once: the binding that finds it set sends no message and clears it, so the next
// binding reports again and the count goes from 0 to 1.
TEST_F(ArtTextFrameTest, TheBindingMessageIsSkippedOnceWhenThePictureIsAlreadyFresh) {
    frame->bimage_change = true;
    frame->addcontent(area.get());
    EXPECT_EQ(messages, 0);
    EXPECT_FALSE(frame->bimage_change);
    frame->addcontent(area.get());
    EXPECT_EQ(messages, 1);
}

// The text has two results: the returned one goes back to the box, the stored one goes to the
// element. Line breaks are removed without a space in their place, and text that is empty or only
// spaces is stored as one space while the box keeps what was typed. Other text is not trimmed, so
// " lead" keeps its leading space.
TEST_F(ArtTextFrameTest, TextIsOneLineAndNeverEmpty) {
    frame->addcontent(area.get());
    const struct {
        const char* typed;
        const char* shown;
        const char* stored;
    } cases[] = {
        {"first\r\nsecond\nthird", "firstsecondthird", "firstsecondthird"},
        {"", "", " "},
        {"   ", "   ", " "},
        {"\n", "", " "},
        {" lead", " lead", " lead"},
    };
    for (const auto& c : cases) {
        const int before = messages;
        EXPECT_EQ(frame->MemoTextChange(c.typed), c.shown) << c.typed;
        EXPECT_EQ(Element().FTextString, c.stored) << c.typed;
        EXPECT_EQ(messages, before + 1) << c.typed;
    }
}

// The limit is inclusive: 200 stays, 250 becomes 8. Non-digits are dropped before the number is
// read, so "4a2" gives 42, and a number too large for a 32-bit integer also ends as 8 instead of
// wrapping round.
TEST_F(ArtTextFrameTest, FontSizeAboveTwoHundredBecomesEight) {
    frame->addcontent(area.get());
    const struct {
        const char* typed;
        const char* shown;
        int stored;
    } cases[] = {
        {"36", "36", 36}, {"200", "200", 200}, {"250", "8", 8}, {"99999999999", "8", 8}, {"4a2", "42", 42},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame->cbFontSizeChange(c.typed), c.shown) << c.typed;
        EXPECT_EQ(Element().FText_Fontsize, c.stored) << c.typed;
        EXPECT_EQ(frame->View().fontSize, c.shown) << c.typed;
    }
    // An emptied box keeps the stored size.
    EXPECT_EQ(frame->cbFontSizeChange(""), "");
    // 42 comes from the last case of the table, so a new case added at the end changes the value
    // expected here.
    EXPECT_EQ(Element().FText_Fontsize, 42);
}

TEST_F(ArtTextFrameTest, AFontThatIsNotInstalledShowsAndStoresTahoma) {
    frame->addcontent(area.get());
    // The field is changed behind the frame's back, so the view learns of it only when the area is
    // bound again. That binding also writes the replacement font into the element.
    Element().FText_Fontname = "No Such Font";
    frame->addcontent(area.get());
    EXPECT_EQ(frame->View().fontName, "Tahoma");
    EXPECT_EQ(Element().FText_Fontname, "Tahoma");
    Element().FText_Fontname = "Liberation Serif";
    frame->addcontent(area.get());
    EXPECT_EQ(frame->View().fontName, "Liberation Serif");
}

// On a computer without Tahoma the font list still offers it, last, so the font box can name the
// family that an element keeps.
TEST_F(ArtTextFrameTest, TahomaIsOfferedWhereItIsNotInstalled) {
    // This replaces the fixture's list instead of adding to it, which is why the expected list
    // holds three names with a single Tahoma.
    frame->showfontlist({"DejaVu Sans", "Liberation Serif"});
    EXPECT_EQ(frame->View().fonts, (std::vector<std::string>{"DejaVu Sans", "Liberation Serif", "Tahoma"}));
    frame->addcontent(area.get());
    EXPECT_EQ(frame->View().fontName, "Tahoma");
    EXPECT_EQ(frame->View().fonts.size(), 3u) << "binding an area keeps the list";
}

// The glyph is the page number plus 6, as in page 3 with glyph 9. Normal comes last so that it has
// to clear both flags left set by StrokeAndShadow.
TEST_F(ArtTextFrameTest, EffectMenuSetsFlagsPageAndGlyph) {
    frame->addcontent(area.get());
    const struct {
        TextEffect effect;
        bool outline;
        bool shadow;
        int page;
        int glyph;
    } cases[] = {
        {TextEffect::Stroke, true, false, 1, 7},
        {TextEffect::Shadow, false, true, 2, 8},
        {TextEffect::StrokeAndShadow, true, true, 3, 9},
        {TextEffect::Normal, false, false, 0, 6},
    };
    for (const auto& c : cases) {
        // Taken afresh in each round, because the addcontent at the end of the round may send a
        // message of its own.
        const int before = messages;
        frame->TextEffectClick(c.effect);
        EXPECT_EQ(Element().Foutline, c.outline) << c.page;
        EXPECT_EQ(Element().Fshadow, c.shadow) << c.page;
        EXPECT_EQ(frame->View().effectPage, c.page);
        EXPECT_EQ(frame->View().effectGlyph, c.glyph);
        EXPECT_EQ(messages, before + 1);
        // Binding an element with these flags shows the same page and picture.
        frame->addcontent(area.get());
        EXPECT_EQ(frame->View().effectPage, c.page);
        EXPECT_EQ(frame->View().effectGlyph, c.glyph);
    }
}

TEST_F(ArtTextFrameTest, ShadowOffsetGoesIntoBothOffsetsAndStrokeSettingsAreShared) {
    frame->addcontent(area.get());
    frame->ShadowOffsetChange(7);
    EXPECT_EQ(Element().Fshadow_x, 7);
    EXPECT_EQ(Element().Fshadow_y, 7);
    EXPECT_EQ(frame->View().shadowOffset, 7);
    EXPECT_EQ(frame->View().shadowY, 7);
    frame->OutlineWidthChange(5);
    frame->OutlineColorChange(0x123456);
    frame->ShadowColorChange(0x654321);
    EXPECT_EQ(Element().Foutline_w, 5);
    EXPECT_EQ(Element().Foutline_color, 0x123456);
    EXPECT_EQ(Element().Fshadow_color, 0x654321);
    // One message from the binding and one from each of the four changes: 1 + 4 = 5.
    EXPECT_EQ(messages, 5);
}

TEST_F(ArtTextFrameTest, MotionAndColourfulSettingsStoreWithoutReporting) {
    frame->addcontent(area.get());
    const int before = messages;
    // DirectShow has the value 4, the number expected from Direction() below. It swaps the enabled
    // boxes: the hold time can be set and the speed cannot, until another motion is chosen.
    frame->cbDirectionChange(static_cast<int>(ArtTextMotion::DirectShow));
    EXPECT_TRUE(frame->View().holdEnabled);
    EXPECT_FALSE(frame->View().speedEnabled);
    frame->SpEdtDelayChange(30);
    frame->cbrunspeedChange(4);
    frame->sbtnbkcolorfulClick(false);
    EXPECT_EQ(frame->View().colorfulGlyph, kColorfulGlyphUp);
    frame->cmb_gcolorChange(1);
    frame->cmb_geffectChange(21);
    // The 22 effects have indexes 0 to 21, so the element must still hold 21 afterwards.
    frame->cmb_geffectChange(22);  // past the last effect: ignored
    frame->cmb_gspeedChange(3);
    // One check covers the whole run of changes above, so a message from any of them fails it.
    EXPECT_EQ(messages, before);
    EXPECT_EQ(Element().Direction(), 4);
    EXPECT_EQ(Element().Interval(), 30);
    EXPECT_EQ(Element().Speed(), 4);
    EXPECT_FALSE(Element().FGradient);
    EXPECT_EQ(Element().FGradientbrushmode, 1);
    EXPECT_EQ(Element().FGradientEffection, 21);
    EXPECT_EQ(Element().FGradientSpeed, 3);
    frame->cbDirectionChange(1);
    EXPECT_FALSE(frame->View().holdEnabled);
    EXPECT_TRUE(frame->View().speedEnabled);
    EXPECT_EQ(ColorfulEffectNames().size(), 22u);
    EXPECT_STREQ(ColorfulEffectNames()[2], "Colorful Color change");
    EXPECT_STREQ(ColorfulEffectNames()[21], "Colorful Diamond shrinkage");
}

// Bold is set on the first element only. The view must be refilled from the second area's element,
// or the button would stay pressed for text that is not bold.
TEST_F(ArtTextFrameTest, StyleButtonsFollowEachBoundElement) {
    frame->addcontent(area.get());
    frame->sbtnBoldClick(true);
    EXPECT_TRUE(Element().FText_Bold);
    auto other = NewArea();
    frame->addcontent(other.get());
    EXPECT_FALSE(frame->View().bold);
}

// The dialog count tells the three choices apart. The first asks and is cancelled, so mode 3 falls
// back to 4; the second asks again and gets a file; the third finds that file and leaves the count
// at 2.
TEST_F(ArtTextFrameTest, PictureBackgroundAsksOnlyWithoutAUsablePicture) {
    frame->addcontent(area.get());
    frame->BackgroundCheck(true);
    // Cancelled: the plain colour.
    frame->BkShowModeChange(3);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Element().FBackground.FBkShowMode, 4);
    EXPECT_EQ(frame->View().bkShowMode, 4);
    // A chosen file is kept, and choosing the kind again asks no more.
    const auto file = std::filesystem::temp_directory_path() / "art_text_frame_bk.png";
    // The file has to exist on disk before it is chosen. Its content is one letter, so the frame
    // accepts it without decoding it as a picture.
    std::ofstream(file) << "x";
    picture = file.string();
    frame->BkShowModeChange(3);
    EXPECT_EQ(Element().FBackground.FBkPicName, file.string());
    frame->BkShowModeChange(3);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(Element().FBackground.FBkShowMode, 3);
    std::filesystem::remove(file);
}

// The flag belongs to the area and not to its element, so the second binding has to read it back
// from there.
TEST_F(ArtTextFrameTest, HeadToTailIsStoredInTheArea) {
    frame->addcontent(area.get());
    frame->CBallconnectClick(true);
    EXPECT_TRUE(area->Headtail());
    frame->addcontent(area.get());
    EXPECT_TRUE(frame->View().headTail);
}

}  // namespace
}  // namespace kav::editors::arttext
