#pragma once
// What the main window keeps for its screen control, link status, gigabit output, tools and
// languages: the presenters and the view that shows what they ask on the window's widgets.
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <array>

#include <functional>
#include <memory>

#include "player/foundation/binding/host_state.h"
#include "player/foundation/binding/operator_operations.h"
#include "player/mainwindow/busy/busy_indicator.h"
#include "player/mainwindow/busy/busy_messages.h"
#include "player/mainwindow/languages/languages.h"
#include "player/mainwindow/linkstatus/link_status.h"
#include "player/mainwindow/linkstatus/udev_usb_monitor.h"
#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/screencontrol/screen_control.h"
#include "player/mainwindow/tools/tool_commands.h"
#include "player/output/gigabit/gigabit_output.h"

namespace kav::mainwindow {

// The property that keeps a menu item's or button's catalog key, for re-translation.
inline constexpr const char* kCatalogKey = "catalogKey";

// The window's widgets and timers the control view speaks for, handed to it by the window.
struct MainControlWidgets {
    // The window: the busy indicator's owner, and its message target.
    QWidget* window = nullptr;
    kav::win::WindowHandle handle = 0;
    // "Screen correct time" of the Screen Control menu.
    QAction* correctTime = nullptr;
    // The Languages menu's items by LanguageId.
    std::array<QAction*, kLanguageCount> languageItems{};
    QTimer* lightTimer = nullptr;
    QTimer* powerTimer = nullptr;
    // Panel 1's colour follows its link-good flag.
    const kav::foundation::HostState* host = nullptr;
};

// The views the presenters talk to, over the window's widgets and timers. Main thread only.
class MainControlView final : public ScreenControlView, public LinkStatusView, public LanguageView {
  public:
    explicit MainControlView(MainControlWidgets widgets) : widgets_(widgets) {}

    QLabel* panels[2] = {nullptr, nullptr};
    std::function<void(int32_t)> retranslate;
    std::function<void(int32_t)> saveLanguageId;
    std::function<void(bool)> mute;

    void SetPanelText(int32_t panel, const std::string& text) override {
        if (panel == 1) panelSource_ = nullptr;
        ShowText(panel, text);
        if (panel == 1) RefreshColour();
    }
    void ShowPanelText(int32_t panel, const kav::foundation::LocalText& text) override {
        SetPanelText(panel, text());
        if (panel == 1) panelSource_ = text;
    }
    // Panel 1's text made again in the current language, when it came from the catalog; its colour
    // stays, since it tells the result the text reports.
    void RetranslatePanel() {
        if (panelSource_) ShowText(1, panelSource_());
    }
    void ShowText(int32_t panel, const std::string& text) {
        if (panel < 0 || panel > 1 || panels[panel] == nullptr) return;
        panels[panel]->setText(QString::fromStdString(text));
        panels[panel]->setToolTip(panels[panel]->text());
    }
    void RefreshColour() {
        if (panels[1] == nullptr) return;
        const uint32_t rgb = StatusTextColour(widgets_.host->success);
        panels[1]->setStyleSheet(QString("color: #%1").arg(rgb, 6, 16, QChar('0')));
    }
    void SetCorrectTimeVisible(bool visible) override {
        if (widgets_.correctTime) widgets_.correctTime->setVisible(visible);
    }
    void ShowBusy() override { ShowBusyWait(widgets_.window, widgets_.handle, kBusyNoContinuation, 0); }
    void HideBusy() override { HideBusyWait(); }
    void StartTimer(ScheduleTimer timer) override { TimerOf(timer)->start(); }
    void StopTimer(ScheduleTimer timer) override { TimerOf(timer)->stop(); }
    void SetWaveMuted(bool muted) override {
        if (mute) mute(muted);
    }
    void SetLanguageChecked(int32_t id, bool checked) override {
        if (id < 0 || id >= kLanguageCount) return;
        if (QAction* item = widgets_.languageItems[static_cast<std::size_t>(id)]) item->setChecked(checked);
    }
    void Retranslate(int32_t languageId) override {
        if (retranslate) retranslate(languageId);
    }
    void SaveLanguageId(int32_t languageId) override {
        if (saveLanguageId) saveLanguageId(languageId);
    }

  private:
    QTimer* TimerOf(ScheduleTimer timer) const {
        return timer == ScheduleTimer::Light ? widgets_.lightTimer : widgets_.powerTimer;
    }
    MainControlWidgets widgets_;
    // How panel 1's text was made, or empty when it came as it is (a count, a time).
    kav::foundation::LocalText panelSource_;
};

struct TMain::Controls {
    kav::foundation::HostState ownHost;  // used when the program hands none
    kav::foundation::HostState* host = nullptr;
    std::shared_ptr<kav::foundation::OperatorOperations> operations;
    std::unique_ptr<MainControlView> view;
    std::unique_ptr<ScreenControl> screen;
    std::unique_ptr<LinkStatus> link;
    std::unique_ptr<ToolCommands> tools;
    std::unique_ptr<LanguageSwitcher> languages;
    // The administrator password question of the setup commands; true on OK with the right password.
    std::function<bool()> askAdminPassword;
    // The sensor window with the library's multi-function-card monitor; null until first opened.
    std::unique_ptr<QDialog> sensorForm;
    // The state of captions that change with it, kept across a language switch.
    bool hiddenByButton = false;
    bool playListCaption = false;
    std::unique_ptr<UdevUsbMonitor> usb;  // last: its thread posts into the members above
};

}  // namespace kav::mainwindow
