/*
 * Turns clicks and edits on the send-device page into changes of the shared configuration and
 * link, and records in view_ what the page has to show. The device kind is kept in both tx and
 * link, and the video processor's link type in both link and qiv, so a switch writes the copies
 * together and then ends in EndSwitch. A search runs asynchronously: QueueSearch hands a command
 * to the worker, OnSendStatus collects the reports one by one, and EndSearch compares the devices
 * found with the configuration. Changes of port, adapter or address set ControllerSearchState to
 * 0, so a search result for the old connection is not carried over.
 */
#include "config/windows/txcselect/txc_select_presenter.h"

#include "config/model/common/mode_switch_questions.h"

#include <algorithm>
#include <memory>

#include <spdlog/spdlog.h>

#include "config/api/library_state.h"
#include "config/link/guard/link_messages.h"
#include "config/link/screensend/screen_requests.h"
#include "config/link/transport/serial_ports.h"
#include "config/link/versions/txc_list_sync.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/common/host_callbacks.h"
#include "config/model/common/network_adapters.h"
#include "config/model/common/shared_data.h"
#include "config/model/common/text_convert.h"
#include "config/model/screen/display_options.h"
#include "config/model/screen/port_layout.h"
#include "config/windows/txcselect/frame_rate_list.h"
#include "config/windows/txcselect/version_line.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// The serial ports the PC has built in (the first two): a search for a send card prefers others.
bool IsBuiltInPort(const std::string& name) {
    // Whole names are compared, so /dev/ttyS10 and /dev/ttyUSB0 do not count as built in.
    return name == "/dev/ttyS0" || name == "/dev/ttyS1";
}

// The text is translated while it still holds %d, because the placeholder is part of the lookup
// key. The first %d is then replaced: "Send card %d" with 2 gives "Send card 2". A translation
// without %d comes back as it is, without the number.
std::string Numbered(const char* text, int number) {
    std::string out = win::_(text);
    const auto at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
    return out;
}

// The catalog name of a configured device, with the fallback of its kind.
std::string DeviceName(std::uint16_t type, std::int64_t wantedClass, const char* fallback) {
    const TReportedController controller = LookUpReportedController(type);
    // The fallback covers two cases: a type the catalog does not know, and a known type of the
    // other class. A send card's type stored in a video-processor configuration is therefore shown
    // under the video processor's fallback name.
    if (!controller.known || controller.controllerClass != wantedClass) return fallback;
    return controller.name;
}

}  // namespace

TTxcSelectPresenter::TTxcSelectPresenter(api::LibraryState& state, TConfigWindowHost& host,
                                         win::Prompter& prompter)
    : state_(state), host_(host), prompter_(prompter) {}

bool TTxcSelectPresenter::WorkerHoldsLink() const {
    const link::TCommunicateThread& worker = *state_.worker;
    // Both conditions are needed. A worker request running at ptLow does not stop the user from
    // changing mode or port; one with a higher priority does.
    return (worker.WorkerHoldRequest() || worker.WorkerQIVRequest()) && state_.link->Priority > cfg::ptLow;
}

bool TTxcSelectPresenter::LinkBusy() {
    // Only the Busy result holds the caller back; with any other result the refresh or search goes
    // ahead.
    return state_.guard->IsLinkBusy(*state_.link, host_.ReportWindow()) == link::AcquireResult::Busy;
}

void TTxcSelectPresenter::RefreshComPorts() {
    const api::DeviceRoots& roots = state_.environment.roots;
    // The list is made on first use, so comPorts can still be null when a combo is filled.
    // StoreSerialPort allows for that and treats it as an empty list.
    if (!state_.comPorts) state_.comPorts = std::make_unique<std::vector<std::string>>();
    *state_.comPorts = link::ListUsableComPorts(false, {}, state_.clock(), roots.tty, roots.dev);
}

void TTxcSelectPresenter::RefreshWiredAdapters() {
    cfg::ListNetworkAdapters(state_.wiredAdapters, false, state_.environment.roots.net);
    // The shared data keeps its own copy of the list. It has to be updated in the same step, or
    // readers of the two copies would disagree on which adapter an ordinal means.
    cfg::SharedData().WiredAdapters = state_.wiredAdapters;
}

void TTxcSelectPresenter::RefreshWirelessAdapters() {
    cfg::ListNetworkAdapters(state_.wirelessAdapters, true, state_.environment.roots.net);
    cfg::SharedData().WirelessAdapters = state_.wirelessAdapters;
}

void TTxcSelectPresenter::FillPortPage() {
    // The callback is optional; without one, the port page is simply not refilled.
    if (onFillPortPage) onFillPortPage();
}

void TTxcSelectPresenter::WindowRefresh() {
    host_.RefreshScreenNodes();
}

bool TTxcSelectPresenter::AskSwitchPrompt(bool prompt) {
    // This informs and does not ask: the switch goes ahead after the message. EndSearch passes
    // false because the user has already agreed to the switch there.
    if (prompt) {
        prompter_.Inform(
            win::_("After switching the communication mode, the receiver card connection need to be "
                   "reset."),
            win::_("Prompt"));
    }
    return true;
}

// ---- lists ---------------------------------------------------------------------------------------

void TTxcSelectPresenter::StoreSerialPort(TComboView& combo, std::string& linkPort, std::uint32_t& number,
                                          const std::string& name) {
    // The choice falls on the wanted port, else the first one that is not built in, else the first
    // of the list. With ttyS0 and ttyUSB0 present and ttyUSB1 wanted, index 1 is selected and
    // number becomes 2. Callers often pass the link's own port string as name, the same string
    // linkPort refers to, so name must be read before linkPort is assigned.
    combo.items = state_.comPorts ? *state_.comPorts : std::vector<std::string>{};
    combo.index = -1;
    const auto& items = combo.items;
    if (const auto it = std::find(items.begin(), items.end(), name); it != items.end()) {
        combo.index = static_cast<int>(it - items.begin());
    } else if (const auto other = std::find_if(items.begin(), items.end(),
                                               [](const std::string& port) { return !IsBuiltInPort(port); });
               other != items.end()) {
        combo.index = static_cast<int>(other - items.begin());
    } else if (!items.empty()) {
        combo.index = 0;
    }
    // A port is known by its position in the port list (1 the first), as the configuration stores it.
    linkPort = combo.Text();
    // Zero stands for no port, which keeps it apart from the first port, stored as 1.
    number = combo.index < 0 ? 0 : static_cast<std::uint32_t>(combo.index + 1);
}

void TTxcSelectPresenter::FillSendCardPortList(const std::string& name) {
    StoreSerialPort(view_.sendCardPorts, state_.link->tagSerialPort.szComPort, state_.tx->SerialPort, name);
}

void TTxcSelectPresenter::FillQIVPortList(const std::string& name) {
    StoreSerialPort(view_.qivPorts, state_.link->tagQIVPort.szComPort, state_.qiv->SerialPort, name);
}

namespace {

// Fills the combo with the adapters' names and selects the last one with that identity (else the
// first); returns the selected position, -1 when there is no adapter.
int FillAdapters(TComboView& combo, const cfg::Ttag_adapterInfos& adapters, const std::string& adapterId) {
    combo.items.clear();
    combo.index = -1;
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        combo.items.push_back(adapters[i].AdapterName);
        // The loop does not stop at a match, so with duplicate identities the later one wins.
        if (adapters[i].AdapterID == adapterId) combo.index = static_cast<int>(i);
    }
    if (combo.index < 0 && !adapters.empty()) combo.index = 0;
    return combo.index;
}

}  // namespace

void TTxcSelectPresenter::FillNicList(const std::string& adapterId) {
    const int at = FillAdapters(view_.nics, state_.wiredAdapters, adapterId);
    // With no adapter present the stored ordinal and identity stay as they were, so the same card
    // can be selected again once it is back. If there are adapters but the stored one is missing,
    // the first one replaces it in the configuration, not just in the combo.
    if (at < 0) return;
    state_.tx->Nic_Ord = static_cast<std::uint8_t>(at);
    state_.link->tagPcap.AdapterID = state_.wiredAdapters[static_cast<std::size_t>(at)].AdapterID;
}

void TTxcSelectPresenter::FillLanAdapterList(const std::string& adapterId) {
    const int at = FillAdapters(view_.lanCards, state_.wiredAdapters, adapterId);
    if (at < 0) return;
    // The wired list serves two settings. This ordinal belongs to the video processor's LAN link,
    // while FillNicList stores the one for gigabit mode in tx, so the two can name different
    // cards.
    state_.qiv->Nic_Ord = static_cast<std::uint8_t>(at);
    state_.link->tagNetwork.AdapterID = state_.wiredAdapters[static_cast<std::size_t>(at)].AdapterID;
}

void TTxcSelectPresenter::FillWifiAdapterList(const std::string& adapterId) {
    const int at = FillAdapters(view_.wifiCards, state_.wirelessAdapters, adapterId);
    if (at < 0) return;
    state_.qiv->Wifi_Ord = static_cast<std::uint8_t>(at);
    state_.link->tagWireless.AdapterID = state_.wirelessAdapters[static_cast<std::size_t>(at)].AdapterID;
}

// ---- showing the configuration -------------------------------------------------------------------

void TTxcSelectPresenter::InitFrameInfo() {
    link::TCommunication& link = *state_.link;
    cfg::TTx& tx = *state_.tx;
    view_.frameRate = 0;
    // While the link is busy the device lists are not read again, and the combos below are filled
    // from the lists already held.
    if (!LinkBusy()) {
        RefreshComPorts();
        RefreshWiredAdapters();
        RefreshWirelessAdapters();
    }
    FillNicList(link.tagPcap.AdapterID);
    FillSendCardPortList(link.tagSerialPort.szComPort);
    FillQIVPortList(link.tagQIVPort.szComPort);
    FillLanAdapterList(link.tagNetwork.AdapterID);
    FillWifiAdapterList(link.tagWireless.AdapterID);
    // This must come before the listing below: it adds a device when the configuration has none,
    // so an empty configuration still gets an entry.
    ShowTxc_Info(true, false);

    const bool videoProcessors = tx.Tx_Mode == cfg::QIV_Mode;
    if ((tx.Tx_Mode == cfg::Sync_Mode || videoProcessors) && tx.TxcCount() > 0) {
        // In gigabit mode this block is skipped and the earlier results stay in the list.
        view_.results.clear();
        for (int i = 0; i < tx.TxcCount(); ++i) {
            const std::string name =
                videoProcessors
                    ? DeviceName(tx.GetTxc(i).Control_Type, cfg::kControllerClassVideoProcessor, "QIV-M3")
                    : DeviceName(tx.GetTxc(i).Control_Type, cfg::kControllerClassSendCard, "QY-TR");
            // Entries count from 1 while the devices count from 0. The first send card with the
            // fallback name reads "Send card 1( QY-TR )" when the text is untranslated.
            view_.results.push_back(Numbered(videoProcessors ? "Video processor %d" : "Send card %d", i + 1) +
                                    "( " + name + " )");
        }
        view_.results.push_back(
            win::_(videoProcessors
                       ? "The parameters of the video processor for the last saved parameter information!"
                       : "The parameters of the send card for the last saved parameter information!"));
    }
    view_.customPorts = tx.TxcArea_Custom;
    FillPortPage();
}

void TTxcSelectPresenter::ShowTxc_Info(bool refreshCommMode, bool txModeChange) {
    cfg::TTx& tx = *state_.tx;
    // The link type comes from qiv, and ShowLinkMode writes it to the link. Code that changes the
    // link type must therefore set qiv as well before coming here, or its change is undone.
    if (refreshCommMode) ShowLinkMode(tx.Tx_Mode, state_.qiv->QIV_Comm_mode, false);
    // The code below reads device 0 without checking, so there has to be one. It also means that
    // after EndSwitch has cleared the send devices, the configuration holds one default device and
    // not zero.
    if (tx.TxcCount() == 0) tx.AddTxc(std::make_unique<cfg::TTxc>());
    // A change of mode puts the devices back to 60. This happens before the host is told the frame
    // rate and before the combo position is worked out, so both see the new value.
    if (txModeChange) {
        for (int i = 0; i < tx.TxcCount(); ++i)
            tx.GetTxc(i).DVI_Frame = 60;
    }
    if (tx.Tx_Mode == cfg::Nic_Mode) cfg::NotifyHostFrameRate(tx.GetTxc(0).DVI_Frame);

    const cfg::RxcBrand* brand = cfg::GetRxcBrand(tx.RxcModeIndex);
    const bool ownBrand = brand != nullptr && brand->OwnBrand;
    // The host gets a count from 1 to 8 whatever the configuration holds: 0 screens are shown as
    // 1, and 12 as 8. The configuration itself is not changed here.
    host_.SetScreenCount(std::clamp(tx.ScreenCount(), 1, 8));
    host_.InitTreeviewNodes();
    host_.SetScreenCountEnabled(tx.Tx_Mode == cfg::Nic_Mode || ownBrand);

    view_.frameRate = FrameRatePosition(tx.GetTxc(0).DVI_Frame);
    // With a brand that is not an own brand, or with no brand found, the group shows in both
    // send-device modes. With an own brand it shows only while custom areas are switched on, so
    // radbtn_ClassicClick has to come through here.
    view_.customPortGroupVisible =
        (tx.Tx_Mode == cfg::Sync_Mode || tx.Tx_Mode == cfg::QIV_Mode) && (!ownBrand || tx.TxcArea_Custom);
}

bool TTxcSelectPresenter::ShowLinkMode(cfg::Tx_Mode kind, cfg::QIV_Comm_Mode commMode, bool checkBusy) {
    // True means that the worker holds the link and nothing was changed, so the caller must give
    // up its switch. With checkBusy false the result is false and the mode is applied regardless.
    if (checkBusy && WorkerHoldsLink()) return true;
    link::TCommunication& link = *state_.link;
    link.Tx_Mode = kind;
    state_.tx->Tx_Mode = kind;
    switch (kind) {
        case cfg::Nic_Mode:
            view_.page = TTxcKindPage::Gigabit;
            view_.connectPanelVisible = false;
            break;
        case cfg::Sync_Mode:
            view_.page = TTxcKindPage::SendCard;
            view_.connectPanelVisible = false;
            break;
        case cfg::QIV_Mode:
            view_.page = TTxcKindPage::VideoProcessor;
            view_.connectPanelVisible = true;
            // The link type is stored only for the video-processor kind. For the other kinds
            // commMode is ignored, so the last link type is still there when the user comes back
            // to the video processor.
            link.QIV_Comm_Mode = commMode;
            state_.qiv->QIV_Comm_mode = commMode;
            switch (commMode) {
                case cfg::Serial_connect:
                    view_.qivTab = TQivTab::Serial;
                    view_.serialButtonsVisible = true;
                    break;
                case cfg::Net_connect:
                    view_.qivTab = TQivTab::Lan;
                    view_.serialButtonsVisible = false;
                    // Position 1 of the type combo is station mode, the one in which the address
                    // fields are shown. In the other mode they are hidden and their contents are
                    // not loaded.
                    view_.lanType = link.tagNetwork.Network_Mode == cfg::Net_connect_STA ? 1 : 0;
                    view_.lanInfosVisible = view_.lanType == 1;
                    if (view_.lanInfosVisible) ShowLanAddress();
                    break;
                case cfg::WIFI_connect:
                    view_.qivTab = TQivTab::Wifi;
                    view_.serialButtonsVisible = false;
                    // Choosing Wi-Fi puts the link into access-point mode. The mode has to be set
                    // before ShowWifiAddress, which uses it to choose between the access-point and
                    // the station address.
                    link.tagWireless.Wireless_Mode = cfg::Net_connect_AP;
                    link.tagWireless.Wireless_Config_Mode = 2;
                    ShowWifiAddress();
                    break;
            }
            break;
    }
    return false;
}

void TTxcSelectPresenter::ResestRxcsSeted(cfg::TTx& tx) {
    cfg::ResetRxcPlacement(tx);
}

bool TTxcSelectPresenter::SameTxcList(const cfg::TTx& tx, const std::vector<cfg::tag_TxcInfo>& found) {
    // The lists are compared position by position, so order counts: two cards of different types
    // that have swapped places make the lists differ. Control_Type and Version_Sub are the only
    // fields compared.
    if (tx.TxcCount() != static_cast<int>(found.size())) return false;
    for (int i = 0; i < tx.TxcCount(); ++i) {
        const cfg::TTxc& card = tx.GetTxc(i);
        const cfg::tag_TxcInfo& entry = found[static_cast<std::size_t>(i)];
        if (card.Control_Type != entry.Control_Type || card.Version_Sub != entry.Version_Sub) return false;
    }
    return true;
}

// ---- mode switches -------------------------------------------------------------------------------

void TTxcSelectPresenter::EndSwitch(TSwitchEnd end, bool txModeChange) {
    state_.guard->ControllerSearchState = 0;
    // The order matters. The devices are cleared before the receiver placement is reset, and both
    // come before ShowTxc_Info, which adds a default device and works out the view from what is
    // left. The port page is refilled last, and only for the switches that keep their send
    // devices.
    if (end == TSwitchEnd::ClearSendDevices) state_.tx->TxcClear();
    ResestRxcsSeted(*state_.tx);
    ShowTxc_Info(true, txModeChange);
    view_.results.clear();
    WindowRefresh();
    if (end == TSwitchEnd::RefillPortPage) FillPortPage();
}

bool TTxcSelectPresenter::SwitchToGigabitMode(bool prompt, bool txModeChange, bool refresh) {
    if (refresh) RefreshWiredAdapters();
    // The test comes before the message and before the first change of mode, so on false the old
    // mode is still in force and the caller can go back to it.
    if (state_.wiredAdapters.empty()) return false;
    AskSwitchPrompt(prompt);
    state_.tx->Tx_Mode = cfg::Nic_Mode;
    state_.link->Tx_Mode = cfg::Nic_Mode;
    FillNicList(state_.link->tagPcap.AdapterID);
    EndSwitch(TSwitchEnd::ClearSendDevices, txModeChange);
    return true;
}

void TTxcSelectPresenter::SwitchToSendCardMode(bool prompt, bool txModeChange, bool refresh) {
    AskSwitchPrompt(prompt);
    state_.tx->Tx_Mode = cfg::Sync_Mode;
    state_.link->Tx_Mode = cfg::Sync_Mode;
    if (refresh) RefreshComPorts();
    // A send-card switch does not fail for want of a port. With an empty port list it goes
    // through, and the stored port number becomes 0.
    FillSendCardPortList(state_.link->tagSerialPort.szComPort);
    EndSwitch(TSwitchEnd::RefillPortPage, txModeChange);
}

void TTxcSelectPresenter::SwitchToQIVMode(bool prompt, bool txModeChange, bool refresh) {
    AskSwitchPrompt(prompt);
    link::TCommunication& link = *state_.link;
    cfg::Tqiv& qiv = *state_.qiv;
    state_.tx->Tx_Mode = cfg::QIV_Mode;
    link.Tx_Mode = cfg::QIV_Mode;
    // Only the list that the remembered link type needs is read again; the serial ports follow
    // below if the switch ends up on the serial link.
    if (refresh && link.QIV_Comm_Mode == cfg::Net_connect) RefreshWiredAdapters();
    if (refresh && link.QIV_Comm_Mode == cfg::WIFI_connect) RefreshWirelessAdapters();
    if (link.QIV_Comm_Mode == cfg::Net_connect && !state_.wiredAdapters.empty()) {
        // qiv takes over the link's type because ShowTxc_Info, called from EndSwitch, copies it
        // from qiv back to the link. Left alone, an old value in qiv would overwrite the type
        // chosen here.
        qiv.QIV_Comm_mode = cfg::Net_connect;
        FillLanAdapterList(link.tagNetwork.AdapterID);
    } else if (link.QIV_Comm_Mode == cfg::WIFI_connect && !state_.wirelessAdapters.empty()) {
        qiv.QIV_Comm_mode = cfg::WIFI_connect;
        FillWifiAdapterList(link.tagWireless.AdapterID);
    } else {
        // This branch also catches a LAN or Wi-Fi link without an adapter. A link set to Wi-Fi on
        // a PC with no wireless card becomes serial in both link and qiv, so entering
        // video-processor mode does not fail.
        if (refresh) RefreshComPorts();
        link.QIV_Comm_Mode = cfg::Serial_connect;
        qiv.QIV_Comm_mode = cfg::Serial_connect;
        FillQIVPortList(link.tagQIVPort.szComPort);
    }
    EndSwitch(TSwitchEnd::RefillPortPage, txModeChange);
}

bool TTxcSelectPresenter::SwitchQIVToLan(bool prompt, bool txModeChange, bool refresh) {
    if (refresh) RefreshWiredAdapters();
    // Leaving here keeps the current link type in force; the adapter list may already have been
    // read again, but no setting has changed.
    if (state_.wiredAdapters.empty()) return false;
    AskSwitchPrompt(prompt);
    state_.qiv->QIV_Comm_mode = cfg::Net_connect;
    state_.link->QIV_Comm_Mode = cfg::Net_connect;
    FillLanAdapterList(state_.link->tagNetwork.AdapterID);
    // The adapter-based links drop the configured send devices here, while SwitchQIVToSerial keeps
    // them and refills the port page.
    EndSwitch(TSwitchEnd::ClearSendDevices, txModeChange);
    return true;
}

bool TTxcSelectPresenter::SwitchQIVToWifi(bool prompt, bool txModeChange, bool refresh) {
    if (refresh) RefreshWirelessAdapters();
    if (state_.wirelessAdapters.empty()) return false;
    AskSwitchPrompt(prompt);
    state_.qiv->QIV_Comm_mode = cfg::WIFI_connect;
    state_.link->QIV_Comm_Mode = cfg::WIFI_connect;
    FillWifiAdapterList(state_.link->tagWireless.AdapterID);
    EndSwitch(TSwitchEnd::ClearSendDevices, txModeChange);
    return true;
}

void TTxcSelectPresenter::SwitchQIVToSerial(bool prompt, bool txModeChange, bool refresh) {
    AskSwitchPrompt(prompt);
    if (refresh) RefreshComPorts();
    state_.link->QIV_Comm_Mode = cfg::Serial_connect;
    state_.qiv->QIV_Comm_mode = cfg::Serial_connect;
    FillQIVPortList(state_.link->tagQIVPort.szComPort);
    EndSwitch(TSwitchEnd::RefillPortPage, txModeChange);
}

// ---- the kind and link radio buttons -------------------------------------------------------------

void TTxcSelectPresenter::SwitchRefused(const char* text) {
    // The text is translated here, so callers pass the untranslated key. ShowLinkMode then puts
    // the view back to the link's current mode, since the click has already moved the radio button
    // on the page.
    prompter_.Warn(win::_(text), win::_("Prompt"));
    ShowLinkMode(state_.link->Tx_Mode, state_.link->QIV_Comm_Mode, false);
}

void TTxcSelectPresenter::radbtn_Txc_SyncClick() {
    const link::TCommunication& link = *state_.link;
    // Page, configuration and link must all agree before the click is ignored. This spares the
    // user the prompt and the reset of the receiver placement when the chosen mode is already in
    // force, but lets a click repair a state in which they differ.
    if (view_.page == TTxcKindPage::SendCard && state_.tx->Tx_Mode == cfg::Sync_Mode &&
        link.Tx_Mode == cfg::Sync_Mode) {
        return;
    }
    // The link's current mode is passed, not the new one. The call tests whether the worker holds
    // the link and, if not, brings view and configuration into line with the link before the real
    // switch begins.
    if (ShowLinkMode(link.Tx_Mode, link.QIV_Comm_Mode, true)) return;
    SwitchToSendCardMode(true, true, true);
}

void TTxcSelectPresenter::radbtn_Txc_QIVClick() {
    const link::TCommunication& link = *state_.link;
    const TQivTab linkTab = link.QIV_Comm_Mode == cfg::Net_connect    ? TQivTab::Lan
                            : link.QIV_Comm_Mode == cfg::WIFI_connect ? TQivTab::Wifi
                                                                      : TQivTab::Serial;
    // The link type is part of the comparison too: a link set to LAN while the serial tab is
    // showing counts as a difference, and the click then goes through the full switch.
    if (view_.page == TTxcKindPage::VideoProcessor && state_.tx->Tx_Mode == cfg::QIV_Mode &&
        link.Tx_Mode == cfg::QIV_Mode && link.QIV_Comm_Mode == state_.qiv->QIV_Comm_mode &&
        view_.qivTab == linkTab) {
        return;
    }
    if (ShowLinkMode(link.Tx_Mode, link.QIV_Comm_Mode, true)) return;
    SwitchToQIVMode(true, true, true);
}

void TTxcSelectPresenter::radbtn_Txc_NICClick() {
    const link::TCommunication& link = *state_.link;
    if (view_.page == TTxcKindPage::Gigabit && state_.tx->Tx_Mode == cfg::Nic_Mode &&
        link.Tx_Mode == cfg::Nic_Mode)
        return;
    if (ShowLinkMode(link.Tx_Mode, link.QIV_Comm_Mode, true)) return;
    if (!SwitchToGigabitMode(true, true, true)) {
        SwitchRefused(
            win::N_("Not found gigabit ethernet can be used, and can not switch to gigabit ethernet mode."));
        // A successful switch clears the results in EndSwitch. A refused one does not get that
        // far, so they are cleared here.
        view_.results.clear();
    }
}

void TTxcSelectPresenter::radbtn_QIV_SerialClick() {
    const link::TCommunication& link = *state_.link;
    if (view_.qivTab == TQivTab::Serial && link.QIV_Comm_Mode == cfg::Serial_connect &&
        state_.qiv->QIV_Comm_mode == cfg::Serial_connect) {
        return;
    }
    if (ShowLinkMode(link.Tx_Mode, link.QIV_Comm_Mode, true)) return;
    SwitchQIVToSerial(true, true, true);
}

void TTxcSelectPresenter::radbtn_QIV_WIFIClick() {
    const link::TCommunication& link = *state_.link;
    if (view_.qivTab == TQivTab::Wifi && link.QIV_Comm_Mode == cfg::WIFI_connect &&
        state_.qiv->QIV_Comm_mode == cfg::WIFI_connect) {
        return;
    }
    if (ShowLinkMode(link.Tx_Mode, link.QIV_Comm_Mode, true)) return;
    if (!SwitchQIVToWifi(true, true, true)) {
        SwitchRefused(win::N_(
            "Not found wireless network card can be used, and can not switch to wireless connection."));
        view_.results.clear();
    }
}

void TTxcSelectPresenter::radbtn_QIV_NetClick() {
    const link::TCommunication& link = *state_.link;
    if (view_.qivTab == TQivTab::Lan && link.QIV_Comm_Mode == cfg::Net_connect &&
        state_.qiv->QIV_Comm_mode == cfg::Net_connect) {
        return;
    }
    if (ShowLinkMode(link.Tx_Mode, link.QIV_Comm_Mode, true)) return;
    if (!SwitchQIVToLan(true, true, true)) {
        SwitchRefused("Not found network card can be used, and can not switch to network connection.");
    }
}

// ---- port and adapter combos ---------------------------------------------------------------------

bool TTxcSelectPresenter::ChooseSerialPort(int index, TComboView& combo, std::uint32_t& number,
                                           std::string& linkPort, TListFiller showStored) {
    if (index < 0 || index >= static_cast<int>(combo.items.size())) return false;
    const std::string& name = combo.items[static_cast<std::size_t>(index)];
    // Position and name must both match for the choice to count as unchanged. The stored number is
    // one above the index, so index 1 is compared with 2.
    if (number == static_cast<std::uint32_t>(index + 1) && linkPort == name) return false;
    // When the worker holds the link, the filler puts the combo back to the stored port. It also
    // replaces combo.items, which name refers into, so name must not be used after that call.
    if (WorkerHoldsLink()) {
        (this->*showStored)(linkPort);
        return false;
    }
    state_.guard->ControllerSearchState = 0;
    combo.index = index;
    number = static_cast<std::uint32_t>(index + 1);
    linkPort = name;
    return true;
}

bool TTxcSelectPresenter::ChooseAdapter(int index, const cfg::Ttag_adapterInfos& adapters, TComboView& combo,
                                        std::uint8_t& ord, std::string& adapterId, TListFiller showStored) {
    if (index < 0 || index >= static_cast<int>(adapters.size())) return false;
    const std::string& id = adapters[static_cast<std::size_t>(index)].AdapterID;
    // The ordinal alone is not enough: after the adapters are listed again, the same position can
    // belong to another card. Only when the identity matches as well is there nothing to store.
    if (ord == index && adapterId == id) return false;
    if (WorkerHoldsLink()) {
        (this->*showStored)(adapterId);
        return false;
    }
    // A new adapter makes the last search result void, as it was obtained through the old one.
    state_.guard->ControllerSearchState = 0;
    combo.index = index;
    ord = static_cast<std::uint8_t>(index);
    adapterId = id;
    return true;
}

void TTxcSelectPresenter::cbb_Txc_Sync_SerialPortChange(int index) {
    // The result is true only when a new port was stored. An index out of range, an unchanged
    // choice or a link held by the worker leaves the rest of the page as it is.
    if (ChooseSerialPort(index, view_.sendCardPorts, state_.tx->SerialPort,
                         state_.link->tagSerialPort.szComPort, &TTxcSelectPresenter::FillSendCardPortList))
        ShowTxc_Info(false, false);
}

void TTxcSelectPresenter::cbb_Txc_QIV_SerialPortChange(int index) {
    if (ChooseSerialPort(index, view_.qivPorts, state_.qiv->SerialPort, state_.link->tagQIVPort.szComPort,
                         &TTxcSelectPresenter::FillQIVPortList))
        ShowTxc_Info(false, false);
}

void TTxcSelectPresenter::cbb_Txc_NIC_NICChange(int index) {
    if (ChooseAdapter(index, state_.wiredAdapters, view_.nics, state_.tx->Nic_Ord,
                      state_.link->tagPcap.AdapterID, &TTxcSelectPresenter::FillNicList))
        ShowTxc_Info(false, false);
}

void TTxcSelectPresenter::cbb_QIV_Net_CardChange(int index) {
    ChooseAdapter(index, state_.wiredAdapters, view_.lanCards, state_.qiv->Nic_Ord,
                  state_.link->tagNetwork.AdapterID, &TTxcSelectPresenter::FillLanAdapterList);
}

void TTxcSelectPresenter::cbb_QIV_WIFI_CardChange(int index) {
    ChooseAdapter(index, state_.wirelessAdapters, view_.wifiCards, state_.qiv->Wifi_Ord,
                  state_.link->tagWireless.AdapterID, &TTxcSelectPresenter::FillWifiAdapterList);
}

void TTxcSelectPresenter::cbb_FrameRateChange(int index) {
    cfg::TTx& tx = *state_.tx;
    const std::uint16_t value = FrameRateAt(index);
    // Only the first device is compared and changed. Choosing the rate already set asks nothing.
    if (tx.TxcCount() > 0 && value != tx.GetTxc(0).DVI_Frame) {
        const win::PromptResult answer =
            prompter_.Ask({win::_("Modify the frame rate may result in the display is abnormal, please "
                                  "choose carefully ,continue "
                                  "to modify it?"),
                           win::_("Prompt"), win::PromptButtons::OkCancel, win::PromptIcon::Question});
        if (answer == win::PromptResult::Ok) tx.GetTxc(0).DVI_Frame = value;
    }
    // This runs after a refusal too: the combo position is worked out from the stored rate, which
    // moves the combo back from the value the user declined. In gigabit mode it also reports the
    // rate to the host.
    ShowTxc_Info(false, false);
}

void TTxcSelectPresenter::radbtn_ClassicClick(bool classicChecked) {
    // The choice is held in three places: the configuration, the link and the view. They have to
    // change together, as the custom port group's visibility is then worked out from the
    // configuration's copy.
    state_.tx->TxcArea_Custom = !classicChecked;
    state_.link->DistrDebug = !classicChecked;
    view_.customPorts = !classicChecked;
    ShowTxc_Info(false, false);
}

// ---- searches ------------------------------------------------------------------------------------

void TTxcSelectPresenter::ClearSearchCounters() {
    // m_TxMode is not reset with the counters. EndSearch reads it only when a counter is above
    // zero, and by then a report of this search has set it.
    cfg::SharedData().SearchedTxcInfos.clear();
    m_QIVModenum = 0;
    m_SyncModenum = 0;
    unknownControllerFound_ = false;
}

bool TTxcSelectPresenter::QueueSearch(const char* text) {
    ClearSearchCounters();
    // OnSendStatus recognises the reports of a search by this field, so it must be set before the
    // command goes to the worker. True means that the search was queued, not that it has found
    // something.
    state_.link->SendType = cfg::SendType_TxcRxc_Version;
    state_.worker->SendCommand(*state_.link, win::_(text), host_.ReportWindow(),
                               link::TVersionReadRequest{state_.tx.get()});
    return true;
}

bool TTxcSelectPresenter::Button_Txc_Sync_SetupClick() {
    // The busy test comes first so that a running command does not have its port list and stored
    // port replaced. After it, the ports are read again so that a newly plugged-in one can be
    // chosen.
    if (LinkBusy()) return false;
    RefreshComPorts();
    FillSendCardPortList(state_.link->tagSerialPort.szComPort);
    view_.results.clear();
    return QueueSearch("Search send/receiver card");
}

bool TTxcSelectPresenter::Button_Txc_QIV_SetupClick() {
    if (LinkBusy()) return false;
    link::TCommunication& link = *state_.link;
    // Only the list of the current link type is read again, and filling its combo may move the
    // stored port or adapter to one that is present. The search then goes out over that choice.
    switch (link.QIV_Comm_Mode) {
        case cfg::Net_connect:
            RefreshWiredAdapters();
            FillLanAdapterList(link.tagNetwork.AdapterID);
            break;
        case cfg::WIFI_connect:
            RefreshWirelessAdapters();
            FillWifiAdapterList(link.tagWireless.AdapterID);
            break;
        case cfg::Serial_connect:
            RefreshComPorts();
            FillQIVPortList(link.tagQIVPort.szComPort);
            break;
    }
    view_.results.clear();
    return QueueSearch("Search QIV/receiver card");
}

bool TTxcSelectPresenter::Button_Nic_CheckClick() {
    view_.results.clear();
    if (LinkBusy()) return false;
    return QueueSearch("Search receiver card");
}

namespace {

// Whether the console changed the link's comm settings: the comm mode, and the fields of that mode
// that address the video processor.
bool CommSettingsChanged(const link::TCommunication& before, const link::TCommunication& after) {
    if (before.QIV_Comm_Mode != after.QIV_Comm_Mode) return true;
    switch (after.QIV_Comm_Mode) {
        case cfg::Serial_connect:
            return before.tagQIVPort.szComPort != after.tagQIVPort.szComPort;
        case cfg::Net_connect: {
            const link::TNetwork& a = before.tagNetwork;
            const link::TNetwork& b = after.tagNetwork;
            // In access-point mode a difference in the LAN address or port is not reported; in
            // station mode it is. A changed port alone therefore counts only with Net_connect_STA.
            if (a.Network_Mode != b.Network_Mode || a.AdapterID != b.AdapterID) return true;
            return b.Network_Mode == cfg::Net_connect_STA &&
                   (a.Network_IP != b.Network_IP || a.Network_Port != b.Network_Port);
        }
        case cfg::WIFI_connect: {
            const link::TWireless& a = before.tagWireless;
            const link::TWireless& b = after.tagWireless;
            if (a.Wireless_Mode != b.Wireless_Mode || a.AdapterID != b.AdapterID) return true;
            // Wi-Fi keeps an address and port for each of its two modes. Only the pair of the mode
            // now in use is compared, so an edit to the other pair does not count as a change.
            if (b.Wireless_Mode == cfg::Net_connect_AP)
                return a.Wireless_AP_IP != b.Wireless_AP_IP || a.Wireless_AP_Port != b.Wireless_AP_Port;
            return a.Wireless_STA_IP != b.Wireless_STA_IP || a.Wireless_STA_Port != b.Wireless_STA_Port;
        }
    }
    return false;
}

}  // namespace

void TTxcSelectPresenter::Button_QIVConfigurationClick() {
    if (!state_.showQIVConsole) {
        spdlog::info("send-device page: the video-processor console is not available in this build");
        return;
    }
    link::TCommunication before;
    // The console works on the shared link directly, so a copy has to be taken beforehand; without
    // it there would be nothing left to compare with.
    before.Assign(*state_.link);
    state_.showQIVConsole(host_.LanguageId(), true);
    const link::TCommunication& link = *state_.link;
    const bool commChanged = CommSettingsChanged(before, link);
    // The console switches the sending device to the video-processor mode when the user agreed.
    const bool modeChanged = before.Tx_Mode != link.Tx_Mode;
    // The console's changes are on the link. This call carries the device kind, and for a video
    // processor the link type, over to the configuration and shows the matching page.
    if (modeChanged || commChanged) ShowLinkMode(link.Tx_Mode, link.QIV_Comm_Mode, false);
    // The old results stay when nothing changed or when the link is not in video-processor mode.
    // Otherwise they belong to the former connection and are dropped below.
    if ((!commChanged && !modeChanged) || link.Tx_Mode != cfg::QIV_Mode) return;
    state_.guard->ControllerSearchState = 0;
    view_.results.clear();
    ShowTxc_Info(false, false);
    // A video processor the console left connected is searched for at once, as by its button.
    if (state_.qivState && state_.qivState->Profile().QIV_Connected) Button_Txc_QIV_SetupClick();
}

void TTxcSelectPresenter::OnSendStatus(win::LParam id) {
    // The window hands every report to this page first: those of other pages' requests stay for them.
    const cfg::TSendType kind = state_.link->SendType;
    // This test must come before TakeReport, as a report taken here would be missing for the page
    // that asked for it.
    if (kind != cfg::SendType_TxcRxc_Version && kind != cfg::SendType_Txc_RxcMode) return;
    const auto report = state_.guard->TakeReport(id);
    if (!report) return;
    const bool finished = report->Record && report->Record->Kind == link::kReportReadingFinished;
    if (kind == cfg::SendType_TxcRxc_Version) {
        if (const auto line = link::ReportLine(*report, view_.results)) view_.results.push_back(*line);
        // The data is looked at only when the read succeeded and the record is a version record.
        // The pointer form of any_cast gives null on another type and does not throw, so an
        // unexpected record is passed over.
        if (report->Status.bReadData && report->Record && report->Record->Kind == link::kReportVersion) {
            if (const auto* version = std::any_cast<cfg::tag_ReadVersion>(&report->Record->Data)) {
                const TReportedController controller = LookUpReportedController(version->Controller_Type);
                if (!controller.known) unknownControllerFound_ = true;
                // Class and qivEnable have to agree before a device is counted. One that fits
                // neither case still gets its line in the list, but does not influence the mode
                // decision in EndSearch.
                if (controller.controllerClass == cfg::kControllerClassVideoProcessor &&
                    controller.qivEnable) {
                    // The last device counted decides m_TxMode. That is enough when one kind was
                    // found; a mixture shows up in the two counters, which EndSearch checks first.
                    m_TxMode = cfg::QIV_Mode;
                    ++m_QIVModenum;
                } else if (controller.controllerClass == cfg::kControllerClassSendCard &&
                           !controller.qivEnable) {
                    m_TxMode = cfg::Sync_Mode;
                    ++m_SyncModenum;
                }
                view_.results.push_back(VersionReportLine(*version, controller));
            }
        }
        // The closing report adds its own line to the list before EndSearch runs, as EndSearch may
        // clear the list and put its own message there.
        if (finished) EndSearch();
        return;
    }
    if (kind == cfg::SendType_Txc_RxcMode && finished && state_.link->SendResult == cfg::seOK) {
        cfg::TTx& tx = *state_.tx;
        const cfg::RxcBrand* brand = cfg::GetRxcBrand(tx.RxcModeIndex);
        // An own-brand configuration gets a first screen if it has none, so the node tree built
        // below has a real screen behind it.
        if (brand != nullptr && brand->OwnBrand && tx.ScreenCount() == 0)
            tx.AddScreen(std::make_unique<cfg::TScreen>());
        host_.SetScreenCount(std::clamp(tx.ScreenCount(), 1, 8));
        host_.InitTreeviewNodes();
        host_.SetScreenCountEnabled(tx.Tx_Mode == cfg::Nic_Mode || (brand != nullptr && brand->OwnBrand));
    }
}

void TTxcSelectPresenter::CompareWithConfiguration(cfg::Tx_Mode mode) {
    cfg::TTx& tx = *state_.tx;
    // Gigabit mode works without a list of send devices, so there is nothing to compare and no
    // question is asked.
    if (mode != cfg::Sync_Mode && mode != cfg::QIV_Mode) return;
    const auto& found = cfg::SharedData().SearchedTxcInfos;
    if (SameTxcList(tx, found)) return;
    const char* text = mode == cfg::QIV_Mode
                           ? win::N_(
                                 "Query video processor list and video processor list of project file are "
                                 "not consistent, replace will result in receiver card connection Settings "
                                 "reset, confirm replace?")
                           : win::N_(
                                 "Query send card list and send card list of project file are not "
                                 "consistent, replace will result in receiver card connection Settings "
                                 "reset, confirm replace?");
    const win::PromptResult answer = prompter_.Ask(
        {win::_(text), win::_("Prompt"), win::PromptButtons::OkCancel, win::PromptIcon::Warning});
    // Declining keeps the configured devices and their receiver placement untouched. Agreeing
    // takes over the search result and then resets the placement, as the question announced.
    if (answer != win::PromptResult::Ok) return;
    link::SyncTxcListWithSearch(tx, found, link::LibraryPortMinWidth());
    ResestRxcsSeted(tx);
}

void TTxcSelectPresenter::EndSearch() {
    // A search that found the cards in the other display mode has switched the configuration to it and
    // reports that as its result; the devices it found still count.
    const cfg::TSendResult result = state_.link->SendResult;
    if (result != cfg::seOK && result != cfg::SeRxcVersionHighRefreshUnCompatbile) return;
    cfg::TTx& tx = *state_.tx;
    link::TCommunication& link = *state_.link;
    // Both kinds in one chain cannot be expressed by a single mode, so neither is taken over. The
    // text goes into the list as well, where it stays after the message box is closed.
    if (m_QIVModenum > 0 && m_SyncModenum > 0) {
        const std::string text =
            win::_("Detection of complex communication mode, please cascade the same type of send device!");
        view_.results.clear();
        prompter_.Inform(text, win::_("Prompt"));
        view_.results.push_back(text);
        FillPortPage();
        return;
    }
    if (m_QIVModenum > 0 || m_SyncModenum > 0) {
        // The kind found is the configured one, so no switch is needed and just the list of
        // devices has to be checked.
        if (m_TxMode == tx.Tx_Mode) {
            CompareWithConfiguration(tx.Tx_Mode);
            FillPortPage();
            return;
        }
        view_.results.clear();
        const bool toSendCards = m_TxMode == cfg::Sync_Mode;
        const win::PromptResult answer = prompter_.Ask(
            {toSendCards ? cfg::ModeSwitchText(cfg::TModeSwitchQuestion::SendCardOverVideoProcessor)
                         : cfg::ModeSwitchText(cfg::TModeSwitchQuestion::VideoProcessorOverSendCard),
             win::_("Prompt"), win::PromptButtons::OkCancel, win::PromptIcon::Warning});
        if (answer == win::PromptResult::Ok) {
            // A copy is taken so that the comparison and the takeover below do not depend on what
            // happens to the shared list during the switch.
            const auto found = cfg::SharedData().SearchedTxcInfos;
            if (toSendCards) {
                // The send cards answered on the video processor's port, so that port becomes the
                // send-card port. It is set before the switch because SwitchToSendCardMode looks
                // for this name in the refreshed list and works out the number again from its
                // position.
                link.tagSerialPort.szComPort = link.tagQIVPort.szComPort;
                tx.SerialPort = state_.qiv->SerialPort;
                SwitchToSendCardMode(false, false, true);
            } else {
                // The serial type is set first so that SwitchToQIVMode takes its serial branch. A
                // LAN or Wi-Fi type left from earlier would otherwise lead it to a link on which
                // this device was not found.
                link.QIV_Comm_Mode = cfg::Serial_connect;
                link.tagQIVPort.szComPort = link.tagSerialPort.szComPort;
                state_.qiv->SerialPort = tx.SerialPort;
                SwitchToQIVMode(false, false, true);
            }
            if (!SameTxcList(tx, found)) {
                link::SyncTxcListWithSearch(tx, found, link::LibraryPortMinWidth());
                ResestRxcsSeted(tx);
            }
            tx.Tx_Mode = m_TxMode;
            return;
        }
        // The user keeps the configured mode, for which no device answered. The devices are
        // cleared, ShowTxc_Info puts a single default one back, and the message names the
        // configured kind: with video processors configured and send cards found, it says that no
        // video processor was found.
        tx.TxcClear();
        state_.guard->ControllerSearchState = 0;
        ShowTxc_Info(false, false);
        view_.results.push_back(win::_(tx.Tx_Mode == cfg::QIV_Mode ? "Did not search the video processor!"
                                                                   : "Did not search the send card!"));
        FillPortPage();
        return;
    }
    // No device was counted for either kind. The list found is still compared, so it can differ
    // from the configured devices and lead to the question about replacing them.
    CompareWithConfiguration(tx.Tx_Mode);
    FillPortPage();
}

// ---- the video processor's address fields --------------------------------------------------------

void TTxcSelectPresenter::ShowLanAddress() {
    link::TNetwork& lan = state_.link->tagNetwork;
    // Text that is not an IPv4 address is replaced in the link settings themselves, not just in
    // the fields, so the four fields can be filled from it.
    if (!cfg::IsIPv4Text(lan.Network_IP)) lan.Network_IP = "192.168.192.10";
    view_.lan.fields = SplitIpAddress(lan.Network_IP);
    view_.lan.port = lan.Network_Port;
}

void TTxcSelectPresenter::ShowWifiAddress() {
    link::TWireless& wifi = state_.link->tagWireless;
    // Address, default and port all follow the mode. ApplyWifiIPEdits and the port handler choose
    // by the same test, so what is shown here is also what an edit changes.
    if (wifi.Wireless_Mode == cfg::Net_connect_STA) {
        if (!cfg::IsIPv4Text(wifi.Wireless_STA_IP)) wifi.Wireless_STA_IP = "192.168.0.100";
        view_.wifi.fields = SplitIpAddress(wifi.Wireless_STA_IP);
        view_.wifi.port = wifi.Wireless_STA_Port;
    } else {
        if (!cfg::IsIPv4Text(wifi.Wireless_AP_IP)) wifi.Wireless_AP_IP = "192.168.100.1";
        view_.wifi.fields = SplitIpAddress(wifi.Wireless_AP_IP);
        view_.wifi.port = wifi.Wireless_AP_Port;
    }
}

void TTxcSelectPresenter::cbb_QIV_Net_TypeChange(int index) {
    link::TNetwork& lan = state_.link->tagNetwork;
    // The index is compared directly with the numeric value of Network_Mode, so the combo's order
    // is tied to that enum. A repeated choice does nothing and keeps the search result.
    if (index == static_cast<int>(lan.Network_Mode) || index < 0 || index > 1) return;
    view_.lanType = index;
    if (index == 1) {
        lan.Network_Mode = cfg::Net_connect_STA;
        ShowLanAddress();
        view_.lanInfosVisible = true;
    } else {
        lan.Network_Mode = cfg::Net_connect_AP;
        // Only the fields are hidden; the station address stays stored and is shown again when the
        // user returns to that type.
        view_.lanInfosVisible = false;
    }
    state_.guard->ControllerSearchState = 0;
}

TIpChange TTxcSelectPresenter::LanFieldChange(int field, const std::string& text, int caret) {
    TIpChange change = IpFieldChange(field, text, caret);
    // The typed text goes into the view alone, and the link keeps its address until
    // ApplyLanIPEdits joins the fields. The corrected text is stored, not the raw input, and a
    // field number out of range stores nothing.
    if (field >= 0 && field < kIpFieldCount) view_.lan.fields[static_cast<std::size_t>(field)] = change.text;
    return change;
}

TIpChange TTxcSelectPresenter::WifiFieldChange(int field, const std::string& text, int caret) {
    TIpChange change = IpFieldChange(field, text, caret);
    if (field >= 0 && field < kIpFieldCount) view_.wifi.fields[static_cast<std::size_t>(field)] = change.text;
    return change;
}

TIpApply TTxcSelectPresenter::ApplyIPEdits(TIpGroupView& group, std::string& address, bool check,
                                           bool groupHasFocus) {
    TIpApply result;
    // While the focus is still inside the group the user is just moving from one field to the
    // next, so a half-typed address must not raise the warning.
    if (check && groupHasFocus) return result;
    const std::string joined = JoinIpFields(group.fields);
    if (!joined.empty()) {
        // An unchanged address leaves stored false and keeps the search result, so passing through
        // the fields without an edit has no effect.
        if (joined != address) {
            address = joined;
            state_.guard->ControllerSearchState = 0;
            result.stored = true;
        }
        return result;
    }
    // Fields that do not make an address leave the stored one untouched. The user is warned only
    // on request; focusField then tells the page where to put the cursor.
    if (check) {
        prompter_.Warn(win::_("Invalid IP address, please re-ente!"), win::_("Prompt"));
        result.focusField = FirstEmptyIpField(group.fields);
    }
    return result;
}

TIpApply TTxcSelectPresenter::ApplyLanIPEdits(bool check, bool groupHasFocus) {
    return ApplyIPEdits(view_.lan, state_.link->tagNetwork.Network_IP, check, groupHasFocus);
}

TIpApply TTxcSelectPresenter::ApplyWifiIPEdits(bool check, bool groupHasFocus) {
    link::TWireless& wifi = state_.link->tagWireless;
    // This has to be a reference: ApplyIPEdits writes the joined address through it into the pair
    // of the current mode.
    std::string& address =
        wifi.Wireless_Mode == cfg::Net_connect_STA ? wifi.Wireless_STA_IP : wifi.Wireless_AP_IP;
    return ApplyIPEdits(view_.wifi, address, check, groupHasFocus);
}

void TTxcSelectPresenter::RzSpinEditEx_Net_PortExit(std::uint32_t value) {
    view_.lan.port = value;
    link::TNetwork& lan = state_.link->tagNetwork;
    // The view has already taken the value, and only a real change goes on to the link and drops
    // the search result.
    if (value == lan.Network_Port) return;
    lan.Network_Port = value;
    state_.guard->ControllerSearchState = 0;
}

void TTxcSelectPresenter::RzSpinEditEx_WIFI_PortExit(std::uint32_t value) {
    view_.wifi.port = value;
    link::TWireless& wifi = state_.link->tagWireless;
    std::uint16_t& port =
        wifi.Wireless_Mode == cfg::Net_connect_STA ? wifi.Wireless_STA_Port : wifi.Wireless_AP_Port;
    // The value is narrowed to the stored type before it is compared, so both sides of the test
    // have the same width.
    const auto stored = static_cast<std::uint16_t>(value);
    if (stored == port) return;
    port = stored;
    state_.guard->ControllerSearchState = 0;
}

void TTxcSelectPresenter::rzbtbtn_Net_ConfigClick(bool changed) {
    RefreshWiredAdapters();
    FillLanAdapterList(state_.link->tagNetwork.AdapterID);
    const link::TNetwork& lan = state_.link->tagNetwork;
    const std::size_t ord = state_.qiv->Nic_Ord;
    // When no adapter is found the ordinal keeps its earlier value and can point past the end of
    // the list, so it is checked before use.
    const std::string adapterName =
        ord < state_.wiredAdapters.size() ? state_.wiredAdapters[ord].AdapterName : "";
    if (view_.lanCards.Text() != adapterName || JoinIpFields(view_.lan.fields) != lan.Network_IP ||
        view_.lan.port != lan.Network_Port || changed) {
        // The fields are loaded again from the link's stored address and port. Input that was
        // typed but not applied is replaced by what the link really uses.
        ShowLanAddress();
        state_.guard->ControllerSearchState = 0;
    }
}

void TTxcSelectPresenter::rzbtbtn_WIFI_ConfigClick(bool changed) {
    RefreshWirelessAdapters();
    FillWifiAdapterList(state_.link->tagWireless.AdapterID);
    const link::TWireless& wifi = state_.link->tagWireless;
    const std::size_t ord = state_.qiv->Wifi_Ord;
    const std::string adapterName =
        ord < state_.wirelessAdapters.size() ? state_.wirelessAdapters[ord].AdapterName : "";
    const bool station = wifi.Wireless_Mode == cfg::Net_connect_STA;
    const std::string& address = station ? wifi.Wireless_STA_IP : wifi.Wireless_AP_IP;
    const std::uint32_t port = station ? wifi.Wireless_STA_Port : wifi.Wireless_AP_Port;
    // The fields and the port are compared with the pair of the current Wi-Fi mode. If all agree
    // and the caller reports no change, the view and the last search result stay as they are.
    if (view_.wifiCards.Text() != adapterName || JoinIpFields(view_.wifi.fields) != address ||
        view_.wifi.port != port || changed) {
        ShowWifiAddress();
        state_.guard->ControllerSearchState = 0;
    }
}

}  // namespace kav::cfgwin
