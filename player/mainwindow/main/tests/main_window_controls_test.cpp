// The main window's screen control, link status, sensor readings and languages, driven through its
// menu items and messages with the configuration-library double.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>
#include <iterator>

#include "platform/win/gettext.h"
#include "player/dialogs/adjustpower/adjust_power_form.h"
#include "player/foundation/binding/host_state.h"
#include "player/foundation/binding/tunora_entry_points.h"
#include "player/foundation/binding/window_messages.h"
#include "player/mainwindow/busy/busy_indicator.h"
#include "player/mainwindow/languages/languages.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/app_context.h"
#include "player/output/gigabit/gigabit_output.h"
#include "player/output/gigabit/tests/recording_transport.h"

namespace kav::mainwindow {
namespace {

using testing::MainWindowHarness;
using testing::PlayStarted;

struct LibraryDouble {
    LibraryDouble() {
        handle = ::dlopen(KAV_TUNORA_DOUBLE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) entries = kav::foundation::BindTunoraEntryPoints(handle);
    }
    template <class Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(::dlsym(handle, name));
    }
    void SetResult(const char* name, int32_t result) const {
        Get<void (*)(const char*, int32_t)>("TunoraDouble_SetResult")(name, result);
    }
    std::string TakeCalls() const {
        std::string buffer(65536, '\0');
        const int32_t n = Get<int32_t (*)(char*, int32_t)>("TunoraDouble_TakeCalls")(buffer.data(), 65536);
        buffer.resize(static_cast<std::size_t>(n));
        return buffer;
    }
    void* handle = nullptr;
    kav::foundation::TunoraEntryPoints entries;
};

LibraryDouble& Double() {
    static LibraryDouble library;
    return library;
}

class MainWindowControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Double().handle, nullptr);
        Double().TakeCalls();
        harness.customize = [this](MainWindowServices& services) {
            services.library.tunora = &Double().entries;
            services.library.host = &host;
            services.system.systemLanguageId = [] { return 1; };
        };
    }
    void Pump() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    kav::foundation::HostState host;
    MainWindowHarness harness{1};
};

TEST_F(MainWindowControlsTest, DisplayCommandsReportTheirResultInTheStatusBarWithItsColour) {
    TMain& window = harness.Create();
    host.connected = true;
    Double().SetResult("Send_Current_BlackStatus", 0);
    testing::MenuItem(window, "SPowerOn")->trigger();
    EXPECT_EQ(Double().TakeCalls(), "Send_Current_BlackStatus(1)\n");
    EXPECT_EQ(window.StatusPanelText(1), "Software Power On successfully");
    EXPECT_EQ(window.StatusPanelColour(), 0x3399FFu);

    Double().SetResult("Send_ScreenLock", 1);
    testing::MenuItem(window, "tmi_lock")->trigger();
    EXPECT_EQ(Double().TakeCalls(), "Send_ScreenLock(1)\n");
    EXPECT_EQ(window.StatusPanelText(1),
              "Lock current screen failed Is communication, please try again later");
    EXPECT_EQ(window.StatusPanelColour(), 0xFF0000u);
    Double().SetResult("Send_ScreenLock", 0);
}

// Message 2034, the busy indicator become visible, runs the screen commands its opcode names without
// another indicator: 2 switches the screen on by software, 5 locks (lParam 1) or unlocks it.
TEST_F(MainWindowControlsTest, BusyVisibleMessageRunsTheScreenCommandsOfItsOpcode) {
    TMain& window = harness.Create();
    host.connected = true;
    Double().SetResult("Send_Current_BlackStatus", 0);
    Double().SetResult("Send_ScreenLock", 0);
    Double().TakeCalls();
    const std::pair<std::pair<kav::win::WParam, kav::win::LParam>, const char*> cases[] = {
        {{2, 0}, "Send_Current_BlackStatus(1)\n"},
        {{5, 1}, "Send_ScreenLock(1)\n"},
        {{5, 0}, "Send_ScreenLock(0)\n"},
        {{5, 7}, "Send_ScreenLock(0)\n"},
        {{0, 0}, ""},
        {{-1, 0}, ""},
    };
    for (const auto& [message, calls] : cases) {
        kav::win::SendMessage(window.Handle(), kav::foundation::kMsgBusyVisible, message.first,
                              message.second);
        EXPECT_EQ(Double().TakeCalls(), calls) << message.first << ", " << message.second;
        EXPECT_EQ(WaitForm() != nullptr && WaitForm()->IsRunning(), false);
    }
    EXPECT_EQ(window.StatusPanelText(1), "Unlock current screen successfully");
}

TEST_F(MainWindowControlsTest, PowerDialogBackInManualModeSwitchesTheScreenOn) {
    // A timed schedule may have switched the screen off; choosing manual mode must not leave it dark.
    harness.settings->PowerMode = 1;
    harness.settings->TimePowerCheck[0] = true;
    harness.settings->TimePower_start[0] = "0800";
    harness.settings->TimePower_end[0] = "0900";
    TMain& window = harness.Create();
    host.connected = true;
    Double().SetResult("Send_Current_BlackStatus", 0);
    Double().TakeCalls();
    bool opened = false;
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&opened] {
        if (auto* dialog = dynamic_cast<kav::dialogs::Tfrm_Adjustpower*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->cbMode->setCurrentIndex(0);
            dialog->btnOK->click();
        }
    });
    answer.start(0);
    testing::MenuItem(window, "N27")->trigger();
    ASSERT_TRUE(opened);
    EXPECT_EQ(harness.settings->PowerMode, 0);
    EXPECT_EQ(Double().TakeCalls(), "Send_Current_BlackStatus(1)\n");
    EXPECT_EQ(window.StatusPanelText(1), "Software Power On successfully");
    EXPECT_FALSE(testing::Timer(window, "Timer_power")->isActive());
}

TEST_F(MainWindowControlsTest, ReplayedCp210xEventShowsTheLinkConnected) {
    TMain& window = harness.Create();
    host.setSerialPort("/dev/ttyUSB0");
    host.setUsbAdapterTypeText("CP210X");
    std::ifstream in(
        std::string(KAV_SOURCE_DIR) + "/player/mainwindow/linkstatus/tests/data/cp210x_add.uevent",
        std::ios::binary);
    const std::string uevent{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    window.OnUsbUevent(uevent);
    EXPECT_TRUE(host.connected.load());
    EXPECT_EQ(window.StatusPanelText(0), "Sending card mode CONNECTED");
    // The library's report of a lost link (2063, lParam 1).
    kav::win::SendMessage(window.Handle(), kav::foundation::kLinkStateMessage, 0, 1);
    EXPECT_EQ(window.StatusPanelText(0), "Sending card mode UNCONNECTED");
}

TEST_F(MainWindowControlsTest, SensorReadingsReachTheSensorElementsThroughTheContext) {
    TMain& window = harness.Create();
    EXPECT_EQ(kav::model::CurrentAppContext().SensorReadings().temperature1Celsius, "Unknow");
    Double().Get<void (*)(int32_t, int32_t, const char*, const char*)>("TunoraDouble_SetTemperature")(
        0, 1, "21.5", "70.7");
    Double().Get<void (*)(int32_t, int32_t, const char*)>("TunoraDouble_SetHumidity")(1, 1, "48.0");
    host.connected = true;
    window.Timer_SensorchkTimer();
    const kav::model::SensorTexts texts = kav::model::CurrentAppContext().SensorReadings();
    EXPECT_EQ(texts.temperature1Celsius, "21.5");
    EXPECT_EQ(texts.temperature1Fahrenheit, "70.7");
    EXPECT_EQ(texts.temperature2Celsius, "Unknow");
    EXPECT_EQ(texts.humidity1, "Unknow");
    EXPECT_EQ(texts.humidity2, "48.0");
}

TEST_F(MainWindowControlsTest, GigabitOutputFollowsTheWindowsMessages) {
    auto transport = std::make_shared<kav::output::testing_support::RecordingTransport>();
    harness.customize = [this, transport](MainWindowServices& services) {
        services.library.tunora = &Double().entries;
        services.library.host = &host;
        services.gigabitTransport = transport;
    };
    host.gigabitMode = true;
    host.connected = true;
    host.setGigabitAdapterName("veth-test");
    TMain& window = harness.Create();
    kav::output::GigabitOutput& output = window.gigabitOutput();
    output.startgibitsend();
    ASSERT_NE(output.Sender(), nullptr);
    const std::vector<uint8_t> pixels(64 * 32 * 4, 0x11);
    const kav::output::BgraFrame frame{pixels.data(), 64, 32, 64 * 4};
    // A frame is taken only once the window has handled 2056 and opened the next round, and the
    // sender posts 2056 after its transmit: put the frame again while pumping until the batch is out.
    const auto putUntilBatch = [&](std::size_t n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (transport->BatchCount() < n && std::chrono::steady_clock::now() < deadline) {
            Pump();
            output.PutScreenFrame(0, frame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return transport->BatchCount() >= n;
    };
    ASSERT_TRUE(putUntilBatch(2));  // start frame, first cycle
    ASSERT_TRUE(putUntilBatch(3));

    // The library takes the adapter (2057) and gives it back (2058): the same sender goes on.
    // The loop's last frame may open one more batch before the pause: what counts is that nothing is
    // sent once the pause has returned.
    auto* before = output.Sender();
    kav::win::SendMessage(window.Handle(), kav::foundation::kGigabitOutputStopMessage, 0, 0);
    const std::size_t atPause = transport->BatchCount();
    EXPECT_FALSE(output.RendererFeed());
    output.PutScreenFrame(0, frame);
    Pump();
    EXPECT_EQ(transport->BatchCount(), atPause);
    kav::win::SendMessage(window.Handle(), kav::foundation::kGigabitOutputStartMessage, 0, 0);
    EXPECT_EQ(output.Sender(), before);
    EXPECT_TRUE(output.RendererFeed());
    EXPECT_TRUE(putUntilBatch(atPause + 1));
}

// Closing the window while a screen plays into the gigabit output, with the render pacer running: the
// play-window thread keeps handing frames over while the window goes, and none may reach an output
// that is gone (the ThreadSanitizer run of scripts/tsan-tests shows the race this guards against).
TEST_F(MainWindowControlsTest, ClosingWhilePlayingIntoTheGigabitOutputStopsItBeforeTheScreens) {
    auto transport = std::make_shared<kav::output::testing_support::RecordingTransport>();
    harness.customize = [this, transport](MainWindowServices& services) {
        services.library.tunora = &Double().entries;
        services.library.host = &host;
        services.gigabitTransport = transport;
        // Frames paced by the real clock, as in the program.
        services.clock = nullptr;
        services.options.startPacer = true;
    };
    host.gigabitMode = true;
    host.connected = true;
    host.setGigabitAdapterName("veth-test");
    // A frame every millisecond: frames are drawn throughout the close.
    harness.settings->displayCaps.framePeriodMs = 1;
    TMain& window = harness.Create();
    window.FormShow();
    window.Timer_showTimer();
    window.gigabitOutput().startgibitsend();
    testing::Button(window, "TBtn_PLAY")->click();
    ASSERT_TRUE(PlayStarted(window));
    // The start frame, then cycles the renderer composed and the window's 2056 handler reopened.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return transport->BatchCount() >= 4; }));

    harness.window.reset();
    // The sender went with the window: nothing more is sent.
    const std::size_t atClose = transport->BatchCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(transport->BatchCount(), atClose);
}

TEST_F(MainWindowControlsTest, SensorWindowEmbedsTheLibraryMonitorOnceAndAgainAfterALanguageSwitch) {
    TMain& window = harness.Create();
    testing::MenuItem(window, "TMeiI_Sensor")->trigger();
    ASSERT_NE(testing::SensorForm(window), nullptr);
    EXPECT_TRUE(testing::SensorForm(window)->isVisible());
    EXPECT_EQ(testing::SensorForm(window)->size(), QSize(516, 462));
    EXPECT_TRUE(testing::Timer(window, "Timer_Sensorchk")->isActive());
    testing::MenuItem(window, "S6")->trigger();  // the same window again
    EXPECT_EQ(Double().TakeCalls(), "Led_MFCMonitor()\n");
    window.L_LanguageClick(1);
    EXPECT_EQ(Double().TakeCalls(), "CloseMFCMonitor()\nLed_MFCMonitor()\n");
    EXPECT_TRUE(testing::SensorForm(window)->isVisible());
}

TEST_F(MainWindowControlsTest, LanguageSwitchRetranslatesTheMenus) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    harness.customize = [this](MainWindowServices& services) {
        services.library.tunora = &Double().entries;
        services.library.host = &host;
        services.system.systemLanguageId = [] { return 1; };
    };
    TMain& window = harness.Create();
    window.FormShow();
    EXPECT_EQ(testing::MenuItem(window, "F1")->text().toStdString(), "File(&F)");
    EXPECT_TRUE(testing::MenuItem(window, "Language_English")->isChecked());

    window.L_LanguageClick(10);
    EXPECT_EQ(testing::MenuItem(window, "F1")->text().toStdString(), "Datei(&F)");
    EXPECT_EQ(testing::MenuItem(window, "SPowerOn")->text().toStdString(), "Bildschirm einschalten");
    EXPECT_TRUE(testing::MenuItem(window, "Language_German")->isChecked());
    EXPECT_FALSE(testing::MenuItem(window, "Language_English")->isChecked());
    EXPECT_EQ(harness.settings->LanguageId, 10);

    window.L_LanguageClick(2);
    EXPECT_EQ(testing::MenuItem(window, "F1")->text().toStdString(), "文件(&F)");
    EXPECT_EQ(testing::MenuItem(window, "T1")->text().toStdString(), "工具(&T)");
    const QLabel* screenFrame = window.findChild<QLabel*>("Image_weclome");
    ASSERT_NE(screenFrame, nullptr);
    EXPECT_EQ(screenFrame->property("welcomePicture").toString().toStdString(), "Bmp_welcome_cn");

    window.L_LanguageClick(0);  // automatic: the system's language, English here
    EXPECT_EQ(testing::MenuItem(window, "F1")->text().toStdString(), "File(&F)");
    EXPECT_FALSE(testing::MenuItem(window, "Language_Auto")->isChecked());
    EXPECT_EQ(harness.settings->LanguageId, 1);
    EXPECT_EQ(screenFrame->property("welcomePicture").toString().toStdString(), "Bmp_welcome_en");
}

// Panel 1 reports the last operation in the language shown: a switch from the Languages menu makes its
// text again, both a refusal and a command's result, and leaves its colour as the result set it.
TEST_F(MainWindowControlsTest, StatusPanelFollowsTheLanguageSwitch) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    TMain& window = harness.Create();
    host.connected = false;
    testing::MenuItem(window, "SPowerOn")->trigger();  // refused: no send card was found
    ASSERT_EQ(window.StatusPanelText(1), "Did not find the send card");

    window.L_LanguageClick(10);
    EXPECT_EQ(window.StatusPanelText(1), kav::win::_("Did not find the send card"));
    EXPECT_NE(window.StatusPanelText(1), "Did not find the send card");
    window.L_LanguageClick(1);
    EXPECT_EQ(window.StatusPanelText(1), "Did not find the send card");

    host.connected = true;
    Double().SetResult("Send_Current_BlackStatus", 0);
    testing::MenuItem(window, "SPowerOn")->trigger();
    ASSERT_EQ(window.StatusPanelText(1), "Software Power On successfully");
    const uint32_t colour = window.StatusPanelColour();
    window.L_LanguageClick(2);
    EXPECT_EQ(window.StatusPanelText(1),
              kav::win::_("Software Power On") + " " + kav::win::_("successfully"));
    EXPECT_NE(window.StatusPanelText(1), "Software Power On successfully");
    EXPECT_EQ(window.StatusPanelColour(), colour);
    window.L_LanguageClick(1);
    EXPECT_EQ(window.StatusPanelText(1), "Software Power On successfully");

    // The clock sent to the screen reports in the panel the same way.
    Double().SetResult("Send_CurrentTime", 0);
    testing::MenuItem(window, "Screencorrecttime1")->trigger();
    ASSERT_EQ(window.StatusPanelText(1), "Screen correct time successfully");
    window.L_LanguageClick(10);
    EXPECT_EQ(window.StatusPanelText(1),
              kav::win::_("Screen correct time") + " " + kav::win::_("successfully"));
    EXPECT_NE(window.StatusPanelText(1), "Screen correct time successfully");
    window.L_LanguageClick(1);
}

// The labels `root` shows now (those on hidden pages and frames left out).
QStringList ShownLabels(const QWidget& root) {
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>())
        if (label->isVisibleTo(&root)) texts << label->text();
    return texts;
}

// The running window switched to Simplified Chinese: menus, both tool bars and the open property
// frames show the catalog's texts; Arabic mirrors every window; English restores both.
TEST_F(MainWindowControlsTest, LanguageSwitchReachesToolBarsFramesAndDirection) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    harness.customize = [this](MainWindowServices& services) {
        services.library.tunora = &Double().entries;
        services.library.host = &host;
        services.system.systemLanguageId = [] { return 1; };
    };
    TMain& window = harness.Create();
    window.FormShow();
    window.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(window, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(window, "AddTimer1")->trigger();  // the new area's property frame is shown
    ASSERT_TRUE(ShownLabels(window).contains("Name"));

    window.L_LanguageClick(2);
    EXPECT_EQ(testing::MenuItem(window, "F1")->text().toStdString(), "文件(&F)");
    EXPECT_EQ(testing::MenuItem(window, "N57")->text().toStdString(), "最近的文件(&F)");
    EXPECT_EQ(testing::MenuItem(window, "AddTimer1")->text().toStdString(), "添加计时窗口");
    EXPECT_EQ(window.playView().ButtonCaption(PlayButton::TBtn_PLAY), "播放");
    ASSERT_NE(window.findChild<QToolButton*>("Ttb_timer"), nullptr);
    EXPECT_EQ(window.findChild<QToolButton*>("Ttb_timer")->text().toStdString(), "计时");
    EXPECT_EQ(window.findChild<QToolButton*>("Ttb_program")->text().toStdString(), "节目页");
    const QStringList areaLabels = ShownLabels(window);
    EXPECT_TRUE(areaLabels.contains("名称")) << areaLabels.join('|').toStdString();
    EXPECT_FALSE(areaLabels.contains("Name"));

    view->setCurrentItem(view->topLevelItem(0));  // the screen's own frame
    const QWidget* screenFrame = window.findChild<QWidget*>("TFramScreen");
    ASSERT_NE(screenFrame, nullptr);
    EXPECT_TRUE(ShownLabels(*screenFrame).contains("屏幕名称"));
    const QLabel* welcome = window.findChild<QLabel*>("Image_weclome");
    ASSERT_NE(welcome, nullptr);
    const QImage chinesePicture = welcome->pixmap().toImage();
    EXPECT_FALSE(chinesePicture.isNull());  // the program carries its welcome pictures
    EXPECT_EQ(window.layoutDirection(), Qt::LeftToRight);

    window.L_LanguageClick(9);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(screenFrame->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(testing::MenuItem(window, "F1")->text().toStdString(), "ملف(&F)");
    EXPECT_TRUE(ShownLabels(*screenFrame).contains("اسم الشاشة"));
    EXPECT_FALSE(welcome->pixmap().toImage().isNull());
    EXPECT_NE(welcome->pixmap().toImage(), chinesePicture);  // the English picture
    // Both tool bars run from the right: their first buttons ("New", "New Program") at the right edge.
    // The room each first button leaves at the bar's left and right edges.
    const auto edges = [&](const char* bar, const char* first) {
        QWidget* row = window.findChild<QWidget*>(bar);
        row->layout()->activate();
        const QRect at = window.findChild<QToolButton*>(first)->geometry();
        return std::pair(at.left(), row->width() - 1 - at.right());
    };
    for (const auto& [bar, first] : {std::pair("ToolBar1", "TBtn_NEW"), std::pair("ToolBar2", "Ttb_Add")}) {
        SCOPED_TRACE(first);
        EXPECT_EQ(edges(bar, first).second, 2);  // the layout's margin
        EXPECT_GT(edges(bar, first).first, 2);
    }

    window.L_LanguageClick(1);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(window.layoutDirection(), Qt::LeftToRight);
    for (const auto& [bar, first] : {std::pair("ToolBar1", "TBtn_NEW"), std::pair("ToolBar2", "Ttb_Add")}) {
        SCOPED_TRACE(first);
        EXPECT_EQ(edges(bar, first).first, 2);
        EXPECT_GT(edges(bar, first).second, 2);
    }
    EXPECT_EQ(testing::MenuItem(window, "F1")->text().toStdString(), "File(&F)");
    EXPECT_TRUE(ShownLabels(*screenFrame).contains("Screen name"));
}

}  // namespace
}  // namespace kav::mainwindow
