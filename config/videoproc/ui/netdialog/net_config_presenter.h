#pragma once
// What the network configuration dialog does, apart from its widgets: it edits a private copy of the
// link settings (LAN address, mask, gateway, port and MAC address of the video processor), queues the
// write and read-back requests on the communication worker with its own window, and takes a device's
// answer into the private copy and the library's link. The form shows View() after every call.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "config/link/guard/link_messages.h"
#include "config/link/videoproc/tasks/netconfig/net_config_command.h"
#include "config/model/common/records.h"
#include "config/model/linksettings/link_settings.h"
#include "config/videoproc/ui/widgets/octet_row.h"
#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "platform/win/prompt.h"

namespace kav::link {
class TCommunicateThread;
}

namespace kav::vp {

enum class TNetAddressRow { IPAddress, SubnetMask, Gateway, MacAddress };

struct TNetConfigView {
    std::vector<std::string> cards;  // cbb_Net_card
    int cardIndex = -1;
    std::string cardAddress;  // edt_Net_IP_Addr
    std::vector<std::string> ip = std::vector<std::string>(4);
    std::vector<std::string> subnet = std::vector<std::string>(4);
    std::vector<std::string> gateway = std::vector<std::string>(4);
    uint32_t port = 5008;
    std::vector<std::string> mac = std::vector<std::string>(6);
    bool macGroupVisible = false;
    bool cardsEnabled = true;    // cbb_Net_card
    bool ipGroupEnabled = true;  // rzgrpbx_IPConfig with its rows, port and buttons
    std::string message;         // rzstspn_CommunicationInfo
};

struct TNetDialogEnvironment {
    TNetDialogEnvironment(link::TCommunication& link, link::TCommunicateThread& thread,
                          win::Prompter& prompts, win::Clock& time)
        : globalLink(link), worker(thread), prompter(prompts), clock(time) {}

    link::TCommunication& globalLink;  // the library's link: takes a device's answer
    link::TCommunicateThread& worker;
    win::Prompter& prompter;
    win::Clock& clock;
    std::filesystem::path netClassFolder = "/sys/class/net";
    // The library's list of wired adapters, rebuilt each time the controls are filled. May be null.
    cfg::Ttag_adapterInfos* wiredAdapters = nullptr;
};

class TNetConfigPresenter {
  public:
    explicit TNetConfigPresenter(TNetDialogEnvironment environment);

    const TNetConfigView& View() const { return view_; }

    // Set by the opener before showing and read afterwards.
    link::TCommunication& m_tagCommunication() { return copy_; }
    uint8_t m_NicOrd = 0;
    bool m_Enabled = true;
    bool m_Changed = false;
    bool m_closestate = false;

    void FormShow();
    // False while one of the dialog's requests runs; the dialog then closes on the request's end.
    bool FormCloseQuery();
    void Init_Enablechange(bool enable);
    void ShowNetworkSettings();
    void ShowMACAddress(const std::string& mac);

    void cbb_Net_cardChange(int index);
    void RzSpinEditEx_Net_PortExit(uint32_t port);
    // A commit of an address row; answers the octet to select and focus after the warning (-1 none).
    int CommitAddressRow(TNetAddressRow row, const std::vector<std::string>& texts, bool onExit,
                         bool focusInsideRow);

    // The three requests, queued for the window `wnd`; false when the question was not answered OK.
    bool rzbtbtn_IPConfig_SetupClick(win::WindowHandle wnd);
    bool rzbtbtn_MACAddr_SetupClick(win::WindowHandle wnd);
    bool rzbtbtn_Net_searchClick(win::WindowHandle wnd);
    void rzbtbtn_Net_MAC_AutoClick();

    // A worker report (message 1124); true when the dialog must close now.
    bool WMSendStatus(const link::TStatusReport& report);

  private:
    bool Queue(const char* question, const char* status, cfg::TSendType kind, TNetworkCommand sign,
               win::WindowHandle wnd);
    void CopyToGlobal();
    std::string& RowField(TNetAddressRow row);
    std::vector<std::string>& RowView(TNetAddressRow row);

    // All used on the user-interface thread only.
    TNetDialogEnvironment env_;
    link::TCommunication copy_;
    cfg::Ttag_adapterInfos adapters_;
    TNetConfigView view_;
};

}  // namespace kav::vp
