#pragma once
// The multi-function-card monitor: temperature, humidity, smoke, brightness sensor and relay states
// of the cards, polled every 20 s, and their settings. The host embeds it in one of its windows
// through the export Led_MFCMonitor (TMfcMonitorSlot).
#include <array>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "config/windows/mfcmonitor/mfc_monitor_presenter.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QTimer;

namespace kav::cfgwin {

class Tfm_Mfc_Monitor : public QWidget {
  public:
    Tfm_Mfc_Monitor(TLibraryAccess access, int languageId, QWidget* parent = nullptr);
    ~Tfm_Mfc_Monitor() override;

    // The window's controls, named as in the form (output n at index n - 1).
    QComboBox* cbb_Temp_Type = nullptr;
    QLineEdit* edt_Temp_Inner_Value = nullptr;
    QLineEdit* edt_Temp_Outdoor_Value = nullptr;
    QFrame* img_Temp_Inner_Value = nullptr;
    QSpinBox* rzspnedt_FanSW = nullptr;
    QSpinBox* rzspnedt_AirConSW = nullptr;
    std::array<QLabel*, 4> unitLabels{};
    QRadioButton* radbtn_Celsius = nullptr;
    QRadioButton* radbtn_Fahrenheit = nullptr;
    QComboBox* cbb_Hum_Type = nullptr;
    QLineEdit* edt_Hum_Inner_Value = nullptr;
    QLineEdit* edt_Hum_Outside_Value = nullptr;
    QLineEdit* edt_Smoke_Status = nullptr;
    QLineEdit* edt_Smoke_AlarmStatus = nullptr;
    QCheckBox* chk_Smoke_AlarmPower = nullptr;
    std::array<QCheckBox*, 8> chk_IO{};
    std::array<QLineEdit*, 8> edt_IO_Status{};
    QSpinBox* rzspnedt_IO_DelayTime = nullptr;
    QCheckBox* chk_NoSignal_Power = nullptr;
    QCheckBox* chk_CustomIO = nullptr;
    std::array<QComboBox*, 4> cbb_IO{};  // cbb_IO5 .. cbb_IO8
    QLineEdit* edt_Bright_Status = nullptr;
    QLineEdit* edt_Bright_Level = nullptr;
    QLineEdit* edt_BrightValue = nullptr;
    QCheckBox* chk_Bright_Auto = nullptr;
    QPushButton* btn_MfcConfig = nullptr;
    QPushButton* btn_Refresh = nullptr;
    QPushButton* btn_DefaultParas = nullptr;
    QPushButton* btn_BrightnessClass = nullptr;
    QPushButton* btn_RelayControl = nullptr;
    QPushButton* btn_ReadRam0 = nullptr;
    QStatusBar* statbr_Status = nullptr;
    QScrollArea* scrl_Content = nullptr;  // the groups and buttons above the status bar
    QTimer* Timer1 = nullptr;

    TMfcMonitorPresenter& presenter() { return presenter_; }
    win::WindowHandle ReportWindow() const { return window_.handle(); }
    int m_nLanguageID = 0;
    uintptr_t m_ParentFormHandle = 0;  // kept for the host; not used here

    // The poll of Timer1 and "Refresh".
    void Timer1Timer();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The groups of the monitor, row by row.
    QGroupBox* BuildTemperatureGroup();
    QGroupBox* BuildHumidityGroup();
    QGroupBox* BuildSmokeGroup();
    QGroupBox* BuildRelayGroup();
    QGroupBox* BuildBrightnessGroup();
    void Connect();
    void FormShow();
    void ShowSettings();
    void ShowStatus();
    void ReadSettings();
    void OnStatus(win::LParam id);

    // All owned by the UI thread.
    TLibraryAccess access_;
    TMfcMonitorPresenter presenter_;
    win::MessageWindow window_;  // receives message 1124 of the requests it queues
    bool shown_ = false;
};

// The one monitor of the library: made by Led_MFCMonitor, freed by CloseMFCMonitor, CloseAllForm or
// the unload. A monitor inside a host window is also gone when the host frees that window.
class TMfcMonitorSlot {
  public:
    TMfcMonitorSlot() = default;
    ~TMfcMonitorSlot();
    TMfcMonitorSlot(const TMfcMonitorSlot&) = delete;
    TMfcMonitorSlot& operator=(const TMfcMonitorSlot&) = delete;

    // Nothing when a monitor exists. The monitor fills `parentWindow` (a widget of this process, by
    // its native window id) from (0, 0); with no such widget it is shown as a window of its own.
    void Open(uintptr_t parentWindow, uintptr_t parentForm, int languageId, TLibraryAccess access);
    void Close();
    Tfm_Mfc_Monitor* Monitor() const { return monitor_.data(); }

  private:
    QPointer<Tfm_Mfc_Monitor> monitor_;  // the UI thread's
};

}  // namespace kav::cfgwin
