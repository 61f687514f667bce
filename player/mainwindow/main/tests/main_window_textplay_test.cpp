// As a new user would, on a real X server: a new text area, two lines typed into its editor, the
// editor closed, the screen played; the played screen shows both lines.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/d3d/presenter.h"
#include "player/editors/textedit/page_editor_form.h"
#include "player/editors/textframe/text_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/render/playback/program_playback.h"
#include "testing/wait_until.h"

namespace kav::mainwindow {
namespace {

// Bands of consecutive rows of `rect` in `frame` that hold a lit (not black) pixel.
int LitRowBands(const QImage& frame, const QRect& rect) {
    // Counts the steps from a dark row to a lit one, not the lit rows themselves: lit rows 3, 4, 5
    // and 9 give 2 bands. Two lines of text therefore count as two only while at least one fully
    // black row lies between them.
    int bands = 0;
    bool inBand = false;
    // QRect::bottom() is the last row inside the rectangle, hence <=. The second limit keeps
    // pixel() within the image when the area reaches past the frame.
    for (int y = rect.top(); y <= rect.bottom() && y < frame.height(); ++y) {
        bool lit = false;
        // One lit pixel decides the row, so the scan stops there. The mask drops the alpha byte,
        // so opaque black (0xFF000000) still counts as dark.
        for (int x = rect.left(); x <= rect.right() && x < frame.width() && !lit; ++x)
            lit = (frame.pixel(x, y) & 0xFFFFFF) != 0;
        if (lit && !inBand) ++bands;
        inBand = lit;
    }
    return bands;
}

TEST(MainWindowTextPlayTest, TwoTypedLinesShowOnThePlayedScreen) {
    testing::MainWindowHarness h(1);
    // The size is set before Create(), so the window is built over a 256 x 128 screen.
    h.settings->screens[0].iwidth = 256;
    h.settings->screens[0].iheight = 128;
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddText1")->trigger();
    auto* frame = dynamic_cast<kav::editors::textframe::TframText*>(
        testing::FramePage(w, "text")->findChild<QWidget*>("framText"));
    ASSERT_NE(frame, nullptr);

    bool typed = false;
    // The handler is registered before the click, because the assertion straight after the click
    // needs the typing to be done and the editor closed by then.
    testing::WhenOpen<kav::editors::textedit::TFrm_edittxtf>([&typed](auto& editor) {
        QTest::keyClicks(editor.rve, "First");
        QTest::keyClick(editor.rve, Qt::Key_Return);
        QTest::keyClicks(editor.rve, "Second");
        typed = true;
        editor.close();
    });
    QTest::mouseClick(frame->sbtnNew, Qt::LeftButton);
    ASSERT_TRUE(typed);
    frame->cbStunt->setCurrentIndex(24);  // "Static show": the page stands still

    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    const QRect rect(area.StartX(), area.StartY(), area.Width(), area.Height());
    w.playControl().PlayScreen(0);
    ASSERT_TRUE(w.playControl().state().playing);
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    ASSERT_NE(renderer.ImageOutput(), nullptr);
    // Keeps the count of the last frame that was not null, so a step without a picture neither
    // ends the wait nor resets it.
    int bands = 0;
    // Each step drives the renderer and the event loop, moves the harness's clock on by 50 ms and
    // measures the newest frame, until the two lines stand apart.
    kav::testing::StepUntil([&] { return bands == 2; },
                            [&] {
                                renderer.setrenderevent();
                                renderer.RunOnPlayThread([] {});
                                QCoreApplication::processEvents();
                                h.clock.Advance(std::chrono::milliseconds(50));
                                const QImage shot = renderer.ImageOutput()->LastFrame();
                                if (!shot.isNull()) bands = LitRowBands(shot, rect);
                            });
    // The wait's own result is not used, so this check is what fails when two bands never
    // appeared.
    EXPECT_EQ(bands, 2);
    w.playControl().StopScreen(0);
}

}  // namespace
}  // namespace kav::mainwindow
