/*
 * Holds the dialog's state twice: as the link settings to send and as the texts to show. Edits
 * change both; a button then queues a request that hands the private copy to the worker and
 * switches the controls off. Reports come back through WMSendStatus, which takes a device's answer
 * into the private copy and from there into the library's link, and switches the controls on when
 * the request ends. A close asked for during a request is remembered and carried out at that end.
 */
#include "config/videoproc/ui/netdialog/net_config_presenter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "config/link/frame/net_search_reply.h"
#include "config/link/transport/network_adapters.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/util/auto_mac.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/common/network_adapters.h"
#include "config/model/common/text_convert.h"
#include "config/model/qiv/qiv_records.h"
#include "platform/win/gettext.h"

namespace kav::vp {

namespace {

using win::_;

constexpr const char* kDefaultIP = "192.168.192.10";
constexpr const char* kDefaultSubnet = "255.255.255.0";
constexpr const char* kDefaultGateway = "192.168.192.1";

// Translates the template and the word separately and puts the word in place of the first %s. "Set
// MAC address information of %s" with "video processor" gives, untranslated, "Set MAC address
// information of video processor". A translation without %s is returned unchanged.
std::string Fmt(const char* text, const char* word) {
    std::string out = _(text);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, _(word));
    return out;
}

// Keeps empty pieces, so the result has one piece more than there are separators: "1--2" split at
// '-' gives "1", "" and "2". Callers can rely on at least one piece.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

}  // namespace

TNetConfigPresenter::TNetConfigPresenter(TNetDialogEnvironment environment) : env_(std::move(environment)) {}

// Drops a close request left from before and prepares the private copy. The changed mode stays
// private, because CopyToGlobal puts the link's own mode back.
void TNetConfigPresenter::FormShow() {
    m_closestate = false;
    copy_.tagNetwork.Network_Mode = cfg::Net_connect_AP;  // broadcasts reach a device whatever its address
    ShowNetworkSettings();
}

// Reads the adapters anew and rebuilds the view from the private copy. Runs when the dialog is
// shown and again after a read-back, so it must keep the chosen card.
void TNetConfigPresenter::ShowNetworkSettings() {
    link::TNetwork& n = copy_.tagNetwork;
    adapters_.clear();
    cfg::ListNetworkAdapters(adapters_, false, env_.netClassFolder);
    if (env_.wiredAdapters != nullptr) *env_.wiredAdapters = adapters_;
    view_.cards.clear();
    // Stays -1 when there is no adapter; the stored AdapterID and m_NicOrd are then left as they
    // were.
    view_.cardIndex = -1;
    if (!adapters_.empty()) {
        for (const cfg::tag_AdapterInfo& adapter : adapters_)
            view_.cards.push_back(adapter.AdapterName);
        // The card is found by its id, since its position may differ in the new list. An unknown
        // id falls back to the first card, whose id is then stored.
        const auto it = std::find_if(adapters_.begin(), adapters_.end(), [&](const cfg::tag_AdapterInfo& a) {
            return a.AdapterID == n.AdapterID;
        });
        view_.cardIndex = it == adapters_.end() ? 0 : static_cast<int>(it - adapters_.begin());
        m_NicOrd = static_cast<uint8_t>(view_.cardIndex);
        n.AdapterID = adapters_[static_cast<std::size_t>(view_.cardIndex)].AdapterID;
    }
    // An adapter whose address cannot be read gives an empty address field; the rest of the dialog
    // still fills.
    try {
        view_.cardAddress = link::GetAdapterIPAddress(n.AdapterID);
    } catch (const std::system_error&) {
        view_.cardAddress.clear();
    }
    const OctetRow row(OctetRowKind::IPv4);
    // The fallback is written into the private copy and not just shown, so the address on screen
    // is also the one a request would send.
    const auto take = [&](std::string& field, const char* fallback, std::vector<std::string>& octets) {
        if (!cfg::IsIPv4Text(field)) field = fallback;
        octets = SplitOctets(row, field);
    };
    take(n.Network_IP, kDefaultIP, view_.ip);
    take(n.Network_Subnet, kDefaultSubnet, view_.subnet);
    take(n.Network_Gateway, kDefaultGateway, view_.gateway);
    view_.port = n.Network_Port;
    ShowMACAddress(n.Network_MACAddr);
}

// Accepts only text with at least six parts separated by '-'. "00-11-22-33-44-55" fills the six
// boxes; "00:11:22:33:44:55" is a single part and leaves both the view and the copy unchanged.
void TNetConfigPresenter::ShowMACAddress(const std::string& mac) {
    const std::vector<std::string> parts = SplitAt(mac, '-');
    if (parts.size() < 6) return;
    view_.mac.assign(parts.begin(), parts.begin() + 6);
    // ShowNetworkSettings passes the stored string itself, and the comparison then skips assigning
    // it to itself.
    if (copy_.tagNetwork.Network_MACAddr != mac) copy_.tagNetwork.Network_MACAddr = mac;
}

// An index outside the list changes no selection. Picking the current card again stores nothing
// new but still reads its address afresh.
void TNetConfigPresenter::cbb_Net_cardChange(int index) {
    if (index >= 0 && index < static_cast<int>(adapters_.size()) && index != m_NicOrd) {
        m_NicOrd = static_cast<uint8_t>(index);
        copy_.tagNetwork.AdapterID = adapters_[static_cast<std::size_t>(index)].AdapterID;
    }
    // The view needs the new index too, or the next ShowView would set the box back to the old
    // card.
    if (index >= 0 && index < static_cast<int>(adapters_.size())) view_.cardIndex = index;
    try {
        view_.cardAddress = link::GetAdapterIPAddress(copy_.tagNetwork.AdapterID);
    } catch (const std::system_error&) {
        view_.cardAddress.clear();
    }
}

// Written to the view as well as the copy, since ShowView would otherwise bring back the old port
// once the box loses the focus.
void TNetConfigPresenter::RzSpinEditEx_Net_PortExit(uint32_t port) {
    view_.port = port;
    copy_.tagNetwork.Network_Port = port;
}

// Gives the stored text behind a row, by reference so that a commit can write through it. The MAC
// case leaves the switch for the last return, so each path returns a field; RowView is built the
// same way for the shown octets.
std::string& TNetConfigPresenter::RowField(TNetAddressRow row) {
    link::TNetwork& n = copy_.tagNetwork;
    switch (row) {
        case TNetAddressRow::IPAddress:
            return n.Network_IP;
        case TNetAddressRow::SubnetMask:
            return n.Network_Subnet;
        case TNetAddressRow::Gateway:
            return n.Network_Gateway;
        case TNetAddressRow::MacAddress:
            break;
    }
    return n.Network_MACAddr;
}

std::vector<std::string>& TNetConfigPresenter::RowView(TNetAddressRow row) {
    switch (row) {
        case TNetAddressRow::IPAddress:
            return view_.ip;
        case TNetAddressRow::SubnetMask:
            return view_.subnet;
        case TNetAddressRow::Gateway:
            return view_.gateway;
        case TNetAddressRow::MacAddress:
            break;
    }
    return view_.mac;
}

// The view takes the resulting texts whatever the outcome, while the private copy changes only
// when the row was stored. An incomplete row brings the warning and the index of its first empty
// octet; the other outcomes answer -1.
int TNetConfigPresenter::CommitAddressRow(TNetAddressRow row, const std::vector<std::string>& texts,
                                          bool onExit, bool focusInsideRow) {
    // Indexed by the value of TNetAddressRow, so the texts must stay in the enum's order:
    // MacAddress is 3 and takes the fourth.
    static constexpr const char* kWarnings[] = {
        "Invalid IP address, please re-ente!", "Invalid subnet mask, please re-ente!",
        "Invalid gateway, please re-ente!", "Invalid MAC address, please re-ente!"};
    const OctetRow octets(row == TNetAddressRow::MacAddress ? OctetRowKind::Mac : OctetRowKind::IPv4);
    const OctetCommitResult result = CommitOctetRow(octets, texts, onExit, focusInsideRow, RowField(row));
    RowView(row) = result.texts;
    if (result.outcome == OctetCommit::Stored) RowField(row) = result.joined;
    if (result.outcome != OctetCommit::Incomplete) return -1;
    env_.prompter.Ask(
        {_(kWarnings[static_cast<int>(row)]), _("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Warning});
    return result.firstEmpty;
}

// Common path of the three requests. A null question skips the prompt; any answer but OK returns
// before anything is changed. True means that the request was queued, not that a device answered.
bool TNetConfigPresenter::Queue(const char* question, const char* status, cfg::TSendType kind,
                                TNetworkCommand sign, win::WindowHandle wnd) {
    if (question != nullptr && env_.prompter.Ask({_(question), _("Prompt"), win::PromptButtons::OkCancel,
                                                  win::PromptIcon::Information}) != win::PromptResult::Ok)
        return false;
    // The kind is kept in the copy because WMSendStatus later matches reports against it and
    // FormCloseQuery uses it to recognise the dialog's own request.
    copy_.SendType = kind;
    env_.globalLink.SendType = kind;
    link::TQIVItemRequest args;
    args.qiv_SpecialSign = static_cast<uint16_t>(sign);
    env_.worker.SendCommand(copy_, Fmt(status, "video processor"), wnd, args);
    // The controls that write into the private copy stay off while the worker reads it; the end report
    // turns them on again.
    Init_Enablechange(false);
    return true;
}

// Shares its send type with the MAC request; only the command sign tells the worker and the later
// report which of the two was meant.
bool TNetConfigPresenter::rzbtbtn_IPConfig_SetupClick(win::WindowHandle wnd) {
    return Queue(
        win::N_(
            "Make sure only one device is in the LAN when set IP address! Otherwise, it will set all of the "
            "LAN devices as the current IP address!"),
        win::N_("Set IP configuration information of %s"), cfg::SendType_QIV_IPConfig,
        TNetworkCommand::IPSettings, wnd);
}

bool TNetConfigPresenter::rzbtbtn_MACAddr_SetupClick(win::WindowHandle wnd) {
    return Queue(
        win::N_(
            "Make sure only one device is in the LAN when set MAC address! Otherwise, it will set all of the "
            "LAN devices as the current MAC address!"),
        win::N_("Set MAC address information of %s"), cfg::SendType_QIV_IPConfig, TNetworkCommand::MacAddress,
        wnd);
}

// Asks no question first, as it reads the settings back and writes none.
bool TNetConfigPresenter::rzbtbtn_Net_searchClick(win::WindowHandle wnd) {
    return Queue(nullptr, win::N_("Read-back network information of %s"), cfg::SendType_QIV_Netsearch,
                 TNetworkCommand::ReadBack, wnd);
}

// Makes an address from the current time and puts it into the view and the private copy. The
// device gets it only when the MAC address is sent.
void TNetConfigPresenter::rzbtbtn_Net_MAC_AutoClick() {
    ShowMACAddress(kAutoMacPrefix + AutoMacAddress(env_.clock.Now()));
}

void TNetConfigPresenter::Init_Enablechange(bool enable) {
    m_Enabled = enable;
    view_.cardsEnabled = enable;
    view_.ipGroupEnabled = enable;
}

// Refuses to close only if the worker is busy with a QIV request and the copy's send type is one
// of this dialog's two. The worker reads the private copy meanwhile, so the dialog has to stay
// until the end report, when WMSendStatus returns the flag set here.
bool TNetConfigPresenter::FormCloseQuery() {
    const bool ours =
        copy_.SendType == cfg::SendType_QIV_IPConfig || copy_.SendType == cfg::SendType_QIV_Netsearch;
    if (env_.worker.WorkerQIVRequest() && ours) {
        m_closestate = true;
        return false;
    }
    return true;
}

// Assign would also carry over the mode that FormShow forced on the private copy, so the link's
// own mode is saved before and restored after.
void TNetConfigPresenter::CopyToGlobal() {
    link::TNetwork& global = env_.globalLink.tagNetwork;
    const cfg::Net_Mode mode = global.Network_Mode;
    global.Assign(copy_.tagNetwork);
    global.Network_Mode = mode;
}

// Shows the message of each report, then goes on only if the report carries data. The end report
// releases the controls and is the only one that can answer true; a device's answer updates the
// settings and leaves the dialog open.
bool TNetConfigPresenter::WMSendStatus(const link::TStatusReport& report) {
    view_.message = report.Status.szMessagestr;
    if (!report.Status.bReadData || !report.Record) return false;
    const link::TReportRecord& record = *report.Record;
    if (record.Kind == link::kReportQIVFinished) {
        Init_Enablechange(true);
        return m_closestate;
    }
    link::TNetwork& n = copy_.tagNetwork;
    // The report has to fit the request last queued from here; other kinds change nothing but the
    // message.
    if (copy_.SendType == cfg::SendType_QIV_IPConfig && record.Kind == QIVReport_IPConfig) {
        // The pointer form of any_cast gives null for a different type instead of throwing, so
        // such a report is passed over.
        const auto* written = std::any_cast<cfg::tag_Network_IPConfig>(&record.Data);
        if (written == nullptr) return false;
        // Only the fields belonging to the written command are taken: the MAC address alone, or
        // the address, mask, gateway and port together.
        if (written->Network_cmd == static_cast<uint16_t>(TNetworkCommand::MacAddress)) {
            n.Network_MACAddr = written->Network_MACAddr;
        } else if (written->Network_cmd == static_cast<uint16_t>(TNetworkCommand::IPSettings)) {
            n.Network_IP = written->Network_IP;
            n.Network_Subnet = written->Network_Subnet;
            n.Network_Gateway = written->Network_Gateway;
            n.Network_Port = static_cast<uint32_t>(written->Network_Port);
        }
        // Compares by number, so the numeric order of TNetworkCommand decides which commands count
        // as a change.
        if (written->Network_cmd <= static_cast<uint16_t>(TNetworkCommand::IPSettings)) m_Changed = true;
        CopyToGlobal();
    } else if (copy_.SendType == cfg::SendType_QIV_Netsearch && record.Kind == QIVReport_NetSearch) {
        const auto* found = std::any_cast<link::tag_Net_SearchInfo>(&record.Data);
        if (found == nullptr) return false;
        n.Network_MACAddr = found->szRead_Network_Mac;
        n.Network_IP = found->szRead_Network_IP;
        n.Network_Subnet = found->szRead_Network_Subnet;
        n.Network_Gateway = found->szRead_Network_Gateway;
        n.Network_Port = found->nRead_Network_Port;
        CopyToGlobal();
        m_Changed = true;
        // Comes after CopyToGlobal, so the link receives the values as the device reported them,
        // and a default put in for an unusable address stays in the private copy and the view.
        ShowNetworkSettings();
    }
    return false;
}

}  // namespace kav::vp
