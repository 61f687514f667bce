#pragma once
// The connection pages of the video-processor console: which link the console uses (serial port,
// LAN card or WiFi adapter), its address mode, address and port, the cascade address lists with their
// apply-to-all boxes, and the connect request. Every change of a link setting drops the console to
// the unconnected state. No widgets: the window shows `view` and forwards the user's actions.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/model/common/enums.h"
#include "config/model/common/records.h"
#include "config/model/linksettings/link_settings.h"
#include "config/model/qiv/qiv.h"
#include "config/videoproc/ui/connpages/link_choice.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"
#include "platform/win/prompt.h"

namespace kav::vp {

// What the pages need of the library: the link settings, the device list, the dispatcher, the box,
// the PC's usable serial ports and its wired (false) or wireless (true) adapters.
struct TQIVLinkEnvironment {
    link::TCommunication& link;
    cfg::Tqiv& qiv;
    TQIVDispatcher& dispatcher;
    win::Prompter* prompter = nullptr;
    std::function<std::vector<std::string>()> listComPorts;
    std::function<cfg::Ttag_adapterInfos(bool wireless)> listAdapters;
    // Back to the unconnected state (the console's).
    std::function<void()> resetToUnconnected;
    // Clears the firmware page before a connect (the console's; may be empty).
    std::function<void()> clearUpgradePage;
};

// The cascade address list and apply-to-all box of one link page.
struct TQIVAddressBox {
    std::vector<std::string> items{"1", "2", "3", "4", "5", "6"};
    int index = 0;
    bool visible = true;
    bool enabled = true;
    bool applyAllVisible = true;
    bool applyAllChecked = false;
};

// What the pages show.
struct TQIVLinkPagesView {
    cfg::QIV_Comm_Mode page = cfg::Serial_connect;  // the link tab shown
    std::string linkKindCaption;                    // "Serial connect", "Net connect", "WiFi connect"
    std::vector<std::string> serialPorts;
    int serialIndex = -1;
    cfg::Ttag_adapterInfos netCards;
    int netIndex = -1;
    cfg::Ttag_adapterInfos wifiCards;
    int wifiIndex = -1;
    std::array<TQIVAddressBox, 3> address;  // by QIV_Comm_Mode
    bool netFixedIp = false;                // "Fixed IP mode" pressed (else "Direct link")
    bool netInfosVisible = false;
    std::array<std::string, 4> netOctets;
    std::uint32_t netPort = 0;
    bool wifiFixedIp = false;
    bool wifiInfosVisible = false;
    std::array<std::string, 4> wifiOctets;
    std::uint32_t wifiPort = 0;
};

class TQIVConnectionPages {
  public:
    explicit TQIVConnectionPages(TQIVLinkEnvironment env);

    // The pages as the console's show handler sets them up: adapters and ports chosen and stored,
    // address lists at "1", the link tab and address mode of the stored link kind.
    void InitOnShow();

    // "Connect": clears the firmware page, passes the busy guard, chooses port or adapter again and
    // queues the connection request. False when nothing was queued.
    bool Connect();

    // The link-kind menu. LAN and WiFi ask first and refuse without adapters; false when the kind
    // did not change.
    bool SwitchToSerial();
    bool SwitchToNet();
    bool SwitchToWifi();

    // Port, card and adapter lists; the port edits on leaving or Enter.
    void SerialPortChosen(int index);
    void NetCardChosen(int index);
    void WifiCardChosen(int index);
    void NetPortEntered(std::uint32_t port);
    void WifiPortEntered(std::uint32_t port);
    // "Direct link" (Net_connect_AP) and "Fixed IP mode" (Net_connect_STA) of the two pages.
    void NetModeClicked(cfg::Net_Mode mode);
    void WifiModeClicked(cfg::Net_Mode mode);
    // The octet editors' commits; the window focuses `focusOctet` after an InvalidGap.
    TOctetCommitResult CommitNetIPAddress(const std::array<std::string, 4>& octets, bool fromExit,
                                          bool focusInside);
    TOctetCommitResult CommitWifiIPAddress(const std::array<std::string, 4>& octets, bool fromExit,
                                           bool focusInside);

    // The apply-to-all box of a page clicked: the flag follows the box when it is shown.
    void ApplyAllClicked(cfg::QIV_Comm_Mode page, bool checked);
    bool ApplyAll() const { return applyAll_; }
    // After a connection: the flag off, the address list of the link in use filled with the devices'
    // addresses (cascading models) or hidden, the other two hidden.
    void ShowConnectedAddresses(const std::vector<std::uint8_t>& addresses, bool cascadeEnable);
    // The device index for the address chosen in the list of the link in use (D); 0 when none matches
    // or the model does not cascade.
    int ChooseDevice(int listIndex, bool cascadeEnable, const std::vector<std::uint8_t>& addresses);

    const TQIVLinkPagesView& view() const { return view_; }

  private:
    void RefreshSerialPorts(const std::string& previous);
    void StoreSerialChoice();
    void FillAdapters(bool wireless);
    void ShowLinkKind(cfg::QIV_Comm_Mode kind);
    void ShowNetMode();
    void ShowWifiMode();
    void HideOtherAddresses(cfg::QIV_Comm_Mode kind);
    bool Ask(const std::string& text, win::PromptButtons buttons, win::PromptIcon icon);

    // User-interface thread.
    TQIVLinkEnvironment env_;
    TQIVLinkPagesView view_;
    bool applyAll_ = false;  // m_ApplyAll
};

}  // namespace kav::vp
