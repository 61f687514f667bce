#pragma once
// What the send-device selection page does, apart from its widgets: which kind of send device and
// link the configuration and the link settings use (kept in step), the port and adapter lists, the
// frame rate, the port-output mode, the searches through the worker and the list of what the
// controllers report, the questions before the configuration changes, and the video processor's
// LAN and WiFi address fields. The form shows View() after every call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/model/common/enums.h"
#include "config/model/common/records.h"
#include "config/windows/pages/config_page.h"
#include "config/windows/txcselect/ip_fields.h"
#include "platform/win/prompt.h"

namespace kav::api {
struct LibraryState;
}
namespace kav::cfg {
class TTx;
}

namespace kav::cfgwin {

// The page of pgcntrl_Txc_Config shown (and the kind radio button checked).
enum class TTxcKindPage { SendCard, Gigabit, VideoProcessor };
// The tab of pgc_qiv_Connect shown (and the link radio button checked).
enum class TQivTab { Serial, Lan, Wifi };

struct TComboView {
    std::vector<std::string> items;
    int index = -1;
    std::string Text() const {
        return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)]
                                                                    : std::string();
    }
};

struct TIpGroupView {
    TIpFields fields;
    std::uint32_t port = 0;
};

// Everything the form shows.
struct TTxcSelectView {
    TTxcKindPage page = TTxcKindPage::SendCard;
    TQivTab qivTab = TQivTab::Serial;
    bool connectPanelVisible = false;  // pnl_Connect
    bool serialButtonsVisible = true;  // the panel of Button_Txc_QIV_Setup1 / Button_QIVConfiguration1
    TComboView sendCardPorts;          // cbb_Txc_Sync_SerialPort
    TComboView qivPorts;               // cbb_Txc_QIV_SerialPort
    TComboView nics;                   // cbb_Txc_NIC_NIC
    TComboView lanCards;               // cbb_QIV_Net_Card
    TComboView wifiCards;              // cbb_QIV_WIFI_Card
    int frameRate = 0;                 // cbb_FrameRate position
    int lanType = 0;                   // cbb_QIV_Net_Type: 0 "Direct link", 1 "Fixed IP mode"
    bool lanInfosVisible = false;      // rzpnl_Net_Infos
    TIpGroupView lan;
    TIpGroupView wifi;
    std::vector<std::string> results;     // lst_ControllerList
    bool customPorts = false;             // radbtn_Complex checked (else radbtn_Classic)
    bool customPortGroupVisible = false;  // grp_CustomPort
};

// What an address group's apply did.
struct TIpApply {
    bool stored = false;  // the link took a new address
    int focusField = -1;  // the field to select and focus after the warning box; -1 none
};

class TTxcSelectPresenter {
  public:
    TTxcSelectPresenter(api::LibraryState& state, TConfigWindowHost& host, win::Prompter& prompter);

    const TTxcSelectView& View() const { return view_; }

    // Called when the port-area page is to be filled again from the configuration.
    std::function<void()> onFillPortPage;

    void InitFrameInfo();
    void ShowTxc_Info(bool refreshCommMode, bool txModeChange);
    // True: nothing was done because the worker holds the link.
    bool ShowLinkMode(cfg::Tx_Mode kind, cfg::QIV_Comm_Mode commMode, bool checkBusy);
    static void ResestRxcsSeted(cfg::TTx& tx);
    static bool SameTxcList(const cfg::TTx& tx, const std::vector<cfg::tag_TxcInfo>& found);

    // The mode switches; the gigabit, LAN and WiFi ones give false when no adapter of their kind exists.
    bool SwitchToGigabitMode(bool prompt, bool txModeChange, bool refresh);
    void SwitchToSendCardMode(bool prompt, bool txModeChange, bool refresh);
    void SwitchToQIVMode(bool prompt, bool txModeChange, bool refresh);
    bool SwitchQIVToLan(bool prompt, bool txModeChange, bool refresh);
    bool SwitchQIVToWifi(bool prompt, bool txModeChange, bool refresh);
    void SwitchQIVToSerial(bool prompt, bool txModeChange, bool refresh);

    // The list fillers: the combo from the current lists, the stored choice selected.
    void FillSendCardPortList(const std::string& name);
    void FillQIVPortList(const std::string& name);
    void FillNicList(const std::string& adapterId);
    void FillLanAdapterList(const std::string& adapterId);
    void FillWifiAdapterList(const std::string& adapterId);

    // The handlers of the form's controls.
    void radbtn_Txc_SyncClick();
    void radbtn_Txc_NICClick();
    void radbtn_Txc_QIVClick();
    void radbtn_QIV_SerialClick();
    void radbtn_QIV_NetClick();
    void radbtn_QIV_WIFIClick();
    void cbb_Txc_Sync_SerialPortChange(int index);
    void cbb_Txc_QIV_SerialPortChange(int index);
    void cbb_Txc_NIC_NICChange(int index);
    void cbb_QIV_Net_CardChange(int index);
    void cbb_QIV_WIFI_CardChange(int index);
    void cbb_FrameRateChange(int index);
    void radbtn_ClassicClick(bool classicChecked);
    // The searches; false when nothing was queued.
    bool Button_Txc_Sync_SetupClick();
    bool Button_Txc_QIV_SetupClick();
    bool Button_Nic_CheckClick();
    // "QIV configuration": the video-processor console is not part of this build.
    void Button_QIVConfigurationClick();

    // The video processor's address fields.
    void cbb_QIV_Net_TypeChange(int index);
    // A field's text changed: the "255" rule and the move on; the view keeps the new text.
    TIpChange LanFieldChange(int field, const std::string& text, int caret);
    TIpChange WifiFieldChange(int field, const std::string& text, int caret);
    // `groupHasFocus`: one of the group's four fields has the keyboard focus.
    TIpApply ApplyLanIPEdits(bool check, bool groupHasFocus);
    TIpApply ApplyWifiIPEdits(bool check, bool groupHasFocus);
    void RzSpinEditEx_Net_PortExit(std::uint32_t value);
    void RzSpinEditEx_WIFI_PortExit(std::uint32_t value);
    // After the "IP configuration" or "WiFi configuration" dialog closed: the page takes back the
    // adapter lists and shows the link's values again when they differ from what it showed or the
    // dialog changed them (`changed`).
    void rzbtbtn_Net_ConfigClick(bool changed);
    void rzbtbtn_WIFI_ConfigClick(bool changed);

    // A worker report (message 1124) the window handed to the page.
    void OnSendStatus(win::LParam id);

    // The counters and kind of the last search.
    cfg::Tx_Mode LastSearchMode() const { return m_TxMode; }
    int SearchedVideoProcessors() const { return m_QIVModenum; }
    int SearchedSendCards() const { return m_SyncModenum; }
    // Raised when a reported controller type is missing from the controller catalog; lowered before
    // each search.
    bool UnknownControllerFound() const { return unknownControllerFound_; }

  private:
    bool WorkerHoldsLink() const;
    bool LinkBusy();
    void RefreshComPorts();
    void RefreshWiredAdapters();
    void RefreshWirelessAdapters();
    void FillPortPage();
    void WindowRefresh();
    bool AskSwitchPrompt(bool prompt);
    // What every switch of the kind or the link ends with: the last search no longer holds, the
    // receiving cards lose their placement, the page shows the new link and the result list empties.
    // A switch to an adapter link starts without sending devices; the others keep theirs and fill the
    // port page again.
    enum class TSwitchEnd { ClearSendDevices, RefillPortPage };
    void EndSwitch(TSwitchEnd end, bool txModeChange);
    // A switch that found no adapter of its kind: says so and shows the link as it stayed.
    void SwitchRefused(const char* text);
    // A choice in a serial-port or adapter box: stores its position (a port's counted from 1) and its
    // port name or adapter identity in the configuration and the link, and the last search no longer
    // holds. False when the choice is no change, or when the worker holds the link (then `showStored`
    // puts the stored choice back in the box).
    using TListFiller = void (TTxcSelectPresenter::*)(const std::string&);
    bool ChooseSerialPort(int index, TComboView& combo, std::uint32_t& number, std::string& linkPort,
                          TListFiller showStored);
    bool ChooseAdapter(int index, const cfg::Ttag_adapterInfos& adapters, TComboView& combo,
                       std::uint8_t& ord, std::string& adapterId, TListFiller showStored);
    void ClearSearchCounters();
    bool QueueSearch(const char* text);
    void EndSearch();
    void CompareWithConfiguration(cfg::Tx_Mode mode);
    void ShowLanAddress();
    void ShowWifiAddress();
    TIpApply ApplyIPEdits(TIpGroupView& group, std::string& address, bool check, bool groupHasFocus);
    void StoreSerialPort(TComboView& combo, std::string& linkPort, std::uint32_t& number,
                         const std::string& name);

    // All used on the UI thread only; the state, host and prompter outlive the presenter.
    api::LibraryState& state_;
    TConfigWindowHost& host_;
    win::Prompter& prompter_;
    TTxcSelectView view_;
    cfg::Tx_Mode m_TxMode = cfg::Sync_Mode;
    int m_QIVModenum = 0;
    int m_SyncModenum = 0;
    bool unknownControllerFound_ = false;
};

}  // namespace kav::cfgwin
