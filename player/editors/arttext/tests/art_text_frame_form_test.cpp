#include "player/editors/arttext/art_text_frame_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "player/model/arttext/art_text_element.h"
#include "player/model/core/element_container.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::arttext {
namespace {

// An art text area in a program folder of its own, and its frame.
struct ArtTextAreaRig {
    static ArtTextFrameWiring Wiring() {
        ArtTextFrameWiring wiring;
        wiring.base.playSize = [] { return QSize(256, 128); };
        return wiring;
    }
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory = [] {
        kav::model::ElementFactory kinds;
        kav::model::RegisterArtTextKind(kinds);
        return kinds;
    }();
    kav::model::TElementContainer area{"arttext", 1, 0,   "Program1", "{prog}", "Area1",
                                       0,         0, 160, 48,         factory};
    TframArtText frame{Wiring()};
};

// A new element's font is Tahoma; where Tahoma is not installed the font box still shows it instead
// of staying empty.
TEST(TframArtTextForm, TheFontBoxNamesTahomaWhereItIsNotInstalled) {
    ArtTextAreaRig rig;
    kav::model::TElementContainer& area = rig.area;
    TframArtText& frame = rig.frame;
    frame.showfontlist({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")});
    frame.addcontent(&area, "Program1", 0, 1);
    EXPECT_EQ(frame.cbFont->count(), 3);
    EXPECT_EQ(frame.cbFont->currentText(), "Tahoma");
}

// As a new user would: two lines typed into the text box, a size typed, a text effect chosen from
// the menu and the stroke width changed on its page.
TEST(TframArtTextForm, TypedTextSizeAndEffectReachTheElement) {
    ArtTextAreaRig rig;
    kav::model::TElementContainer& area = rig.area;
    TframArtText& frame = rig.frame;
    frame.showfontlist({QStringLiteral("DejaVu Sans"), QStringLiteral("Tahoma")});
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto& element = dynamic_cast<kav::model::TMArtText&>(*area.ElementList.front().element);
    EXPECT_EQ(frame.cbFont->currentText(), "Tahoma");

    frame.MemoText->setFocus();
    frame.MemoText->selectAll();
    QTest::keyClicks(frame.MemoText, "One");
    QTest::keyClick(frame.MemoText, Qt::Key_Return);
    QTest::keyClicks(frame.MemoText, "Two");
    EXPECT_EQ(frame.MemoText->toPlainText(), "OneTwo");
    EXPECT_EQ(element.FTextString, "OneTwo");
    // Pasted lines are joined too.
    QApplication::clipboard()->setText(QStringLiteral("\nThree\r\nFour"));
    frame.MemoText->paste();
    EXPECT_EQ(frame.MemoText->toPlainText(), "OneTwoThreeFour");
    EXPECT_EQ(element.FTextString, "OneTwoThreeFour");
    // Emptying the box leaves a single space in the element.
    frame.MemoText->selectAll();
    QTest::keyClick(frame.MemoText, Qt::Key_Delete);
    EXPECT_EQ(element.FTextString, " ");

    QLineEdit* size = frame.cbFontSize->lineEdit();
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, "250");
    EXPECT_EQ(frame.cbFontSize->currentText(), "8");
    EXPECT_EQ(element.FText_Fontsize, 8);

    frame.PopupMenu_fontlist->actions().at(3)->trigger();
    EXPECT_TRUE(element.Foutline);
    EXPECT_TRUE(element.Fshadow);
    EXPECT_EQ(frame.RzPageControl1->currentIndex(), 3);
    EXPECT_EQ(frame.sbtntxteffect->property("glyph").toInt(), 9);

    // The stroke-and-shadow page's width box and the stroke page's box mirror each other.
    frame.SpinEdit6->setFocus();
    frame.SpinEdit6->selectAll();
    QTest::keyClicks(frame.SpinEdit6, "5");
    EXPECT_EQ(element.Foutline_w, 5);
    EXPECT_EQ(frame.SpEdt_outline->value(), 5);

    QTest::mouseClick(frame.sbtnbkcolorful, Qt::LeftButton);
    EXPECT_FALSE(element.FGradient);
    EXPECT_EQ(frame.sbtnbkcolorful->property("glyph").toInt(), 10);
    EXPECT_FALSE(frame.cmb_geffect->isEnabled());
    EXPECT_EQ(frame.cmb_geffect->count(), 22);
}

}  // namespace
}  // namespace kav::editors::arttext
