// The parameter-setting window opened once on a library whose link is the controller simulator:
// walking its tree shows each node's page, the screen count rebuilds the tree, the worker's reports
// reach the status bar, and Shift+Alt+D on the scan list opens the raw-command console.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "config/api/tests/library_rig.h"
#include "config/link/guard/link_messages.h"
#include "config/windows/debugconsole/debug_console_form.h"
#include "config/windows/displaypages/display_pages.h"
#include "config/windows/mainwindow/main_form.h"
#include "config/windows/scanpage/scan_page.h"
#include "platform/win/gettext.h"
#include "testing/pump_until.h"

namespace kav::cfgwin {
namespace {

using api::LibraryState;
using api::testing::LibraryRig;
using kav::testing::PumpUntil;

QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& path) {
    const QStringList parts = path.split('/');
    QTreeWidgetItem* item = nullptr;
    for (const QString& part : parts) {
        QTreeWidgetItem* next = nullptr;
        const int count = item == nullptr ? tree->topLevelItemCount() : item->childCount();
        for (int i = 0; i < count && next == nullptr; ++i) {
            QTreeWidgetItem* child = item == nullptr ? tree->topLevelItem(i) : item->child(i);
            if (child->text(0) == part) next = child;
        }
        if (next == nullptr) return nullptr;
        item = next;
    }
    return item;
}

int CountItems(QTreeWidget* tree) {
    int n = 0;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        ++n;
    return n;
}

// Starts the rig's library with one screen of a send card on the rig's serial port, in normal display
// mode; answers the library's state.
LibraryState* StartWithOneScreen(LibraryRig& rig) {
    rig.Start();
    LibraryState* state = nullptr;
    rig.With([&](LibraryState& s) { state = &s; });
    state->link->Tx_Mode = cfg::Sync_Mode;
    state->link->tagSerialPort.szComPort = rig.port;
    state->tx->Tx_Mode = cfg::Sync_Mode;
    state->tx->RxcModeIndex = 0;
    state->tx->ScreenClear();
    state->tx->AddScreen(std::make_unique<cfg::TScreen>());
    state->tx->Rxc_HighRefresh = 0;
    return state;
}

// Shows the window in English and waits until it is the active window, so that clicks and keys reach it.
::testing::AssertionResult ShownActive(Tfm_Main& form) {
    form.m_nLanguageID = 1;
    form.show();
    form.activateWindow();
    if (QTest::qWaitForWindowActive(&form)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window did not become active";
}

TEST(MainFormTest, WalkTheTreeAndItsPages) {
    LibraryRig rig;
    LibraryState* state = StartWithOneScreen(rig);

    Tfm_Main form(*state, *rig.prompter);
    form.m_nLanguageID = 1;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Parameters Setting");
    EXPECT_EQ(form.btn_ReadBackScreen->text(), "Readback screen Parameters");
    EXPECT_EQ(form.cbb_ScreenCount->count(), 8);
    EXPECT_EQ(form.cbb_ScreenCount->currentText(), "1");
    EXPECT_TRUE(form.cbb_ScreenCount->isEnabled());
    EXPECT_EQ(CountItems(form.tv_Main), 10);
    EXPECT_EQ(form.tv_Main->currentItem()->text(0), "Send device configuration");

    // A kind whose page is not in this build shows the plain label.
    auto* connection =
        FindItem(form.tv_Main, "Receiver card configuration/Screen 1/Receiver card connection");
    ASSERT_NE(connection, nullptr);
    form.tv_Main->setCurrentItem(connection);
    if (form.PageOf(TConfigPageKind::Connection) == nullptr) {
        auto* label = dynamic_cast<QLabel*>(form.ShownPage());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "This page is not available");
    }

    // Group nodes pass on to their first child.
    form.tv_Main->setCurrentItem(FindItem(form.tv_Main, "Receiver card configuration/Screen 1"));
    EXPECT_EQ(form.tv_Main->currentItem()->text(0), "Scan configuration");
    auto* scan = dynamic_cast<Tfrm_Scan_Mode*>(form.ShownPage());
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->presenter().Screen(), 0);
    EXPECT_GT(scan->settings->rowCount(), 0);

    form.tv_Main->setCurrentItem(
        FindItem(form.tv_Main, "Receiver card configuration/Screen 1/Display parameter configuration"));
    auto* display = dynamic_cast<TDisplayParameterPages*>(form.ShownPage());
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->frm_Display_Parameter, nullptr) << "normal display mode";
    EXPECT_EQ(display->Shown(), display->frm_Display_Parameter);

    form.tv_Main->setCurrentItem(FindItem(form.tv_Main, "Firmware maintenance"));
    EXPECT_EQ(form.tv_Main->currentItem()->text(0), "Send device firmware");

    // Three screens: the tree is rebuilt and the first node selected.
    form.cbb_ScreenCount->setCurrentIndex(2);
    QTest::mouseClick(form.btn_ScreenCount, Qt::LeftButton);
    EXPECT_EQ(state->tx->ScreenCount(), 3);
    EXPECT_EQ(CountItems(form.tv_Main), 18);
    EXPECT_NE(FindItem(form.tv_Main, "Receiver card configuration/Screen 3/Scan configuration"), nullptr);
    EXPECT_EQ(form.tv_Main->currentItem()->text(0), "Send device configuration");

    // A report of the worker reaches the status bar with its progress.
    cfg::tag_SendStatus status;
    status.szMessagestr = "Sending 40%";
    status.bShowProgress = true;
    status.nPercentValue = 40;
    ASSERT_TRUE(state->guard->PostStatus(form.ReportWindow(), status));
    ASSERT_TRUE(PumpUntil([&] { return form.stspnl_Status->text() == "Sending 40%"; }));
    EXPECT_EQ(form.prgrsbr_Progress->value(), 40);
    EXPECT_EQ(state->guard->TakeReport(1), std::nullopt) << "the report is not left behind";

    // Shift+Alt+D on the scan list opens the console (closed again by the timer).
    form.tv_Main->setCurrentItem(
        FindItem(form.tv_Main, "Receiver card configuration/Screen 2/Scan configuration"));
    scan = dynamic_cast<Tfrm_Scan_Mode*>(form.ShownPage());
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->presenter().Screen(), 1);
    EXPECT_EQ(form.GetScreenNo(form.tv_Main->currentItem()), 1);
    EXPECT_EQ(form.GetScreenNo(FindItem(form.tv_Main, "Receiver card configuration/Screen 3")), 2);
    EXPECT_EQ(form.GetScreenNo(FindItem(form.tv_Main, "Firmware maintenance")), -1);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The console is modal: a timer started only now looks for it until it is shown and closes it,
    // however long a busy machine takes to show it.
    bool consoleSeen = false;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* console = dynamic_cast<Tfm_TV_Debug*>(widget);
            if (console == nullptr || !console->isVisible()) continue;
            consoleSeen = console->windowTitle() == "FPGA Debug";
            console->reject();
            closer.stop();
        }
    });
    closer.start();
    scan->lst_ScanList->setFocus();
    QTest::keyClick(scan->lst_ScanList, Qt::Key_D, Qt::ShiftModifier | Qt::AltModifier);
    closer.stop();
    EXPECT_TRUE(consoleSeen);

    // A closed preview hands the screen output back to the host 320 ms later, once.
    form.PreviewWindowClosed();
    EXPECT_TRUE(form.tmr_OpenPlayStatus->isActive());
    EXPECT_EQ(form.tmr_OpenPlayStatus->interval(), 320);
    EXPECT_TRUE(PumpUntil([&] { return !form.tmr_OpenPlayStatus->isActive(); }));

    // Another brand: only the send device remains, and the count cannot be changed.
    state->tx->RxcModeIndex = 2;
    form.RefreshScreenNodes();
    form.ApplyScreenCountEnabled();
    EXPECT_EQ(CountItems(form.tv_Main), 3);
    EXPECT_FALSE(form.cbb_ScreenCount->isEnabled());
    EXPECT_FALSE(form.btn_ScreenCount->isEnabled());

    form.close();
    EXPECT_FALSE(form.isVisible());
}

// The scroll box is as large as the page shown: after the tall display-parameter page the scan page,
// which fits the box, neither scrolls nor hides its buttons below the box's edge.
TEST(MainFormTest, ASmallPageDoesNotScrollAfterALargeOne) {
    LibraryRig rig;
    LibraryState* state = StartWithOneScreen(rig);
    Tfm_Main form(*state, *rig.prompter);
    form.m_nLanguageID = 1;
    form.show();
    form.resize(1100, 560);
    const auto scrolls = [&] {
        QApplication::processEvents();
        return form.scrlbx_Main->verticalScrollBar()->maximum() > 0 ||
               form.scrlbx_Main->horizontalScrollBar()->maximum() > 0;
    };
    const QString screen = "Receiver card configuration/Screen 1/";
    form.tv_Main->setCurrentItem(FindItem(form.tv_Main, screen + "Scan configuration"));
    ASSERT_NE(dynamic_cast<Tfrm_Scan_Mode*>(form.ShownPage()), nullptr);
    ASSERT_FALSE(scrolls()) << "the scan page fits the box on its own";
    form.tv_Main->setCurrentItem(FindItem(form.tv_Main, screen + "Display parameter configuration"));
    ASSERT_NE(dynamic_cast<TDisplayParameterPages*>(form.ShownPage()), nullptr);
    const QSizePolicy display = form.ShownPage()->sizePolicy();
    ASSERT_TRUE(scrolls()) << "the display-parameter page is taller than the box";
    form.tv_Main->setCurrentItem(FindItem(form.tv_Main, screen + "Scan configuration"));
    EXPECT_FALSE(scrolls());
    form.tv_Main->setCurrentItem(FindItem(form.tv_Main, screen + "Display parameter configuration"));
    EXPECT_EQ(form.ShownPage()->sizePolicy(), display) << "the page's own size policy is back";
    form.close();
}

// A value typed into a field of the display-parameter page, then a click on a derived value: the click
// takes the focus, the field ends its entry and the page is refreshed while the click is delivered. The
// label clicked stays and shows the value for what was typed; the program used to crash.
TEST(MainFormTest, AClickOnADerivedValueAfterTypingKeepsTheValue) {
    LibraryRig rig;
    LibraryState* state = StartWithOneScreen(rig);
    Tfm_Main form(*state, *rig.prompter);
    ASSERT_TRUE(ShownActive(form));
    form.tv_Main->setCurrentItem(
        FindItem(form.tv_Main, "Receiver card configuration/Screen 1/Display parameter configuration"));
    auto* display = dynamic_cast<TDisplayParameterPages*>(form.ShownPage());
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->Shown(), nullptr);
    QFormLayout* derived = display->Shown()->form_Derived;
    ASSERT_GT(derived->rowCount(), 0);
    auto* field = qobject_cast<QLineEdit*>(display->Shown()->Editor("Blanking"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "1");
    QPointer<QWidget> value = derived->itemAt(0, QFormLayout::FieldRole)->widget();
    ASSERT_FALSE(value.isNull());
    form.scrlbx_Main->ensureWidgetVisible(value);
    QTest::mouseClick(value, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(field->hasFocus()) << "the click took the focus";
    ASSERT_FALSE(value.isNull());
    EXPECT_FALSE(qobject_cast<QLabel*>(value.data())->text().isEmpty());
    form.close();
}

// In a language whose page names are long (Russian "Настройка параметров отображения") the tree is
// wide enough for each name at its depth: none is cut short with an ellipsis.
TEST(MainFormTest, TreeShowsEveryPageNameWhole) {
    LibraryRig rig;
    LibraryState* state = StartWithOneScreen(rig);
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (const int language : {1, 7}) {
        SCOPED_TRACE(language);
        Tfm_Main form(*state, *rig.prompter);
        form.m_nLanguageID = language;
        form.show();
        ASSERT_TRUE(PumpUntil([&] { return form.tv_Main->topLevelItemCount() > 0; }));
        QApplication::processEvents();
        int checked = 0;
        for (QTreeWidgetItemIterator it(form.tv_Main); *it != nullptr; ++it) {
            const QRect rect = form.tv_Main->visualItemRect(*it);
            const int text = form.tv_Main->fontMetrics().horizontalAdvance((*it)->text(0));
            EXPECT_LE(rect.left() + text, form.tv_Main->viewport()->width()) << (*it)->text(0).toStdString();
            ++checked;
        }
        EXPECT_EQ(checked, 10);
        form.close();
    }
    win::SetTranslationLanguage("en");
}

// Return typed into a page's field ends the entry there: it pressed no button of the window. It used to
// press the screen count's OK, which rebuilt the tree and threw the user back to the first page, or
// whatever button had been clicked last (a search, a send).
TEST(MainFormTest, ReturnInAPageFieldPressesNoButton) {
    LibraryRig rig;
    LibraryState* state = StartWithOneScreen(rig);

    Tfm_Main form(*state, *rig.prompter);
    ASSERT_TRUE(ShownActive(form));
    const QString displayPath = "Receiver card configuration/Screen 1/Display parameter configuration";
    int readBackClicks = 0;
    QObject::connect(form.btn_ReadBackScreen, &QPushButton::clicked, [&] { ++readBackClicks; });

    for (const bool afterAButtonClick : {false, true}) {
        SCOPED_TRACE(afterAButtonClick ? "after a click on Readback" : "on a window just opened");
        if (afterAButtonClick) {
            // A clicked button takes the focus; the prompt it may raise is answered by the rig.
            form.btn_ReadBackScreen->setFocus();
            ASSERT_TRUE(PumpUntil([&] { return form.btn_ReadBackScreen->hasFocus(); }));
            readBackClicks = 0;
        }
        form.tv_Main->setCurrentItem(FindItem(form.tv_Main, displayPath));
        auto* display = dynamic_cast<TDisplayParameterPages*>(form.ShownPage());
        ASSERT_NE(display, nullptr);
        QLineEdit* field = display->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        field->setFocus();
        ASSERT_TRUE(PumpUntil([&] { return field->hasFocus(); }));
        const int itemsBefore = CountItems(form.tv_Main);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        EXPECT_EQ(form.tv_Main->currentItem()->text(0).toStdString(), "Display parameter configuration");
        EXPECT_EQ(form.ShownPage(), display);
        EXPECT_EQ(CountItems(form.tv_Main), itemsBefore);
        EXPECT_EQ(readBackClicks, 0);
        EXPECT_TRUE(form.isVisible());
    }
    form.close();
}

// A report longer than the window is wide (the refusal of a driver chip by the firmware) wraps in the
// status bar: the window keeps its width, and the whole text is shown. It used to widen the window
// past the screen's edge, taking the Send and Save buttons with it.
TEST(MainFormTest, ALongStatusWrapsInsteadOfWideningTheWindow) {
    LibraryRig rig;
    LibraryState* state = StartWithOneScreen(rig);
    Tfm_Main form(*state, *rig.prompter);
    form.m_nLanguageID = 1;
    form.show();
    form.resize(1100, 720);
    form.tv_Main->setCurrentItem(
        FindItem(form.tv_Main, "Receiver card configuration/Screen 1/Scan configuration"));
    QApplication::processEvents();
    const int width = form.width();
    const std::string text =
        "Driver chip <SUM2030> does not support the current software display mode, please upgrade the "
        "receiver card firmware or check the receiver card firmware. The current software switch to the < "
        "High refresh rate display mode >.";
    for (const int percent : {-1, 40}) {
        SCOPED_TRACE(percent);
        form.ShowStatus(text, percent);
        QApplication::processEvents();
        EXPECT_EQ(form.width(), width);
        QLabel* status = form.stspnl_Status;
        ASSERT_LT(status->width(), status->fontMetrics().horizontalAdvance(status->text()))
            << "the text is wider than the window";
        EXPECT_LE(status->mapTo(&form, QPoint(status->width(), 0)).x(), form.width());
        EXPECT_TRUE(PumpUntil([&] { return status->height() >= status->heightForWidth(status->width()); }))
            << "every line is shown: " << status->height() << " of "
            << status->heightForWidth(status->width());
    }
    form.close();
}

// The window on the desktops operators have. Where the screen has the room, the window is as tall as
// the tall display-parameter page needs, also with a report of two lines under it, so that nothing
// scrolls; on a small screen it is as tall as the screen and the page scrolls. Either way its frame
// stays on the screen, and a height the operator gives the window is kept. The test runs on the
// desktops of its table (the test runs named after them); on another it checks only the frame.
TEST(MainFormTest, TheWindowIsTallEnoughForItsPageWithinTheScreen) {
    struct Desktop {
        QSize size;
        bool pageFits;
    };
    const std::vector<Desktop> desktops{{{1920, 1080}, true}, {{1280, 720}, false}};
    // The font of a desktop's usual size (the offscreen platform's is smaller), for this test only.
    struct KeepFont {
        const QFont kept = QApplication::font();
        ~KeepFont() { QApplication::setFont(kept); }
    } keep;
    QFont desktopFont = keep.kept;
    desktopFont.setPointSize(11);
    QApplication::setFont(desktopFont);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const auto desktop = std::find_if(desktops.begin(), desktops.end(),
                                      [&](const Desktop& d) { return d.size == room.size(); });
    LibraryRig rig;
    LibraryState* state = StartWithOneScreen(rig);
    Tfm_Main form(*state, *rig.prompter);
    form.m_nLanguageID = 1;
    form.show();
    const auto onScreen = [&] {  // from the top of its frame to the bottom
        QApplication::processEvents();
        const QRect frame = form.frameGeometry();
        return frame.top() >= room.top() && frame.bottom() <= room.bottom();
    };
    const auto scrolls = [&] {
        QApplication::processEvents();
        return form.scrlbx_Main->verticalScrollBar()->maximum() > 0;
    };
    EXPECT_TRUE(onScreen()) << "as it opens";
    const QString screen = "Receiver card configuration/Screen 1/";
    form.tv_Main->setCurrentItem(FindItem(form.tv_Main, screen + "Display parameter configuration"));
    ASSERT_NE(dynamic_cast<TDisplayParameterPages*>(form.ShownPage()), nullptr);
    EXPECT_TRUE(onScreen()) << "on the display-parameter page";
    if (desktop != desktops.end()) {
        EXPECT_EQ(scrolls(), !desktop->pageFits);
        if (!desktop->pageFits) {
            EXPECT_EQ(form.frameGeometry().height(), room.height());
        }
    }
    form.ShowStatus("The first line of a report\nand its second line", -1);
    EXPECT_TRUE(onScreen()) << "with a report of two lines";
    if (desktop != desktops.end()) {
        EXPECT_EQ(scrolls(), !desktop->pageFits);
    }

    // The operator's height stays when the next page is shown.
    form.resize(form.width(), 500);
    form.tv_Main->setCurrentItem(FindItem(form.tv_Main, screen + "Scan configuration"));
    form.tv_Main->setCurrentItem(FindItem(form.tv_Main, screen + "Display parameter configuration"));
    QApplication::processEvents();
    EXPECT_EQ(form.height(), 500);
    EXPECT_TRUE(scrolls());
    form.close();
}

}  // namespace
}  // namespace kav::cfgwin
