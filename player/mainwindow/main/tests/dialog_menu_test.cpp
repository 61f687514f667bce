// The schedule dialogs as an operator reaches them: from their menu items, one value changed, OK.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "platform/win/gettext.h"
#include "player/dialogs/about/about_form.h"
#include "player/dialogs/adjustlight/adjust_light_form.h"
#include "player/dialogs/adjustpower/adjust_power_form.h"
#include "player/dialogs/info/info_form.h"
#include "player/dialogs/presentation/presentation_form.h"
#include "player/dialogs/softset/soft_set_form.h"
#include "player/dialogs/testpattern/test_pattern_forms.h"
#include "player/dialogs/usermanage/user_forms.h"
#include "player/foundation/settings/settings_file.h"
#include "player/foundation/shared/version_text.h"
#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"

namespace kav::mainwindow {
namespace {

using testing::MainWindowHarness;

// Triggers menu item `name` and runs `edit` on the modal dialog of type D it opens.
template <class D>
bool OpenFromMenu(TMain& window, const char* name, const std::function<void(D&)>& edit) {
    // The result is false in two cases: the window has no action of that name, or no dialog of
    // type D came up.
    QAction* item = window.findChild<QAction*>(name);
    if (item == nullptr) return false;
    bool seen = false;
    // Owned here, so that it never fires after this returns (when the item opened no dialog).
    QTimer opened;
    // The timer is started before trigger(), which does not return while a modal dialog is open.
    // The timeout is therefore handled by the dialog's own event loop, where the dialog is already
    // the active modal widget.
    opened.setSingleShot(true);
    QObject::connect(&opened, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (auto* d = dynamic_cast<D*>(dialog)) {
            seen = true;
            // `edit` must close the dialog by OK, Cancel, Close or reject(); otherwise trigger()
            // does not come back and the test hangs.
            edit(*d);
        } else if (dialog != nullptr) {
            // A dialog of another type is closed too, so that trigger() returns and the caller
            // gets false instead of a hang.
            dialog->reject();
        }
    });
    opened.start(0);
    item->trigger();
    return seen;
}

TEST(DialogMenu, BrightnessDialogStoresTheChangedLevel) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::Tfrm_AdjustLight>(w, "N23", [](kav::dialogs::Tfrm_AdjustLight& d) {
        d.spnManual->setValue(42);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    EXPECT_EQ(h.settings->ManulLightValue, 42);
    // Fresh settings filled from the file show that OK wrote the value to disk and did not only
    // change it in memory.
    kav::foundation::KavrinovaSettings back;
    kav::foundation::LoadGlobalSettings(back, h.folder / "KavrinovaConfig.ini");
    EXPECT_EQ(back.ManulLightValue, 42);
}

TEST(DialogMenu, BrightnessResultGoesToTheResultPanelAndTheLinkStateStays) {
    MainWindowHarness h(1);
    std::vector<int32_t> sent;
    // Set before Create(), as in every test here that replaces a service, so that the window is
    // built with the stub in place.
    h.customize = [&sent](MainWindowServices& s) {
        s.library.sendManualBrightness = [&sent](int32_t percent) {
            sent.push_back(percent);
            // The stub answers with a failure text, which makes it easy to recognise in the result
            // panel below.
            return std::string("Adjust Lights failed");
        };
    };
    TMain& w = h.Create();
    // isVisible() is true only for a child of a window that is itself shown, so the check of the
    // link panel at the end depends on this.
    w.show();
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::Tfrm_AdjustLight>(w, "N23", [](kav::dialogs::Tfrm_AdjustLight& d) {
        d.spnManual->setValue(60);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    // Comparing the whole list shows both the level and that one OK sends it exactly once.
    EXPECT_EQ(sent, std::vector<int32_t>{60});
    EXPECT_EQ(w.StatusPanelText(1), "Adjust Lights failed");
    // A status-bar message would hide both panels, the link state too, until the next message.
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty()) << w.statusBar()->currentMessage().toStdString();
    auto* linkPanel = w.statusBar()->findChild<QLabel*>("StatusPanel0");
    ASSERT_NE(linkPanel, nullptr);
    EXPECT_TRUE(linkPanel->isVisible());
}

TEST(DialogMenu, PowerDialogStoresTheChangedTime) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::Tfrm_Adjustpower>(w, "N27", [](kav::dialogs::Tfrm_Adjustpower& d) {
        // Times are typed as four digits, hours then minutes, without a colon. Row 0 of the table
        // is stored as element 0 of TimePower_start.
        d.tblTimes->item(0, kav::dialogs::Tfrm_Adjustpower::kOn)->setText("0615");
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    EXPECT_EQ(h.settings->TimePower_start[0], "0615");
    kav::foundation::KavrinovaSettings back;
    kav::foundation::LoadGlobalSettings(back, h.folder / "KavrinovaConfig.ini");
    EXPECT_EQ(back.TimePower_start[0], "0615");
}

TEST(DialogMenu, PowerDialogStaysOpenOnAnInconsistentEntry) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    bool stayedOpen = false;
    ASSERT_TRUE(
        OpenFromMenu<kav::dialogs::Tfrm_Adjustpower>(w, "N27", [&](kav::dialogs::Tfrm_Adjustpower& d) {
            // Hour 25 does not exist, so OK has to refuse the entry, ask once and leave the dialog
            // open.
            d.tblTimes->item(0, kav::dialogs::Tfrm_Adjustpower::kOn)->setText("2500");
            QTest::mouseClick(d.btnOK, Qt::LeftButton);
            // Visibility has to be noted here, between the two clicks: by the time OpenFromMenu
            // returns, the dialog is closed in either case.
            stayedOpen = d.isVisible();
            // The refused OK left the modal loop running; Cancel ends it so that the menu item's
            // trigger() can return.
            QTest::mouseClick(d.btnCancel, Qt::LeftButton);
        }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(h.prompter->asked().size(), 1u);
    // This is the value from before the dialog was opened: neither the refused OK nor the Cancel
    // stored "2500".
    EXPECT_EQ(h.settings->TimePower_start[0], "0700");
}

TEST(DialogMenu, VersionDialogShowsTheProgramVersion) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    std::string shown;
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::Tfrm_About>(w, "LedA1", [&shown](kav::dialogs::Tfrm_About& d) {
        // The text is copied out while the dialog is open; the checks after OpenFromMenu must not
        // touch the dialog any more.
        shown = d.lblVersion->text().toStdString();
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    EXPECT_EQ(shown, kav::dialogs::AboutText(kav::foundation::GetExeVersionText()));
    // The comparison above takes its expected text from AboutText, so a literal is checked as
    // well, in case that function loses the word.
    EXPECT_NE(shown.find("Version "), std::string::npos);
}

TEST(DialogMenu, AboutShowsTheProgramNameAndVersion) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    std::string shown;
    std::string title;
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::Tfrm_About>(w, "N9", [&](kav::dialogs::Tfrm_About& d) {
        shown = d.lblVersion->text().toStdString();
        title = d.windowTitle().toStdString();
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    EXPECT_EQ(title, "About");
    // rfind with position 0 can match only at the very start, so this reads as "begins with the
    // program name on a line of its own".
    EXPECT_EQ(shown.rfind("Kavrinova\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("Version " + kav::foundation::GetExeVersionText()), std::string::npos) << shown;
}

TEST(DialogMenu, NotificationWindowSavesTheBannerTextOnPlay) {
    MainWindowHarness h(2);
    TMain& w = h.Create();
    QAction* item = w.findChild<QAction*>("Notificationmanagement1");
    ASSERT_NE(item, nullptr);
    // This window is not modal: trigger() returns while it stays open, so the test works on it
    // directly and does not go through OpenFromMenu.
    item->trigger();
    auto* info = dynamic_cast<kav::dialogs::TfrmInfo*>(w.findChild<QWidget*>("frmInfo"));
    ASSERT_NE(info, nullptr);
    // The box has one entry a screen in the order of the settings. Entry 1 is therefore
    // screens[1], and choosing it below comes back from the file as p_windowid 1.
    ASSERT_EQ(info->ComboBox1->count(), 2);
    EXPECT_EQ(info->ComboBox1->itemText(1).toStdString(), h.settings->screens[1].iname);
    item->trigger();  // a second open brings the same window up
    EXPECT_EQ(w.findChildren<QWidget*>("frmInfo").size(), 1);

    info->ComboBox1->setCurrentIndex(1);
    info->edtText->setText("Closing at six");
    QTest::mouseClick(info->btnPlay, Qt::LeftButton);
    EXPECT_EQ(h.settings->notification.p_text, "Closing at six");
    // The banner's height is measured from the message in its font: twice the size, about twice as high.
    const int32_t height = h.settings->notification.p_height;
    EXPECT_GT(height, 0);
    info->spnFontSize->setValue(h.settings->notification.p_font_size * 2);
    QTest::mouseClick(info->btnPlay, Qt::LeftButton);
    // The bounds allow for rounding and line spacing in the font: from a height of 40 the new one
    // must lie between 60 and 100, with 80 as the exact double.
    EXPECT_GT(h.settings->notification.p_height, height * 3 / 2);
    EXPECT_LT(h.settings->notification.p_height, height * 5 / 2);
    // Read back after the second Play, so the file must still hold the text and the screen once
    // the banner has been played with another font size.
    kav::foundation::KavrinovaSettings back;
    kav::foundation::LoadNotificationSettings(back, h.folder / "KavrinovaConfig.ini");
    EXPECT_EQ(back.notification.p_text, "Closing at six");
    EXPECT_EQ(back.notification.p_windowid, 1);

    info->edtText->clear();  // an empty text is refused and not stored
    QTest::mouseClick(info->btnPlay, Qt::LeftButton);
    // One question in the whole test: the two earlier Plays with a text asked nothing, and only
    // the empty one did.
    EXPECT_EQ(h.prompter->asked().size(), 1u);
    EXPECT_EQ(h.settings->notification.p_text, "Closing at six");
    info->close();
}

TEST(DialogMenu, NotificationWindowOpensOverTheMainWindowAndNotOverThePlayWindow) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.show();
    // Both geometry checks can hold together only while this rectangle has room for the
    // notification window outside the play window's. Keep that in mind when changing these numbers
    // or the window's size.
    w.setGeometry(320, 240, 900, 520);
    QAction* item = w.findChild<QAction*>("Notificationmanagement1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* info = w.findChild<QWidget*>("frmInfo");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isVisible());
    // The banner runs in the play window at the screen's desktop rectangle: the window that starts it
    // must leave that place free, and it opens over the window it came from.
    const kav::foundation::screenlist& led = h.settings->screens[0];
    const QRect playWindow(led.ileft, led.itop, led.iwidth, led.iheight);
    // The stored screen rectangle and the window's geometry are both in desktop coordinates, so
    // they can be compared directly.
    EXPECT_FALSE(info->geometry().intersects(playWindow))
        << info->geometry().x() << "," << info->geometry().y();
    EXPECT_TRUE(w.geometry().contains(info->geometry()))
        << info->geometry().x() << "," << info->geometry().y() << " " << info->width() << "x"
        << info->height();
    info->close();
}

TEST(DialogMenu, OpenNotificationWindowFollowsALanguageSwitchAndKeepsTheTypedText) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.findChild<QAction*>("Notificationmanagement1")->trigger();
    auto* info = dynamic_cast<kav::dialogs::TfrmInfo*>(w.findChild<QWidget*>("frmInfo"));
    ASSERT_NE(info, nullptr);
    info->edtText->setText("Closing at six");
    // Taken before the switch, to show that the button really changes from "Stop" to "Stopp" and
    // was not German from the start.
    const std::string english = info->btnStop->text().toStdString();

    w.L_LanguageClick(10);  // German
    const std::string title = info->windowTitle().toStdString();
    const std::string stop = info->btnStop->text().toStdString();
    const std::string loop = info->chkLoop->text().toStdString();
    const std::string typed = info->edtText->text().toStdString();
    // The German texts are copied first and the language is put back before anything is checked.
    // Other tests here, such as the one that expects the title "About", rely on English.
    w.L_LanguageClick(1);
    info->close();

    EXPECT_EQ(english, "Stop");
    EXPECT_EQ(title, "Benachrichtigungen verwalten");
    EXPECT_EQ(stop, "Stopp");
    EXPECT_EQ(loop, "Bis zum Stoppen wiederholen");
    EXPECT_EQ(typed, "Closing at six");
}

// A banner never edited started with the English words "please input text!" in every language.
// They are shown in the interface language and follow a language switch; words of the operator's stay.
TEST(DialogMenu, NotificationWindowShowsTheUntouchedBannerWordsInTheInterfaceLanguage) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    struct Language {
        int32_t id;
        const char* words;
    };
    // English comes last, so the loop also covers the way back from a translation and leaves the
    // window in English.
    const Language languages[] = {
        {3, "請輸入文字！"}, {15, "Unesite tekst!"}, {16, "Lütfen metin girin!"}, {1, "please input text!"}};
    MainWindowHarness h(1);
    TMain& w = h.Create();
    // The window is opened in a language other than English, so its first words must already be
    // translated when it is built, not just after a switch. The first pass of the loop then picks
    // the same language again.
    w.L_LanguageClick(3);
    w.findChild<QAction*>("Notificationmanagement1")->trigger();
    auto* info = dynamic_cast<kav::dialogs::TfrmInfo*>(w.findChild<QWidget*>("frmInfo"));
    ASSERT_NE(info, nullptr);
    for (const Language& l : languages) {
        SCOPED_TRACE(l.id);
        w.L_LanguageClick(l.id);
        EXPECT_EQ(info->edtText->text().toStdString(), l.words);
    }
    // From here on the text is the operator's own and no longer the untouched default, so the next
    // switch must leave it alone.
    info->edtText->setText("Closing at six");
    w.L_LanguageClick(16);
    EXPECT_EQ(info->edtText->text().toStdString(), "Closing at six");
    info->close();

    // The text is put straight into the settings and the window opened again, which tests the path
    // from stored words to the field without any typing.
    h.settings->notification.p_text = "Closing at six";  // stored words are shown as they are
    w.findChild<QAction*>("Notificationmanagement1")->trigger();
    // Looked up anew because the window was closed above; the old pointer must not be relied on
    // after that.
    info = dynamic_cast<kav::dialogs::TfrmInfo*>(w.findChild<QWidget*>("frmInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->edtText->text().toStdString(), "Closing at six");
    w.L_LanguageClick(1);
    info->close();
}

// The notification window's fields were shown without their captions: the operator saw a bare
// number box for the font size and another for the times. Every field is named, in English and after
// a language switch.
TEST(DialogMenu, NotificationWindowNamesItsFields) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.findChild<QAction*>("Notificationmanagement1")->trigger();
    auto* info = dynamic_cast<kav::dialogs::TfrmInfo*>(w.findChild<QWidget*>("frmInfo"));
    ASSERT_NE(info, nullptr);
    auto* form = qobject_cast<QFormLayout*>(info->layout());
    ASSERT_NE(form, nullptr);
    // Goes through the form layout, so it finds the caption that belongs to the field's own row. A
    // field without a label gives a readable text, and the check fails with it instead of reading
    // through a null pointer.
    auto caption = [form](QWidget* field) {
        const auto* label = qobject_cast<QLabel*>(form->labelForField(field));
        return label ? label->text().toStdString() : std::string("(no caption)");
    };
    struct Field {
        QWidget* field;
        const char* english;
        const char* german;
    };
    // "Text" is the same word in both languages, so that row proves only that a caption exists;
    // the other three show that the captions follow the switch.
    const Field fields[] = {{info->ComboBox1, "Screen", "Bildschirm"},
                            {info->edtText, "Text", "Text"},
                            {info->spnFontSize, "Font size", "Schriftgröße"},
                            {info->spnLoopTimes, "Times", "Wiederholungen"}};
    for (const Field& f : fields)
        EXPECT_EQ(caption(f.field), f.english);
    // The window stays open and the same field pointers are used again, so the switch has to
    // rename the captions in place.
    w.L_LanguageClick(10);  // German
    for (const Field& f : fields)
        EXPECT_EQ(caption(f.field), f.german);
    w.L_LanguageClick(1);
    info->close();
}

TEST(DialogMenu, SoftwareOptionsAddAScreenAfterTheAdministratorPassword) {
    MainWindowHarness h(1);
    int asked = 0;
    h.customize = [&asked](MainWindowServices& s) {
        // Counting the calls lets the test show that the password is asked exactly once for the
        // whole command, not again for the OK.
        s.questions.askAdminPassword = [&asked] {
            ++asked;
            return true;
        };
    };
    TMain& w = h.Create();
    ASSERT_EQ(w.screens().Count(), 1);
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::TfrmSoftSet>(w, "S2", [](kav::dialogs::TfrmSoftSet& d) {
        d.seScreenCount->setValue(2);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.screens().Count(), 2);
    // The main window is not shown in this test, so isVisible() would be false whatever the
    // button's state. isVisibleTo() tells whether the button would appear with the window.
    EXPECT_TRUE(w.findChild<QWidget*>("TBtn_PLAYALL")->isVisibleTo(&w));
    kav::foundation::KavrinovaSettings back;
    kav::foundation::LoadGlobalSettings(back, h.folder / "KavrinovaConfig.ini");
    EXPECT_EQ(back.WndRectCount, 2);
    // The list must have two entries before entry 1 is read, hence ASSERT. The new screen's name
    // ends in its index plus one: index 1 gives "LED2".
    ASSERT_EQ(back.screens.size(), 2u);
    EXPECT_EQ(back.screens[1].iname, "LED2");
}

// With the play windows hidden (the Hide button), a screen added in Software Options showed its play
// window over the desktop while the button still offered to show the windows. The new screen's window
// stays hidden with the others, and shows with them.
TEST(DialogMenu, ScreenAddedWhilePlayWindowsAreHiddenStaysHidden) {
    MainWindowHarness h(1);
    h.customize = [](MainWindowServices& s) { s.questions.askAdminPassword = [] { return true; }; };
    TMain& w = h.Create();
    // The test calls the steps of showing the window itself, so it does not wait for a timer; the
    // Hide button has to be enabled after them.
    w.FormShow();
    w.Timer_showTimer();
    QToolButton* hide = testing::Button(w, "TBtn_Hidewindow");
    ASSERT_TRUE(hide->isEnabled());
    hide->click();
    ASSERT_TRUE(w.PlayWindowsHidden());
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::TfrmSoftSet>(w, "S2", [](kav::dialogs::TfrmSoftSet& d) {
        d.seScreenCount->setValue(2);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    ASSERT_EQ(w.screens().Count(), 2);
    // A renderer shows its picture either in a host form or, when it has none, in its own window.
    // The lambda asks the one that is in use, and a window not made yet counts as hidden.
    auto shown = [&w](int screen) {
        const kav::render::TPlayD3DRender* renderer = w.playWindows().gscreenrender(screen);
        if (const kav::render::THostForm* form = renderer->g_frmscrollbar()) return form->IsFormVisible();
        return renderer->Fd3dWindow() != nullptr && renderer->Fd3dWindow()->isVisible();
    };
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    // The same button now shows the windows again, and the added screen must come up together with
    // the first one.
    hide->click();
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(1));
}

TEST(DialogMenu, AddedScreensLeaveTheShownScreensFrameInPlace) {
    MainWindowHarness h(1);
    h.customize = [](MainWindowServices& s) { s.questions.askAdminPassword = [] { return true; }; };
    TMain& w = h.Create();
    w.show();
    QTreeWidget* tree = testing::ScreenTree(w, 0);
    tree->setCurrentItem(tree->topLevelItem(0));  // the screen itself: its frame is shown
    // Kept as a pointer, so the last check compares the very same page and would notice another
    // frame that merely looks alike.
    QWidget* shown = testing::FrameStack(w)->currentWidget();
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::TfrmSoftSet>(w, "S2", [](kav::dialogs::TfrmSoftSet& d) {
        // From one screen to three: two pages are added in a single OK, and neither may take over
        // the frame area.
        d.seScreenCount->setValue(3);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    ASSERT_EQ(w.screens().Count(), 3);
    EXPECT_EQ(w.CurrentScreen(), 0);
    // The frame belongs to what the shown tree selects, not to the last added screen's page.
    EXPECT_EQ(testing::FrameStack(w)->currentWidget(), shown);
}

TEST(DialogMenu, SetupCommandsStayClosedWithoutTheAdministratorPassword) {
    MainWindowHarness h(1);
    h.customize = [](MainWindowServices& s) { s.questions.askAdminPassword = [] { return false; }; };
    TMain& w = h.Create();
    for (const char* item : {"S2", "U1"}) {
        // D is QDialog here, so a dialog of whatever class counts as opened. If one does come up,
        // it is rejected, and the test fails instead of hanging.
        EXPECT_FALSE(OpenFromMenu<QDialog>(w, item, [](QDialog& d) { d.reject(); })) << item;
    }
}

TEST(DialogMenu, UserManagementOpensBehindThePassword) {
    MainWindowHarness h(1);
    h.customize = [](MainWindowServices& s) { s.questions.askAdminPassword = [] { return true; }; };
    TMain& w = h.Create();
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::TfrmUserManage>(w, "U1", [](kav::dialogs::TfrmUserManage& d) {
        // A click toggles the box. It starts unchecked, so after OK the setting must be true.
        d.chkLogon->click();
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    EXPECT_TRUE(h.settings->UserCheck);
}

TEST(DialogMenu, GridTestOpensOverTheTestWindow) {
    MainWindowHarness h(1);
    int windows = 0;
    int grids = 0;
    h.customize = [&](MainWindowServices& s) {
        // The stubs stand in for the real test window and its drawing; they only count how often
        // they are called, so no window appears on the desktop.
        s.helpers.createTestWindow = [&](int32_t, int32_t, int32_t, int32_t, bool, const std::string&) {
            ++windows;
            return 1;
        };
        s.helpers.freeTestWindow = [] {};
        s.helpers.testPatterns.showlinemode = [&](const ProbixLineRecord&) {
            ++grids;
            return 0;
        };
    };
    TMain& w = h.Create();
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::TFrm_gridtest>(w, "N2G1", [](kav::dialogs::TFrm_gridtest& d) {
        // One click is one change and must cause one more drawing; closing the dialog must add
        // none, or the count of two below fails.
        d.chkOblique->click();
        QTest::mouseClick(d.btnClose, Qt::LeftButton);
    }));
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(grids, 2);  // on opening, and for the change
}

TEST(DialogMenu, ColourTestSendsTheManualColourToTheTestWindow) {
    MainWindowHarness h(1);
    // Keeps just the two arguments that the checks compare: the mode and the green value.
    struct Shown {
        int32_t mode;
        uint8_t green;
    };
    std::vector<Shown> shown;
    h.customize = [&](MainWindowServices& s) {
        s.helpers.createTestWindow = [](int32_t, int32_t, int32_t, int32_t, bool, const std::string&) {
            return 1;
        };
        s.helpers.freeTestWindow = [] {};
        // Green is the fourth argument, after the mode and two other bytes; the order matters for
        // what is recorded.
        s.helpers.testPatterns.showcolormode = [&](int32_t mode, uint8_t, uint8_t, uint8_t green, uint8_t) {
            shown.push_back({mode, green});
            return 0;
        };
    };
    TMain& w = h.Create();
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::TFrm_ColorTest>(w, "N34", [](kav::dialogs::TFrm_ColorTest& d) {
        d.rbManual->click();
        d.chkGreen->click();
        QTest::mouseClick(d.btnClose, Qt::LeftButton);
    }));
    // ASSERT and not EXPECT, because size() is unsigned: with fewer than two entries, size() - 2
    // would wrap round and index far outside the vector.
    ASSERT_GE(shown.size(), 3u);  // on opening, the mode change and the green change
    const auto manual = static_cast<int32_t>(kav::dialogs::ColorChange::Manual);
    EXPECT_EQ(shown[shown.size() - 2].mode, manual);
    EXPECT_EQ(shown.back().mode, manual);
    // The last two calls lie on either side of the click on the green box, so their green values
    // must differ while the mode stays manual.
    EXPECT_NE(shown.back().green, shown[shown.size() - 2].green);
}

TEST(DialogMenu, PresentationWindowShowsTheFileOnTheChosenScreen) {
    MainWindowHarness h(2);
    std::vector<std::string> opened;
    h.customize = [&](MainWindowServices& s) {
        // The file, left edge and width go into one line of text; the top and height are ignored.
        s.helpers.presentation.OpenPPT = [&](const char* file, int32_t left, int32_t, int32_t width,
                                             int32_t) {
            opened.push_back(std::string(file) + " at " + std::to_string(left) + " width " +
                             std::to_string(width));
            return 3;
        };
        // Closing is recorded in the same list as opening, so the final comparison also checks the
        // order of the two.
        s.helpers.presentation.ClosePPT = [&] {
            opened.push_back("closed");
            return 1;
        };
    };
    TMain& w = h.Create();
    const auto& screens = h.settings->screens;
    ASSERT_EQ(screens.size(), 2u);
    ASSERT_TRUE(OpenFromMenu<kav::dialogs::TfrmSildor>(w, "powerpointplay1", [](kav::dialogs::TfrmSildor& d) {
        EXPECT_EQ(d.ComboBox1->count(), 2);
        // Screen 1 is chosen, not the first one, so a presentation that ignored the choice would
        // show up by the left edge of screens[0].
        d.ComboBox1->setCurrentIndex(1);
        d.edtFile->setText("/talks/deck.pptx");
        QTest::mouseClick(d.btnOpen, Qt::LeftButton);
        QTest::mouseClick(d.btnClose, Qt::LeftButton);
    }));
    // The whole list is compared: the file is opened once, at the second screen's left edge and
    // width, and closed once after that.
    EXPECT_EQ(opened, (std::vector<std::string>{"/talks/deck.pptx at " + std::to_string(screens[1].ileft) +
                                                    " width " + std::to_string(screens[1].iwidth),
                                                "closed"}));
}

}  // namespace
}  // namespace kav::mainwindow
