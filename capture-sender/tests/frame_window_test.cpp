// The frame window and the setup dialog opened as a user would, on the offscreen platform.
#include "capture-sender/widgets/frame_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include "capture-sender/core/catalogues.h"
#include "capture-sender/widgets/setup_dialog.h"
#include "testing/temp_program_folder.h"

namespace kav::fencel {
namespace {

// Builds the services these tests start from: settings in the test's own folder, one adapter given
// as a caption and a device name, and a catalogue choice that does nothing, so the menu captions
// stay as they are.
FrameServices Services(const std::filesystem::path& folder) {
    FrameServices services;
    services.settingsFile = folder / "lockconfig.ini";
    services.listAdapters = [] { return AdapterLists{{"eth0 (Onboard)"}, {"eth0"}}; };
    services.selectCatalogue = [](std::string_view) {};
    services.systemLocale = "en_US";
    return services;
}

// Compares the caption as shown, so the text to pass depends on the language chosen at that
// moment. It looks through the menu's own entries, not those of a submenu, and gives null when
// none matches.
QAction* ActionNamed(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

TEST(FrameWindowTest, FrameDrawsItsLinesAndTheMenuFollowsThePresenter) {
    kav::testing::TempDir dir;
    // Written before the window is made, so that the file is there whichever start-up step reads
    // it.
    kav::testing::WriteFileText(dir / "lockconfig.ini", "[show]\nLeft=20\nTop=30\nWidth=200\nHeight=120\n");
    FrameWindow window(Services(dir.path()));
    window.presenter().FormShow();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.geometry(), QRect(20, 30, 200, 120));

    // The outer line is drawn with a pen 10 pixels wide centred on the window's edge, so x = 1
    // lies well within its inner half. The point (100, 80) is clear of the lines and of the text
    // at the top left; it holds just the background fill, whose alpha is 1.
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(1, 60)), QColor(Qt::black)) << "outer line";
    EXPECT_LE(qAlpha(picture.pixel(100, 80)), 1) << "see-through inside";

    QAction* showText = ActionNamed(window.menu(), QStringLiteral("Show Text"));
    ASSERT_NE(showText, nullptr);
    // Visible and checked are separate states of a menu item: this one is hidden while its option
    // is on.
    EXPECT_FALSE(showText->isVisible());
    EXPECT_TRUE(showText->isChecked());
    QAction* stop = ActionNamed(window.menu(), QStringLiteral("Stop Capscreen"));
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isEnabled());
    QAction* topMost = ActionNamed(window.menu(), QStringLiteral("Window top most"));
    ASSERT_NE(topMost, nullptr);
    // Changing the flag makes Qt hide the window and set it up anew, hence the check below that
    // its geometry has survived.
    topMost->trigger();
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.geometry(), QRect(20, 30, 200, 120)) << "top most neither moves nor sizes";
}

TEST(FrameWindowTest, SetupDialogMovesTheFrameAndWritesTheSettingsOnClose) {
    kav::testing::TempDir dir;
    FrameWindow window(Services(dir.path()));
    window.show();
    SetupDialog dialog(window.presenter(), &window);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The folder holds no settings file here, so this is the default width.
    EXPECT_EQ(dialog.SpinEdit3->value(), 400);
    EXPECT_TRUE(dialog.ComboBox1->isEnabled());
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("eth0 (Onboard)"));
    EXPECT_FALSE(dialog.SpinEdit5->isEnabled());

    // Setting the value takes the same path as typing: the spin box reports the change and the
    // frame moves at once, before the dialog is closed.
    dialog.SpinEdit1->setValue(70);
    EXPECT_EQ(window.x(), 70);
    dialog.CheckBox1->setChecked(true);
    EXPECT_TRUE(dialog.SpinEdit5->isEnabled());
    dialog.SpinEdit5->setValue(800);
    // Called directly because a click on the button would open the modal colour dialog and block
    // the test.
    dialog.ChooseColor(dialog.RzColorEdit2, 0x00FF00);
    // Accepting runs through done(), where the presenter's FormClose is called; the file is read
    // back below to show that the values reached the disk.
    dialog.accept();

    const FencelSettings written = ReadSettings(dir / "lockconfig.ini");
    EXPECT_EQ(written.left, 70);
    EXPECT_TRUE(written.zoom);
    EXPECT_EQ(written.screenWidth, 800);
    EXPECT_EQ(written.middleColor, 0x00FF00u);
}

// Tab goes through the edits row by row as the dialog lays them out, so that a value typed after Tab
// lands in the edit beside or below the last one.
TEST(FrameWindowTest, SetupTabOrderFollowsTheLayout) {
    kav::testing::TempDir dir;
    FrameWindow window(Services(dir.path()));
    window.show();
    SetupDialog dialog(window.presenter(), &window);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const std::vector<QWidget*> expected = {dialog.SpinEdit1, dialog.SpinEdit2,    dialog.SpinEdit3,
                                            dialog.SpinEdit4, dialog.RzColorEdit1, dialog.RzColorEdit2,
                                            dialog.CheckBox1, dialog.SpinEdit5,    dialog.SpinEdit6,
                                            dialog.ComboBox1, dialog.CheckBox2};
    // The focus chain is a ring that also holds widgets not under test, such as the labels. The
    // walk notes the expected edits at their first visit and stops once they are complete or the
    // ring is back at its start, so a missing edit fails the comparison instead of looping.
    std::vector<QWidget*> walked;
    QWidget* at = dialog.SpinEdit1;
    do {
        if (std::find(expected.begin(), expected.end(), at) != expected.end() &&
            std::find(walked.begin(), walked.end(), at) == walked.end())
            walked.push_back(at);
        at = at->nextInFocusChain();
    } while (at != dialog.SpinEdit1 && walked.size() < expected.size());
    EXPECT_EQ(walked, expected);
    dialog.reject();
}

// The dialog's position and size edits end at the display's size: a frame beyond 1920 x 1080 on a
// larger display can be shown and typed, one beyond a smaller display cannot.
TEST(FrameWindowTest, SetupEditsEndAtTheDisplaysSize) {
    kav::testing::TempDir dir;
    FrameWindow window(Services(dir.path()));
    window.show();
    SetupDialog dialog(window.presenter(), &window);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The limits are set while the dialog loads its values on being shown, so they can be checked
    // only after show(). Position and size share a limit on each axis.
    const QSize display = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(dialog.SpinEdit1->maximum(), display.width());
    EXPECT_EQ(dialog.SpinEdit3->maximum(), display.width());
    EXPECT_EQ(dialog.SpinEdit2->maximum(), display.height());
    EXPECT_EQ(dialog.SpinEdit4->maximum(), display.height());
    dialog.reject();
}

// A mouse event at a global position, as the window system would deliver it to the frame.
void SendMouse(FrameWindow& window, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    // Worked out from the geometry at the time of the call, since an earlier event of the same
    // drag may have moved the frame. The zone is found from the local position, the drag distance
    // from the global one.
    const QPoint local = global - window.geometry().topLeft();
    QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

TEST(FrameWindowTest, DragsMoveAndSizeTheFrameAndItEndsOnTheDisplay) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "lockconfig.ini", "[show]\nLeft=20\nTop=30\nWidth=200\nHeight=120\n");
    FrameWindow window(Services(dir.path()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Inside: the whole frame moves.
    SendMouse(window, QEvent::MouseButtonPress, {120, 90}, Qt::LeftButton);
    // The press was at (100, 60) within the frame, well inside. The pointer moves by (30, 20),
    // which takes the frame from (20, 30) to (50, 50).
    SendMouse(window, QEvent::MouseMove, {150, 110}, Qt::LeftButton);
    SendMouse(window, QEvent::MouseButtonRelease, {150, 110}, Qt::NoButton);
    EXPECT_EQ(window.geometry(), QRect(50, 50, 200, 120));
    EXPECT_EQ(window.presenter().showinfo(), "X:50/Y:50/W:200/H:120");

    // The right edge: only the width changes.
    SendMouse(window, QEvent::MouseButtonPress, {248, 110}, Qt::LeftButton);
    // The press was at x = 198 of a frame 200 wide. The release is 40 further right and 30 lower:
    // the width grows to 240 and the vertical part is ignored. No move event is needed, because
    // the release applies the last position itself.
    SendMouse(window, QEvent::MouseButtonRelease, {288, 140}, Qt::NoButton);
    EXPECT_EQ(window.geometry(), QRect(50, 50, 240, 120));

    // Dragged partly off the display, it comes back when the button is released.
    SendMouse(window, QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton);
    // A shift of (-100, -60) would leave the frame at (-50, -10); the end of the drag brings it
    // back to the display's corner.
    SendMouse(window, QEvent::MouseButtonRelease, {50, 40}, Qt::NoButton);
    EXPECT_EQ(window.geometry().topLeft(), QPoint(0, 0));
}

TEST(FrameWindowTest, MenuSpeaksTheChosenLanguage) {
    kav::testing::TempDir dir;
    InitCatalogues(KAV_FENCEL_LOCALE);
    FrameServices services = Services(dir.path());
    // Replaces the stub with the real choice of catalogue, so that the ids below change the
    // captions: 10 is German, 2 simplified Chinese and 1 English.
    services.selectCatalogue = SelectCatalogue;
    FrameWindow window(std::move(services));
    window.presenter().L_LanguageClick(10);
    EXPECT_NE(ActionNamed(window.menu(), QStringLiteral("Beenden")), nullptr);
    window.presenter().L_LanguageClick(2);
    EXPECT_NE(ActionNamed(window.menu(), QString::fromUtf8("退出")), nullptr);
    window.presenter().L_LanguageClick(1);
    EXPECT_NE(ActionNamed(window.menu(), QStringLiteral("Exit")), nullptr);
    SelectCatalogue("");
}

}  // namespace
}  // namespace kav::fencel
