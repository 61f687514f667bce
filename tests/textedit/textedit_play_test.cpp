// As a new user would: two lines typed into the text page editor of the demo's text area, the editor
// closed, the project played by the player under a virtual X server: the screen shows both lines.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "player/editors/textedit/page_editor_form.h"
#include "tests/demo_player_run.h"

namespace {

// The demo's text area across the top of its 384 x 192 screen.
const QRect kTextArea(0, 0, 384, 64);

bool IsBright(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

// Bands of rows of the area that hold bright (white text) pixels.
int TextBands(const QImage& shot) {
    int bands = 0;
    bool inBand = false;
    for (int y = kTextArea.top(); y <= kTextArea.bottom(); ++y) {
        int bright = 0;
        for (int x = kTextArea.left(); x <= kTextArea.right(); ++x)
            bright += IsBright(shot.pixel(x, y)) ? 1 : 0;
        const bool text = bright >= 3;
        if (text && !inBand) ++bands;
        inBand = text;
    }
    return bands;
}

TEST(TextEditorPlay, TwoTypedLinesAreShownByThePlayer) {
    if (kav::testing::DemoPlayerRun::Xvfb().isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    kav::testing::DemoPlayerRun demo;
    ASSERT_TRUE(demo.MakeHome());

    // The text area's document, written anew by the editor.
    {
        kav::editors::textedit::TFrm_edittxtf form;
        auto& editor = form.editor();
        editor.ed_FileName = demo.Home() / "Project" / "demo" / "files" / "welcome.orvf";
        editor.ed_editmode = kav::editors::textedit::EditMode::New;
        editor.ed_showwidth = kTextArea.width();
        editor.ed_showheight = kTextArea.height();
        bool typed = false;
        QTimer::singleShot(0, &form, [&] {
            QTest::keyClicks(form.rve, "FIRST LINE");
            QTest::keyClick(form.rve, Qt::Key_Return);
            QTest::keyClicks(form.rve, "SECOND LINE");
            typed = true;
            form.reject();
        });
        QTimer::singleShot(10000, &form, [&] { form.done(-1); });
        form.exec();
        ASSERT_TRUE(typed);
    }

    constexpr int kShots = 6;
    ASSERT_TRUE(demo.Play(kShots));
    bool bothLines = false;
    for (int i = 1; i <= kShots && !bothLines; ++i) {
        const QImage shot = demo.Shot(i);
        bothLines = !shot.isNull() && shot.width() >= kTextArea.width() && TextBands(shot) == 2;
    }
    EXPECT_TRUE(bothLines) << "no screenshot shows the two typed lines in the text area";
}

}  // namespace
