#pragma once
// The video-processor console window "Video processor" (TFQIV_Main): the connection pages, the
// device's parameters, the layout canvas and the status bar, over the console's state half.
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/console/qiv_console.h"
#include "platform/win/messages.h"

class QCheckBox;
class QString;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace kav::vp {

class TCanvasScaleBar;
class TQIVDebugPanel;
class TLayoutCanvas;
class TQIVImageLayoutPage;
class TQIVImageSourcePage;

class TFQIV_Main : public QDialog {
  public:
    // `env.worker` gets the console's feature switching while the window exists.
    explicit TFQIV_Main(TQIVConsoleEnvironment env, QWidget* parent = nullptr);
    ~TFQIV_Main() override;
    TFQIV_Main(const TFQIV_Main&) = delete;
    TFQIV_Main& operator=(const TFQIV_Main&) = delete;

    // Set by the opener before the window is shown.
    std::int32_t m_nLanguageID = 0;
    std::int32_t m_nColorID = 2;
    bool m_TxtoQIV = false;

    // The firmware-upgrade page alone in a small window (on), or the whole console (off).
    void SetUpgradeOnlyLayout(bool on);
    bool m_UpdateSingle = false;

    TQIVConsole& presenter() { return console_; }
    TQIVSharedState& shared() { return shared_; }
    // Shows the presenter's view in the controls (after any call on the presenter).
    void Refresh();
    // The pages the window has of its own (the settings page table builds them).
    QWidget* BuildLEDScreenPage();
    QWidget* BuildUpgradePage();
    TLayoutCanvas* canvas() { return fImgSizeMove.get(); }
    win::WindowHandle ReportWindow() const { return window_.handle(); }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildDevicePage(QWidget* page);
    QWidget* BuildGroupBar();
    // Every page of the settings page table, each with its item of the group bar.
    void AddSettingsPages();
    // The "Cancel" below a page: the settings pages closed, the canvas shown again.
    void AddCancelButton(QWidget& page, const char* name);
    void FuncSetItemClick(TQIVSettingsPage page);
    void ShowSettingsPage();
    QWidget* BuildLinkPage(int kind);
    void RefreshLinkPages();
    void RefreshCanvas();
    void DrawCanvasImages(const cfg::TQIV_para& rec);
    void ApplyFeatures();
    void OnReport(win::LParam id);
    void ConnectClick();
    void OpenScheduleDialog();
    void ExportConfigClick();
    void ImportConfigClick();
    QString ConfigFilter() const;
    void CommitOctets(int kind, bool fromExit);
    // A text of the form: set now in the current language and again by TranslateForm.
    void Text(const char* key, std::function<void(const QString&)> set);
    void TranslateForm();
    // The console's language: the opener's when it is the configuration window, else the given one,
    // the user's for "automatic" (0), English for an unknown id.
    int SelectLanguage() const;

    // All on the user-interface thread.
    link::TLinkGuard& guard_;
    link::TCommunicateThread* worker_;
    TQIVSharedState& shared_;
    win::MessageWindow window_;
    TQIVConsole console_;
    bool shown_ = false;
    bool debugPanel_ = false;            // the debug panel is shown (cleared on show)
    bool filling_ = false;               // controls are being written: their handlers do nothing
    std::uint32_t sourcePageShown_ = 0;  // the console's source-page requests already followed
    std::uint32_t layoutRevision_ = 0;   // the image pages' changes the canvas shows
    std::vector<std::pair<const char*, std::function<void(const QString&)>>> texts_;

  public:
    // Controls (owned by the window's widget tree).
    QTabWidget* rzpgcntrl_Mmenu = nullptr;
    // Sections of the option tab shown for a model that has them: "Fast mode", and "Timing" with
    // "Schedule".
    QWidget* rzpnl_Switch_Background = nullptr;
    QWidget* rzpnl_Schedule_Background = nullptr;
    QToolButton* rztb_Serial = nullptr;
    QToolButton* rztb_Connect = nullptr;
    QStackedWidget* rzpgcntrl_Communication = nullptr;
    QComboBox* cbb_Serial_port = nullptr;
    QComboBox* cbb_Net_card = nullptr;
    QComboBox* cbb_WiFi_Card = nullptr;
    std::array<QComboBox*, 3> addressCombos{};  // cbb_Serial_Addr, cbb_Net_Addr, cbb_WIFI_Addr
    std::array<QLabel*, 3> addressLabels{};
    std::array<QCheckBox*, 3> applyAllBoxes{};     // chk_Serial_ApplyAll, chk_Net_ApplyAll, chk_WIFI_ApplyAll
    std::array<QPushButton*, 2> netModeButtons{};  // rztb_Net_Mode_AP, rztb_Net_Mode_STA
    std::array<QPushButton*, 2> wifiModeButtons{};      // rztb_Wifi_Mode_AP, rztb_Wifi_Mode_STA
    std::array<QWidget*, 2> infoPanels{};               // rzpnl_Net_Infos, rzpnl_WIFI_Infos
    std::array<std::array<QLineEdit*, 4>, 2> octets{};  // edt_Net_IPAddress_1.., edt_Wifi_IPAddress_1..
    std::array<QSpinBox*, 2> portEdits{};               // RzSpinEditEx_Net_Port, RzSpinEditEx_WIFI_Port
    std::array<QPushButton*, 2> linkDialogButtons{};    // rzbtbtn_Net_Config, rzbtbtn_WIFI_Config
    QLineEdit* edt_Device = nullptr;
    QLabel* rztb_Win_Select = nullptr;
    QWidget* rzgrpbr_SMenu = nullptr;                                // the function group bar
    QPushButton* rzgrp_ParasSetItems0 = nullptr;                     // "Check parameters"
    std::array<QPushButton*, kQIVSettingsPageCount> funcSetItems{};  // rzgrp_FuncSetItems0..9; null: no page
    std::array<QWidget*, kQIVSettingsPageCount> settingsPages{};     // by item; null: no page
    QTabWidget* rzpgcntrl_Settings = nullptr;
    QWidget* rztbsht_LEDscreen = nullptr;
    QWidget* rztbsht_Upgrade = nullptr;
    std::array<QLabel*, 4> splicingTips{};
    std::array<QLabel*, 4> splicingRanges{};
    QTreeWidget* tv_Parameters = nullptr;
    QListWidget* lst_Upgrade_VersionList = nullptr;
    QLabel* lbl_Upgrade_VersionPrompt = nullptr;
    QWidget* pnl_Client = nullptr;
    QScrollArea* scrlbx_Picture = nullptr;
    TCanvasScaleBar* scaleBar_ = nullptr;
    QSlider* advtrckbr_SizeMove = nullptr;  // of the scale bar
    QLabel* lbl_SizeMove = nullptr;
    QLabel* lbl_Prompt_Message = nullptr;
    QLabel* rzstspn_CommunicationInfo = nullptr;
    QProgressBar* rzprgrsts_Progress = nullptr;
    QLabel* rzstspn_Percent = nullptr;
    TQIVImageSourcePage* sourcePage_ = nullptr;
    TQIVDebugPanel* pnl1 = nullptr;            // the debug panel
    std::vector<QPushButton*> cancelButtons_;  // rzbtbtn_Winlayout_Close, rzbtbtn_Cut_Close, ...

  private:
    std::unique_ptr<TLayoutCanvas> fImgSizeMove;
};

// Opens the console modally over the library's state (the console export). A console already open
// is left alone; without a widget application nothing is shown.
void ShowQIVConsole(TQIVConsoleEnvironment env, std::int32_t languageId, bool txToQiv);

}  // namespace kav::vp
