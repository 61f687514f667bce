/*
 * Keeps the serial, network and wireless connection pages in step with the link settings. What the
 * pages show is held in view_, and the settings are reached through env_, so a handler usually
 * updates both and then calls resetToUnconnected if a stored value changed. InitOnShow fills the
 * lists first; the switch methods change the page, and Connect refreshes the list of the current
 * link before queueing the search. Once a link is up, ShowConnectedAddresses fills the address box
 * from which ChooseDevice picks.
 */
#include "config/videoproc/ui/connpages/connection_pages.h"

#include <algorithm>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/model/common/text_convert.h"

namespace kav::vp {
namespace {

// Any value other than the two network kinds gets the serial caption.
const char* LinkKindCaption(cfg::QIV_Comm_Mode kind) {
    switch (kind) {
        case cfg::Net_connect:
            return "Net connect";
        case cfg::WIFI_connect:
            return "WiFi connect";
        default:
            return "Serial connect";
    }
}

}  // namespace

// Lists nothing yet; the ports and cards are filled by InitOnShow. resetToUnconnected is called
// without a check, so the environment must supply it, while the prompter, both list functions and
// clearUpgradePage may be left out.
TQIVConnectionPages::TQIVConnectionPages(TQIVLinkEnvironment env) : env_(std::move(env)) {}

// Without a prompter a plain notice counts as confirmed, but an OK/Cancel question counts as
// declined, so SwitchToNet and SwitchToWifi then refuse to switch.
bool TQIVConnectionPages::Ask(const std::string& text, win::PromptButtons buttons, win::PromptIcon icon) {
    if (env_.prompter == nullptr) return buttons == win::PromptButtons::Ok;
    const win::PromptResult answer = env_.prompter->Ask({text, Tr(kPromptCaption), buttons, icon});
    return answer == win::PromptResult::Ok;
}

// Without a list function the old list stays, and just the index is chosen again from the previous
// port name.
void TQIVConnectionPages::RefreshSerialPorts(const std::string& previous) {
    if (env_.listComPorts) view_.serialPorts = env_.listComPorts();
    view_.serialIndex = ChooseSerialPort(view_.serialPorts, previous);
}

// SerialPort is the position in the list plus one, so index 2 is stored as 3, and 0 means no port.
// The name is saved as well, because a position loses its meaning once the list changes.
void TQIVConnectionPages::StoreSerialChoice() {
    if (view_.serialIndex < 0) {
        env_.qiv.SerialPort = 0;
        env_.link.tagQIVPort.szComPort.clear();
        return;
    }
    env_.qiv.SerialPort = static_cast<std::uint32_t>(view_.serialIndex) + 1;
    env_.link.tagQIVPort.szComPort = view_.serialPorts[static_cast<std::size_t>(view_.serialIndex)];
}

// Lists the cards of one kind and chooses among them by the saved adapter id. The references pick
// the wired or the wireless set once, so the rest serves both.
void TQIVConnectionPages::FillAdapters(bool wireless) {
    cfg::Ttag_adapterInfos& cards = wireless ? view_.wifiCards : view_.netCards;
    int& index = wireless ? view_.wifiIndex : view_.netIndex;
    std::string& adapterId = wireless ? env_.link.tagWireless.AdapterID : env_.link.tagNetwork.AdapterID;
    cards = env_.listAdapters ? env_.listAdapters(wireless) : cfg::Ttag_adapterInfos{};
    index = ChooseAdapter(cards, adapterId);
    // Without a usable card the saved id and ordinal stay as they are, so the card can be found
    // again by a later listing.
    if (index < 0) return;
    (wireless ? env_.qiv.Wifi_Ord : env_.qiv.Nic_Ord) = static_cast<std::uint8_t>(index);
    // The chosen card may not be the saved one, so its id is written back to match the index.
    adapterId = cards[static_cast<std::size_t>(index)].AdapterID;
}

// The kind is stored twice and both must agree: Connect reads the one in env_.qiv, while
// ShowConnectedAddresses and ChooseDevice read the one in env_.link.
void TQIVConnectionPages::ShowLinkKind(cfg::QIV_Comm_Mode kind) {
    view_.page = kind;
    view_.linkKindCaption = Tr(LinkKindCaption(kind));
    env_.qiv.QIV_Comm_mode = kind;
    env_.link.QIV_Comm_Mode = kind;
}

// Changes settings as well as the view: an invalid fixed address is replaced by the default, and a
// mode other than STA is stored as AP. In AP mode the octets and port keep their last values but
// are hidden.
void TQIVConnectionPages::ShowNetMode() {
    link::TNetwork& net = env_.link.tagNetwork;
    if (net.Network_Mode == cfg::Net_connect_STA) {
        view_.netFixedIp = true;
        view_.netInfosVisible = true;
        net.Network_IP = ValidAddressOr(net.Network_IP, kQIVNetFixedIpDefault);
        view_.netOctets = SplitOctets(net.Network_IP);
        view_.netPort = net.Network_Port;
    } else {
        net.Network_Mode = cfg::Net_connect_AP;
        view_.netFixedIp = false;
        view_.netInfosVisible = false;
    }
}

// Shows an address in both modes, unlike ShowNetMode. STA and AP have their own address and port
// in the settings, so changing the mode swaps the pair shown without losing the other.
void TQIVConnectionPages::ShowWifiMode() {
    link::TWireless& wifi = env_.link.tagWireless;
    view_.wifiFixedIp = wifi.Wireless_Mode == cfg::Net_connect_STA;
    view_.wifiInfosVisible = true;
    if (view_.wifiFixedIp) {
        wifi.Wireless_STA_IP = ValidAddressOr(wifi.Wireless_STA_IP, kQIVWifiFixedIpDefault);
        view_.wifiOctets = SplitOctets(wifi.Wireless_STA_IP);
        view_.wifiPort = wifi.Wireless_STA_Port;
    } else {
        wifi.Wireless_AP_IP = ValidAddressOr(wifi.Wireless_AP_IP, kQIVWifiDirectIpDefault);
        view_.wifiOctets = SplitOctets(wifi.Wireless_AP_IP);
        view_.wifiPort = wifi.Wireless_AP_Port;
    }
}

// The kind serves as the index into view_.address, so the boxes must be in the order of the enum
// values. The boxes of the other pages lose their items too, so no old device address reappears
// there.
void TQIVConnectionPages::HideOtherAddresses(cfg::QIV_Comm_Mode kind) {
    for (std::size_t i = 0; i < view_.address.size(); ++i) {
        if (i == static_cast<std::size_t>(kind)) continue;
        TQIVAddressBox& box = view_.address[i];
        box.visible = false;
        box.items.clear();
        box.index = -1;
        box.applyAllVisible = false;
        box.applyAllChecked = false;
    }
}

// Takes a snapshot of what the page shows, to be compared in LinkDialogClosed. The name stays
// empty without a valid card, and address and port keep their defaults while the page hides them.
TQIVLinkShown TQIVConnectionPages::LinkShown(bool wireless) const {
    const cfg::Ttag_adapterInfos& cards = wireless ? view_.wifiCards : view_.netCards;
    const int index = wireless ? view_.wifiIndex : view_.netIndex;
    TQIVLinkShown shown;
    if (index >= 0 && static_cast<std::size_t>(index) < cards.size())
        shown.adapterName = cards[static_cast<std::size_t>(index)].AdapterName;
    if (wireless ? view_.wifiInfosVisible : view_.netInfosVisible) {
        const std::array<std::string, 4>& octets = wireless ? view_.wifiOctets : view_.netOctets;
        shown.address = octets[0] + "." + octets[1] + "." + octets[2] + "." + octets[3];
        shown.port = wireless ? view_.wifiPort : view_.netPort;
    }
    return shown;
}

// Decides whether the closed dialog changed the link, given the snapshot taken before it opened.
// The cards are listed again first, since the adapter name is part of the comparison.
void TQIVConnectionPages::LinkDialogClosed(bool wireless, const TQIVLinkShown& before, bool changed) {
    FillAdapters(wireless);
    // What the page would show of the link now.
    TQIVLinkShown now = LinkShown(wireless);
    // LinkShown took the address and port from view_, which hasn't been refreshed yet, so they are
    // replaced by the current settings. An empty address means the page hides it; then just the
    // adapter name and the changed flag can reveal a difference.
    if (!now.address.empty()) {
        if (wireless) {
            const link::TWireless& wifi = env_.link.tagWireless;
            const bool station = wifi.Wireless_Mode == cfg::Net_connect_STA;
            now.address = station ? wifi.Wireless_STA_IP : wifi.Wireless_AP_IP;
            now.port = station ? wifi.Wireless_STA_Port : wifi.Wireless_AP_Port;
        } else {
            now.address = env_.link.tagNetwork.Network_IP;
            now.port = env_.link.tagNetwork.Network_Port;
        }
    }
    // If nothing differs, the existing connection is left alone.
    if (now == before && !changed) return;
    if (wireless)
        ShowWifiMode();
    else
        ShowNetMode();
    env_.resetToUnconnected();
}

// Prepares all pages, whichever one is shown. Both card lists are filled so that a choice exists
// for either kind of network link.
void TQIVConnectionPages::InitOnShow() {
    FillAdapters(false);
    FillAdapters(true);
    // A busy link keeps the old port list (the guard has said why).
    if (!env_.dispatcher.LinkBusy()) RefreshSerialPorts(env_.link.tagQIVPort.szComPort);
    StoreSerialChoice();
    // Selects the first address in each box, or -1 for an empty one.
    for (TQIVAddressBox& box : view_.address)
        box.index = box.items.empty() ? -1 : 0;
    const cfg::QIV_Comm_Mode kind = env_.qiv.QIV_Comm_mode;
    ShowLinkKind(kind);
    if (kind == cfg::Net_connect) ShowNetMode();
    if (kind == cfg::WIFI_connect) {
        // The wireless page opens in AP mode whatever was saved. This must come before
        // ShowWifiMode, which picks the address by the mode.
        env_.link.tagWireless.Wireless_Mode = cfg::Net_connect_AP;
        env_.link.tagWireless.Wireless_Config_Mode = 2;
        ShowWifiMode();
    }
}

// Refreshes the list for the current kind of link, as ports or cards may have come or gone since
// the page was shown. The upgrade page is cleared even when a busy link then stops the connect.
bool TQIVConnectionPages::Connect() {
    if (env_.clearUpgradePage) env_.clearUpgradePage();
    if (env_.dispatcher.LinkBusy()) return false;
    switch (env_.qiv.QIV_Comm_mode) {
        case cfg::Serial_connect:
            RefreshSerialPorts(env_.link.tagQIVPort.szComPort);
            StoreSerialChoice();
            break;
        case cfg::Net_connect:
            FillAdapters(false);
            break;
        case cfg::WIFI_connect:
            FillAdapters(true);
            break;
    }
    return env_.dispatcher.QueueConnect(QIVRequestText("Search %s"));
}

// Returns false if the serial page is already shown. Unlike the network switches it asks nothing
// and goes ahead without any port; a busy link just keeps the old list.
bool TQIVConnectionPages::SwitchToSerial() {
    if (view_.page == cfg::Serial_connect) return false;
    if (!env_.dispatcher.LinkBusy()) {
        // The name is copied because RefreshSerialPorts replaces the list it comes from.
        const std::string previous = view_.serialIndex >= 0
                                         ? view_.serialPorts[static_cast<std::size_t>(view_.serialIndex)]
                                         : std::string();
        RefreshSerialPorts(previous);
    }
    env_.resetToUnconnected();
    ShowLinkKind(cfg::Serial_connect);
    // With no port listed, StoreSerialChoice would clear the saved name. Skipping it keeps the
    // name for the next refresh.
    if (view_.serialIndex >= 0) StoreSerialChoice();
    HideOtherAddresses(cfg::Serial_connect);
    return true;
}

// The cards go into a local list and the question is asked before anything changes, so a missing
// card or a Cancel leaves page and settings as they were.
bool TQIVConnectionPages::SwitchToNet() {
    if (view_.page == cfg::Net_connect) return false;
    const cfg::Ttag_adapterInfos cards =
        env_.listAdapters ? env_.listAdapters(false) : cfg::Ttag_adapterInfos{};
    if (cards.empty()) {
        Ask(Tr("Not found network card can be used, and can not switch to network connection."),
            win::PromptButtons::Ok, win::PromptIcon::Warning);
        return false;
    }
    if (!Ask(TrFormat("Part of the %s does not support the network connection, whether or not to continue?",
                      kDeviceWord),
             win::PromptButtons::OkCancel, win::PromptIcon::Information))
        return false;
    // Lists the cards a second time, as they may have changed while the question was open.
    FillAdapters(false);
    ShowLinkKind(cfg::Net_connect);
    ShowNetMode();
    env_.resetToUnconnected();
    HideOtherAddresses(cfg::Net_connect);
    return true;
}

// Follows the same steps as SwitchToNet but with the wireless cards, and additionally forces AP
// mode.
bool TQIVConnectionPages::SwitchToWifi() {
    if (view_.page == cfg::WIFI_connect) return false;
    const cfg::Ttag_adapterInfos cards =
        env_.listAdapters ? env_.listAdapters(true) : cfg::Ttag_adapterInfos{};
    if (cards.empty()) {
        Ask(Tr("Not found wireless network card can be used, and can not switch to wireless connection."),
            win::PromptButtons::Ok, win::PromptIcon::Warning);
        return false;
    }
    if (!Ask(TrFormat("Part of the %s does not support the wireless connection, whether or not to continue?",
                      kDeviceWord),
             win::PromptButtons::OkCancel, win::PromptIcon::Information))
        return false;
    FillAdapters(true);
    ShowLinkKind(cfg::WIFI_connect);
    // The mode is set before ShowWifiMode, so the AP address and port are the ones shown.
    env_.link.tagWireless.Wireless_Mode = cfg::Net_connect_AP;
    env_.link.tagWireless.Wireless_Config_Mode = 2;
    ShowWifiMode();
    env_.resetToUnconnected();
    HideOtherAddresses(cfg::WIFI_connect);
    return true;
}

// Ignores an index outside the list. Choosing the stored port again keeps the connection: index 1
// matches a SerialPort of 2.
void TQIVConnectionPages::SerialPortChosen(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= view_.serialPorts.size()) return;
    view_.serialIndex = index;
    if (static_cast<std::uint32_t>(index) + 1 == env_.qiv.SerialPort) return;
    StoreSerialChoice();
    env_.resetToUnconnected();
}

// Stores ordinal and adapter id together, because FillAdapters finds the card again by the id.
// Choosing the same card again doesn't reset the link.
void TQIVConnectionPages::NetCardChosen(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= view_.netCards.size()) return;
    view_.netIndex = index;
    if (index == env_.qiv.Nic_Ord) return;
    env_.qiv.Nic_Ord = static_cast<std::uint8_t>(index);
    env_.link.tagNetwork.AdapterID = view_.netCards[static_cast<std::size_t>(index)].AdapterID;
    env_.resetToUnconnected();
}

// Works as NetCardChosen does, on the wireless list and Wifi_Ord.
void TQIVConnectionPages::WifiCardChosen(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= view_.wifiCards.size()) return;
    view_.wifiIndex = index;
    if (index == env_.qiv.Wifi_Ord) return;
    env_.qiv.Wifi_Ord = static_cast<std::uint8_t>(index);
    env_.link.tagWireless.AdapterID = view_.wifiCards[static_cast<std::size_t>(index)].AdapterID;
    env_.resetToUnconnected();
}

// Entering the stored port again does not drop the connection.
void TQIVConnectionPages::NetPortEntered(std::uint32_t port) {
    view_.netPort = port;
    if (port == env_.link.tagNetwork.Network_Port) return;
    env_.link.tagNetwork.Network_Port = port;
    env_.resetToUnconnected();
}

// Limits the port before narrowing it to 16 bits: 70000 becomes 65535, while a bare cast would
// give 4464. The view gets the limited value too.
void TQIVConnectionPages::WifiPortEntered(std::uint32_t port) {
    link::TWireless& wifi = env_.link.tagWireless;
    // A reference to the port of the current mode, so the port of the other mode stays untouched.
    std::uint16_t& stored =
        wifi.Wireless_Mode == cfg::Net_connect_STA ? wifi.Wireless_STA_Port : wifi.Wireless_AP_Port;
    // The edit's range is that of a port number.
    const auto value = static_cast<std::uint16_t>(std::min<std::uint32_t>(port, 65535));
    view_.wifiPort = value;
    if (value == stored) return;
    stored = value;
    env_.resetToUnconnected();
}

// The mode is stored first because ShowNetMode reads it to decide what to show.
void TQIVConnectionPages::NetModeClicked(cfg::Net_Mode mode) {
    if (mode == env_.link.tagNetwork.Network_Mode) return;
    env_.link.tagNetwork.Network_Mode = mode;
    ShowNetMode();
    env_.resetToUnconnected();
}

// Brings up the address and port saved for the new mode, by way of ShowWifiMode.
void TQIVConnectionPages::WifiModeClicked(cfg::Net_Mode mode) {
    if (mode == env_.link.tagWireless.Wireless_Mode) return;
    env_.link.tagWireless.Wireless_Mode = mode;
    ShowWifiMode();
    env_.resetToUnconnected();
}

// JudgeOctets decides about the typed address. Just the Stored outcome changes the setting and the
// view and resets the link; InvalidGap shows a notice, and other outcomes are passed to the caller
// without further action.
TOctetCommitResult TQIVConnectionPages::CommitNetIPAddress(const std::array<std::string, 4>& octets,
                                                           bool fromExit, bool focusInside) {
    std::string& stored = env_.link.tagNetwork.Network_IP;
    TOctetCommitResult result = JudgeOctets(octets, stored, fromExit, focusInside);
    if (result.outcome == TOctetCommit::Stored) {
        stored = result.address;
        view_.netOctets = octets;
        env_.resetToUnconnected();
    } else if (result.outcome == TOctetCommit::InvalidGap) {
        Ask(Tr("Invalid IP address, please re-ente!"), win::PromptButtons::Ok, win::PromptIcon::Warning);
    }
    return result;
}

TOctetCommitResult TQIVConnectionPages::CommitWifiIPAddress(const std::array<std::string, 4>& octets,
                                                            bool fromExit, bool focusInside) {
    link::TWireless& wifi = env_.link.tagWireless;
    // The address is compared with and stored in the field of the current mode, STA or AP.
    std::string& stored =
        wifi.Wireless_Mode == cfg::Net_connect_STA ? wifi.Wireless_STA_IP : wifi.Wireless_AP_IP;
    TOctetCommitResult result = JudgeOctets(octets, stored, fromExit, focusInside);
    if (result.outcome == TOctetCommit::Stored) {
        stored = result.address;
        view_.wifiOctets = octets;
        env_.resetToUnconnected();
    } else if (result.outcome == TOctetCommit::InvalidGap) {
        Ask(Tr("Invalid IP address, please re-ente!"), win::PromptButtons::Ok, win::PromptIcon::Warning);
    }
    return result;
}

// The tick is remembered in the box, but applyAll_ is set only if the box offers the choice, which
// ShowConnectedAddresses allows from two devices on.
void TQIVConnectionPages::ApplyAllClicked(cfg::QIV_Comm_Mode page, bool checked) {
    TQIVAddressBox& box = view_.address[static_cast<std::size_t>(page)];
    box.applyAllChecked = checked;
    applyAll_ = checked && box.applyAllVisible;
}

// Fills the box of the current link and hides the others. Apply-all is withdrawn first, even when
// the kind has no box, so it can't carry over to newly found devices.
void TQIVConnectionPages::ShowConnectedAddresses(const std::vector<std::uint8_t>& addresses,
                                                 bool cascadeEnable) {
    applyAll_ = false;
    const auto kind = static_cast<std::size_t>(env_.link.QIV_Comm_Mode);
    if (kind >= view_.address.size()) return;
    for (std::size_t i = 0; i < view_.address.size(); ++i) {
        TQIVAddressBox& box = view_.address[i];
        box.applyAllChecked = false;
        // With cascading off, the box of the current link is hidden as well. The items of a hidden
        // box are kept here, unlike in HideOtherAddresses.
        if (i != kind || !cascadeEnable) {
            box.visible = false;
            box.applyAllVisible = false;
            continue;
        }
        box.items.clear();
        for (std::uint8_t a : addresses)
            box.items.push_back(std::to_string(a));
        box.index = box.items.empty() ? -1 : 0;
        box.visible = true;
        // One address is shown but can't be changed; the box is enabled with two or more.
        // Addresses 3 and 7 give the items "3" and "7" with the first selected.
        box.enabled = box.items.size() >= 2;
        box.applyAllVisible = box.items.size() >= 2;
    }
}

// Turns a choice in the box into a position in the given addresses. Returns 0, the first position,
// also when the index is invalid, cascading is off or the address is gone.
int TQIVConnectionPages::ChooseDevice(int listIndex, bool cascadeEnable,
                                      const std::vector<std::uint8_t>& addresses) {
    const auto kind = static_cast<std::size_t>(env_.link.QIV_Comm_Mode);
    if (kind >= view_.address.size()) return 0;
    TQIVAddressBox& box = view_.address[kind];
    if (listIndex < 0 || static_cast<std::size_t>(listIndex) >= box.items.size()) return 0;
    box.index = listIndex;
    if (!cascadeEnable) return 0;
    // Searches by the number, since the box was filled earlier and the given list may be ordered
    // differently. Item "7" with addresses 3 and 7 gives 1.
    const auto number =
        static_cast<std::uint8_t>(cfg::DigitsToInt(box.items[static_cast<std::size_t>(listIndex)]));
    const auto it = std::find(addresses.begin(), addresses.end(), number);
    return it != addresses.end() ? static_cast<int>(it - addresses.begin()) : 0;
}

}  // namespace kav::vp
