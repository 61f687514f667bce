/*
 * Carries out the actions of the WiFi dialog without touching widgets. The handlers keep two
 * states in step, the displayed values in view_ and the edited settings in copy_.tagWireless, and
 * Refresh asks the form to redraw. FormShow comes before the other handlers because it fills the
 * adapter list and the view from the copy. Each exchange with the module goes through
 * RunOperation, which opens the single channel, disables the controls, runs the operation and
 * closes the channel again. The opener's settings in env_.currentLink change only after a
 * successful write or read, and m_Changed is set at the same point.
 */
#include "config/videoproc/ui/wifidialog/wifi_config_presenter.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <system_error>

#include "config/link/transport/network_adapters.h"
#include "config/link/videoproc/protocol/wifi/wifi_module_ops.h"
#include "config/model/common/network_adapters.h"
#include "config/model/common/text_convert.h"
#include "platform/win/gettext.h"

namespace kav::vp {

namespace {

using win::_;

// The secret list has four entries, indexes 0 to 3, but the stored values are 0, 2, 3 and 4: the
// value 1 is folded into 0.
constexpr int kSecretCount = 4;
// Channels are stored as 1 to 11 and shown as list indexes 0 to 10.
constexpr int kChannelCount = 11;
// These four addresses replace stored fields that are not IPv4 text; ShowAddresses writes them
// into the copy as well as the view.
constexpr const char* kDefaultAPAddress = "192.168.100.1";
constexpr const char* kDefaultSTAAddress = "192.168.0.100";
constexpr const char* kDefaultSTASubnet = "255.255.255.0";
constexpr const char* kDefaultSTAGateway = "192.168.0.1";
// Kept untranslated because it is the lookup key: each use passes it through _(), so a changed
// wording here needs the same change in the translations.
constexpr const char* kNotDetected =
    "The device is not detected by WiFi, please check whether the WiFi is connected to a device!";

// The translated text with its first "%s" replaced by the translated word.
std::string Fmt(const char* text, const char* word) {
    // A translation without the placeholder is returned as it is, without the word.
    std::string out = _(text);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, _(word));
    return out;
}

std::string Waiting() {
    return _(", please wait ...");
}

// The lambdas take unsigned char because std::isspace is undefined for negative values, which the
// bytes of UTF-8 text can be.
std::string Trimmed(const std::string& text) {
    const auto first =
        std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last =
        std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); });
    // For empty or all-blank text, first is the end and last.base() the beginning, so the
    // comparison fails and an empty string is returned instead of one built from a reversed range.
    return first < last.base() ? std::string(first, last.base()) : std::string();
}

// ' ("Error:n")' after a failure text.
std::string ErrorSuffix(int code) {
    return " (\"Error:" + std::to_string(code) + "\")";
}

// localtime_r fills the caller's own structure, so the result does not depend on a shared static
// buffer.
std::tm LocalTime(win::Clock::WallTime t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string FirstThreeOctets(const std::string& address) {
    const std::size_t third = address.rfind('.');
    return third == std::string::npos ? address : address.substr(0, third);
}

// The caller passes text that is already translated; only the caption is translated here.
win::PromptRequest Box(std::string text, win::PromptButtons buttons = win::PromptButtons::Ok,
                       win::PromptIcon icon = win::PromptIcon::Question) {
    return {std::move(text), _("Prompt"), buttons, icon};
}

}  // namespace

TWifiConfigPresenter::TWifiConfigPresenter(TWifiDialogEnvironment environment)
    : env_(std::move(environment)) {}

TWifiConfigPresenter::~TWifiConfigPresenter() = default;

// The callback is optional, and calling an empty std::function would throw, hence the test.
void TWifiConfigPresenter::Refresh() {
    if (onRefresh) onRefresh();
}

// Redraws at once, because an operation runs to its end inside the click handler and its
// intermediate texts would otherwise not be shown. The handlers pass an empty text first to clear
// the previous result.
void TWifiConfigPresenter::Message(const std::string& text) {
    view_.message = text;
    Refresh();
}

// A failed lookup becomes an empty address, so that an adapter which has disappeared shows as
// blank and no exception leaves the event handler.
std::string TWifiConfigPresenter::AdapterAddress(const std::string& adapterId) const {
    try {
        return link::GetAdapterIPAddress(adapterId);
    } catch (const std::system_error&) {
        return {};
    }
}

// Resets the view for each showing, but takes the wireless settings from the copy.
void TWifiConfigPresenter::FormShow() {
    view_.frameWaitMs = kWifiDefaultFrameWaitMs;
    view_.payloadLength = kWifiDefaultPayloadLength;
    view_.page = TWifiPage::Configuration;
    copy_.tagWireless.Wireless_Mode = cfg::Net_connect_AP;
    // The diagnostic pane and the module's firmware page are for a technician who switched the
    // traffic log on in the console's debug panel.
    const bool logging = env_.trafficLogEnabled != nullptr && *env_.trafficLogEnabled;
    // One flag decides the pane, the firmware item and the width together, so the wide form
    // appears only when there is a pane to hold.
    view_.diagnosticVisible = logging;
    view_.firmwareItemVisible = logging;
    view_.formWidth = logging ? 740 : 462;
    LoadWirelessSettings();
    view_.fwControllerType.clear();
    view_.fwVersion.clear();
    view_.fwCreateTime.clear();
    view_.fwFileName.clear();
    view_.versionList.clear();
    // Must stay after LoadWirelessSettings, which has just recomputed this flag from the
    // controller type left by an earlier showing.
    view_.enabled.update = false;
}

// Fills the view from the copy and repairs out-of-range values in both, so the list indexes are
// valid and the screen agrees with what would be sent. Also runs after a read from the module.
void TWifiConfigPresenter::LoadWirelessSettings() {
    link::TWireless& w = copy_.tagWireless;
    adapters_.clear();
    cfg::ListNetworkAdapters(adapters_, true, env_.netClassFolder);
    view_.adapters.clear();
    view_.adapterIndex = -1;
    // Both lists keep the same order, so an index in the adapter box is also an index into
    // adapters_.
    for (const cfg::tag_AdapterInfo& adapter : adapters_)
        view_.adapters.push_back(adapter.AdapterName);
    // The adapter is found again by its identifier, since its position may have changed. If it is
    // gone, the first one is taken and stored in the copy. With no adapters the index stays -1 and
    // the stored identifier is left alone.
    if (!adapters_.empty()) {
        const auto it = std::find_if(adapters_.begin(), adapters_.end(), [&](const cfg::tag_AdapterInfo& a) {
            return a.AdapterID == w.AdapterID;
        });
        view_.adapterIndex = it == adapters_.end() ? 0 : static_cast<int>(it - adapters_.begin());
        m_WIFIOrd = static_cast<uint8_t>(view_.adapterIndex);
        w.AdapterID = adapters_[static_cast<std::size_t>(view_.adapterIndex)].AdapterID;
    }
    view_.adapterAddress = AdapterAddress(w.AdapterID);

    // Access point is forced whatever mode the copy held, radio 2 being its counterpart, which
    // suits a form whose station and mode groups stay hidden.
    w.Wireless_Config_Mode = static_cast<uint8_t>(WifiConfigMode::AccessPoint);
    view_.modeRadio = 2;
    view_.apSsid = w.Wireless_AP_SSID;
    // Values above 4 count as open, and so does 1. A stored 7 becomes 0, index 0, with the
    // password cleared in copy and view; a stored 3 becomes index 2 and keeps its password.
    if (w.Wireless_AP_Secret > kSecretCount) w.Wireless_AP_Secret = 0;
    if (w.Wireless_AP_Secret <= 1) {
        w.Wireless_AP_Secret = 0;
        w.Wireless_AP_Password.clear();
        view_.apSecretIndex = 0;
        view_.apPassword.clear();
    } else {
        view_.apSecretIndex = w.Wireless_AP_Secret - 1;
        view_.apPassword = w.Wireless_AP_Password;
    }
    // Zero has to be caught too, since subtracting one below would give index -1. Channel 6 gives
    // index 5; channel 0 or 14 becomes channel 1, index 0.
    if (w.Wireless_AP_Channel == 0 || w.Wireless_AP_Channel > kChannelCount) w.Wireless_AP_Channel = 1;
    view_.apChannelIndex = w.Wireless_AP_Channel - 1;
    view_.apPort = w.Wireless_AP_Port;
    view_.staSsid = w.Wireless_STA_SSID;
    view_.staPassword = w.Wireless_STA_Password;
    view_.staStatic = w.Wireless_STA_StaIP;
    view_.staPort = w.Wireless_STA_Port;
    ShowAddresses();
    // Comes after the secret index is set, because that index decides whether the password field
    // is enabled.
    SetControlsEnabled(true, w.Wireless_Config_Mode, w.Wireless_STA_StaIP);
}

void TWifiConfigPresenter::ShowAddresses() {
    link::TWireless& w = copy_.tagWireless;
    const OctetRow row(OctetRowKind::IPv4);
    // The field is taken by reference, so a fallback lands in the copy too and the address on
    // screen is the one that would be sent.
    const auto take = [&](std::string& field, const char* fallback, std::vector<std::string>& octets) {
        if (!cfg::IsIPv4Text(field)) field = fallback;
        octets = SplitOctets(row, field);
    };
    take(w.Wireless_AP_IP, kDefaultAPAddress, view_.apAddress);
    take(w.Wireless_STA_IP, kDefaultSTAAddress, view_.staAddress);
    take(w.Wireless_STA_Subnet, kDefaultSTASubnet, view_.staSubnet);
    take(w.Wireless_STA_Gateway, kDefaultSTAGateway, view_.staGateway);
}

// Mode 1 is station, 2 access point and 3 both. Any other mode leaves the flags of the two groups
// as they were.
void TWifiConfigPresenter::SetControlsEnabled(bool enabled, int mode, bool staticIP) {
    TWifiEnabled& e = view_.enabled;
    if (!enabled) {
        // The defaults of TWifiEnabled serve as the busy state; mode and staticIP are ignored
        // here.
        e = TWifiEnabled{};
        return;
    }
    e.modeGroup = e.send = e.retrieval = e.actions = e.checkVersion = e.openFile = true;
    // After an operation the update button returns only if the chosen file was recognised.
    // ChooseFirmwareFile stores the translated module name in that case, so both sides of the
    // comparison must go through the same translation; an empty type or "Unknown" keeps the button
    // off.
    e.update = !view_.fwControllerType.empty() && view_.fwControllerType == _(kWifiModuleName);
    const auto ap = [&](bool on) {
        e.apSsid = e.apSecret = e.apChannel = e.apAddress = e.apPort = on;
        // Index 0 is the open network, which has no password.
        e.apPassword = on && view_.apSecretIndex != 0;
    };
    const auto sta = [&](bool on) {
        e.staSsid = e.staPassword = e.staStatic = e.staPort = on;
        e.staAddresses = on && staticIP;
    };
    switch (mode) {
        case 1:
            ap(false);
            sta(true);
            break;
        case 2:
            ap(true);
            sta(false);
            break;
        case 3:
            ap(true);
            sta(true);
            break;
        default:
            break;
    }
}

// An open channel means an operation is still running on this presenter, so closing is refused
// until CloseModuleChannel has run.
bool TWifiConfigPresenter::FormCloseQuery() {
    if (!channel_) return true;
    env_.prompter.Ask(Box(_("Is communication, please try again later!"), win::PromptButtons::Ok,
                          win::PromptIcon::Information));
    return false;
}

void TWifiConfigPresenter::cbb_WIFI_cardChange(int index) {
    // Also ignores -1, the index of a box without a selection.
    if (index < 0 || index >= static_cast<int>(adapters_.size())) return;
    // The version list describes the module reached through the previous adapter, so it is dropped
    // only on a real change. The address below is looked up again even when the same adapter is
    // picked.
    if (index != m_WIFIOrd) {
        m_WIFIOrd = static_cast<uint8_t>(index);
        copy_.tagWireless.AdapterID = adapters_[static_cast<std::size_t>(index)].AdapterID;
        view_.versionList.clear();
    }
    view_.adapterIndex = index;
    view_.adapterAddress = AdapterAddress(copy_.tagWireless.AdapterID);
}

// The limit counts bytes, not characters, so a name with non-ASCII letters reaches it sooner. Only
// the view changes here; the copy is set by StoreAPSSID.
void TWifiConfigPresenter::edt_WIFI_AP_SSIDChange(const std::string& text) {
    view_.apSsid = text.size() > kWifiSsidMaxBytes ? CutUtf8(text, kWifiSsidMaxBytes) : text;
}

// Applies the cut first and stores its result, so an overlong name does not reach the copy.
void TWifiConfigPresenter::StoreAPSSID(const std::string& text) {
    edt_WIFI_AP_SSIDChange(text);
    copy_.tagWireless.Wireless_AP_SSID = view_.apSsid;
}

// Stores what was typed without a check, since a password still being entered may be too short;
// ValidateForSend tests the length before sending.
void TWifiConfigPresenter::StoreAPPassword(const std::string& text) {
    view_.apPassword = text;
    copy_.tagWireless.Wireless_AP_Password = text;
}

void TWifiConfigPresenter::StoreSTASSID(const std::string& text) {
    view_.staSsid = text;
    copy_.tagWireless.Wireless_STA_SSID = text;
}

void TWifiConfigPresenter::StoreSTAPassword(const std::string& text) {
    view_.staPassword = text;
    copy_.tagWireless.Wireless_STA_Password = text;
}

// The inverse of the mapping in LoadWirelessSettings: index 0 stores 0, index 2 stores 3, and the
// value 1 is skipped. Choosing index 0 discards the password in copy and view, while a change
// between the secured kinds keeps it.
void TWifiConfigPresenter::cbb_WIFI_AP_SecretChange(int index) {
    if (index < 0 || index >= kSecretCount) return;
    link::TWireless& w = copy_.tagWireless;
    view_.apSecretIndex = index;
    if (index == 0) {
        w.Wireless_AP_Secret = 0;
        w.Wireless_AP_Password.clear();
        view_.apPassword.clear();
        view_.enabled.apPassword = false;
    } else {
        w.Wireless_AP_Secret = static_cast<uint16_t>(index + 1);
        view_.enabled.apPassword = true;
    }
}

// Index 5 stores channel 6; an index outside the list, such as -1, changes nothing.
void TWifiConfigPresenter::cbb_WIFI_AP_ChannelChange(int index) {
    if (index < 0 || index >= kChannelCount) return;
    view_.apChannelIndex = index;
    copy_.tagWireless.Wireless_AP_Channel = static_cast<uint16_t>(index + 1);
}

void TWifiConfigPresenter::StoreAPPort(uint16_t port) {
    view_.apPort = port;
    copy_.tagWireless.Wireless_AP_Port = port;
}

void TWifiConfigPresenter::StoreSTAPort(uint16_t port) {
    view_.staPort = port;
    copy_.tagWireless.Wireless_STA_Port = port;
}

// Leaves the stored static-address flag untouched, so returning from mode 2 to 1 or 3 enables the
// station address rows again if it was set.
void TWifiConfigPresenter::ModeClick(int mode) {
    if (mode < 1 || mode > 3) return;
    link::TWireless& w = copy_.tagWireless;
    w.Wireless_Config_Mode = static_cast<uint8_t>(mode);
    view_.modeRadio = mode;
    SetControlsEnabled(true, mode, mode == 2 ? false : w.Wireless_STA_StaIP);
}

void TWifiConfigPresenter::rzchckbx_WIFI_STA_StaticIPClick(bool checked) {
    link::TWireless& w = copy_.tagWireless;
    w.Wireless_STA_StaIP = checked;
    view_.staStatic = checked;
    // Passes the stored mode along, so that in access-point mode the station rows stay disabled
    // even when the box is checked.
    SetControlsEnabled(true, w.Wireless_Config_Mode, checked);
}

void TWifiConfigPresenter::PageItemClick(TWifiPage page) {
    view_.page = page;
}

// Returns a reference into the copy, which CommitAddressRow assigns through. The gateway leaves
// the switch and uses the final return, so every path yields a field.
std::string& TWifiConfigPresenter::RowField(TWifiAddressRow row) {
    link::TWireless& w = copy_.tagWireless;
    switch (row) {
        case TWifiAddressRow::APAddress:
            return w.Wireless_AP_IP;
        case TWifiAddressRow::STAAddress:
            return w.Wireless_STA_IP;
        case TWifiAddressRow::STASubnet:
            return w.Wireless_STA_Subnet;
        case TWifiAddressRow::STAGateway:
            break;
    }
    return w.Wireless_STA_Gateway;
}

// The view's counterpart of RowField. A new row needs a case in both, or it would end up on the
// gateway.
std::vector<std::string>& TWifiConfigPresenter::RowView(TWifiAddressRow row) {
    switch (row) {
        case TWifiAddressRow::APAddress:
            return view_.apAddress;
        case TWifiAddressRow::STAAddress:
            return view_.staAddress;
        case TWifiAddressRow::STASubnet:
            return view_.staSubnet;
        case TWifiAddressRow::STAGateway:
            break;
    }
    return view_.staGateway;
}

// Returns the index of the first empty box when the address is incomplete, for the caller to
// focus, and -1 otherwise.
int TWifiConfigPresenter::CommitAddressRow(TWifiAddressRow row, const std::vector<std::string>& texts,
                                           bool onExit, bool focusInsideRow) {
    const OctetRow octets(OctetRowKind::IPv4);
    const OctetCommitResult result = CommitOctetRow(octets, texts, onExit, focusInsideRow, RowField(row));
    // The view takes the resulting texts in every outcome, but the copy changes only on Stored. An
    // incomplete row therefore leaves the last stored address in the copy.
    RowView(row) = result.texts;
    switch (result.outcome) {
        case OctetCommit::Stored:
            RowField(row) = result.joined;
            return -1;
        case OctetCommit::Incomplete:
            env_.prompter.Ask(Box(_("Invalid IP address, please re-ente!"), win::PromptButtons::Ok,
                                  win::PromptIcon::Warning));
            return result.firstEmpty;
        default:
            return -1;
    }
}

// On true the channel is open and the controls are disabled, and CloseModuleChannel must follow.
// On false the user has already been told why. A std::system_error from here leaves channel_
// empty.
bool TWifiConfigPresenter::OpenModuleChannel() {
    const std::string address = AdapterAddress(copy_.tagWireless.AdapterID);
    if (cfg::IsIPv4Text(address) && address == "0.0.0.0") {
        env_.prompter.Ask(
            Box(_("The selected wireless network card connection exception, please make sure "
                  "connection to device hotspots and try again!")));
        return false;
    }
    // Refresh runs in the middle of operations, so a second request is turned away here; a new
    // channel would destroy the one the running operation is using.
    if (channel_) {
        env_.prompter.Ask(Box(_("Is communication, please try again later!"), win::PromptButtons::Ok,
                              win::PromptIcon::Information));
        return false;
    }
    WifiChannelOptions options;
    options.frameWaitMs = view_.frameWaitMs;
    // The log switch is read at each opening, so a change takes effect with the next operation.
    if (env_.trafficLogEnabled != nullptr && *env_.trafficLogEnabled)
        options.log = [this](const std::string& line) { view_.log.push_back(line); };
    options.pump = [this] { Refresh(); };
    channel_ = std::make_unique<WifiModuleChannel>(address, env_.clock, std::move(options));
    // Done only after the channel exists, so that a failure to create it leaves the controls
    // usable.
    SetControlsEnabled(false, 0, false);
    Refresh();
    return true;
}

void TWifiConfigPresenter::CloseModuleChannel() {
    // Reset before the redraw, so that whatever the redraw triggers already finds the presenter
    // idle. The mode is then taken from the copy, which the operation may have changed.
    channel_.reset();
    SetControlsEnabled(true, copy_.tagWireless.Wireless_Config_Mode, copy_.tagWireless.Wireless_STA_StaIP);
    Refresh();
}

// Opening and running have separate try blocks because a failed opening must not close anything:
// the channel may belong to an operation already in progress. Opening errors are shown to the
// user; errors from the operation close the channel and are passed on.
void TWifiConfigPresenter::RunOperation(const std::function<void()>& operation) {
    try {
        if (!OpenModuleChannel()) return;
    } catch (const std::system_error& error) {
        env_.prompter.Error(error.what(), _("Prompt"));
        return;
    }
    try {
        operation();
    } catch (...) {
        CloseModuleChannel();
        throw;
    }
    CloseModuleChannel();
}

// Blocks for three seconds, showing 3, 2 and 1, to give the module time to restart. The number is
// inserted by hand because the text comes from a translation; without a placeholder the text
// simply shows no number.
void TWifiConfigPresenter::Countdown(const std::string& text) {
    for (int seconds = 3; seconds >= 1; --seconds) {
        std::string wait = _(", please wait(%ds)...");
        const std::size_t at = wait.find("%d");
        if (at != std::string::npos) wait.replace(at, 2, std::to_string(seconds));
        Message(text + wait);
        env_.clock.SleepFor(std::chrono::seconds(1));
        Refresh();
    }
}

// Returns false after telling the user why. passwordRules turns on the minimum length for the
// access-point password, which the legacy send leaves out.
bool TWifiConfigPresenter::ValidateForSend(bool passwordRules) {
    const link::TWireless& w = copy_.tagWireless;
    if (w.Wireless_Config_Mode == 3) {
        if (w.Wireless_STA_StaIP) {
            if (FirstThreeOctets(w.Wireless_AP_IP) == FirstThreeOctets(w.Wireless_STA_IP)) {
                env_.prompter.Ask(
                    Box(_("The IP address of AP mode and STA mode cannot be in the same network segment!")));
                return false;
            }
        } else if (env_.prompter.Ask(
                       Box(_("Please ensure that the IP address of the AP mode is not in the same "
                             "network segment as the STA mode!"),
                           win::PromptButtons::OkCancel)) != win::PromptResult::Ok) {
            return false;
        }
    }
    const bool open = view_.apSecretIndex == 0;
    // Returns false itself, so a check can show its text and leave in one statement.
    const auto refuse = [this](const char* text) {
        env_.prompter.Ask(Box(_(text)));
        return false;
    };
    // N_ only marks the text for translation; refuse translates it when it is shown.
    const char* kPasswordRule =
        win::N_("The password in AP mode must be longer than or equal to 8 in the current secret!");
    switch (view_.modeRadio) {
        case 2:
            // Trimming makes a name of blanks count as empty; the stored name itself is not
            // trimmed.
            if (Trimmed(view_.apSsid).empty()) return refuse("SSID(QIV-Wlan-K4) can not be empty!");
            // The length is in bytes: 7 is refused, 8 passes, and an open network is not checked.
            if (passwordRules && !open && view_.apPassword.size() < 8) return refuse(kPasswordRule);
            break;
        case 1:
            if (Trimmed(view_.staSsid).empty() || Trimmed(view_.staPassword).empty())
                return refuse("SSID(Wireless router) and password can not be empty!");
            break;
        case 3:
            if (Trimmed(view_.apSsid).empty() || Trimmed(view_.staSsid).empty() ||
                Trimmed(view_.staPassword).empty())
                return refuse("SSID and password can not be empty!");
            if (passwordRules && !open && view_.apPassword.size() < 8) return refuse(kPasswordRule);
            break;
        default:
            break;
    }
    return true;
}

// Runs inside the operation, with the channel still open. The countdown covers the module's
// restart before the user is told to reconnect.
void TWifiConfigPresenter::WrittenSuccessfully() {
    Countdown(_("Restarting the WiFi module"));
    const std::string done =
        Fmt("Set WiFi configuration information of %s", "video processor") + _(" successfully!");
    Message(done);
    env_.prompter.Ask(
        Box(done + "\n" +
            Fmt("Please check the computer wireless network card connection, and then connect to %s!",
                "video processor")));
    // The link takes over the settings only here on the write path, so a failed write leaves the
    // opener's settings as they were.
    env_.currentLink.tagWireless.Assign(copy_.tagWireless);
    m_Changed = true;
}

void TWifiConfigPresenter::rzbtbtn_WIFIConfig_SetupClick() {
    Message({});
    // Checked before the channel is opened, so refused settings cause no traffic.
    if (!ValidateForSend(true)) return;
    RunOperation([this] {
        const std::string set = Fmt("Set WiFi configuration information of %s", "video processor");
        Message(set + Waiting());
        switch (WriteModuleConfig(*channel_, copy_.tagWireless)) {
            case WifiWriteResult::Written:
                WrittenSuccessfully();
                break;
            case WifiWriteResult::NoAnswer:
                Message(_(kNotDetected));
                break;
            default:
                Message(set + _(" failed!"));
                break;
        }
    });
}

void TWifiConfigPresenter::rzbtbtn_WIFIConfig_ReadClick() {
    Message({});
    RunOperation([this] {
        const std::string read = _("Read the WiFi module configuration infomation");
        Message(read + Waiting());
        switch (ReadModuleConfig(*channel_, copy_.tagWireless)) {
            case WifiReadResult::Read:
                // Loading comes before the assignment, so the link receives the repaired values
                // and the forced access-point mode, not the raw answer.
                LoadWirelessSettings();
                env_.currentLink.tagWireless.Assign(copy_.tagWireless);
                m_Changed = true;
                Message(read + _(" successfully!"));
                break;
            case WifiReadResult::NoAnswer:
                Message(_(kNotDetected));
                break;
            case WifiReadResult::UnknownMode: {
                const std::string text = Fmt(
                    "Unable to identify the working mode of %s, please update the software!", "WiFi module");
                env_.prompter.Ask(Box(text));
                Message(text);
                break;
            }
            case WifiReadResult::Refused:
                Message(read + _(" failed!"));
                break;
        }
    });
}

void TWifiConfigPresenter::RestartModuleClick() {
    Message({});
    RunOperation([this] {
        const std::string restart = _("Restarting the WiFi module");
        Message(restart + Waiting());
        if (!RestartModule(*channel_)) {
            Message(restart + _(" failed!"));
            return;
        }
        // Waits only if the command succeeded. The success text then follows from the elapsed
        // countdown; the module is not queried again.
        Countdown(restart);
        Message(restart + _(" successfully!"));
    });
}

// Neither the copy nor the current link is changed, so the dialog goes on showing the earlier
// settings until the module is read.
void TWifiConfigPresenter::FactoryResetClick() {
    Message({});
    RunOperation([this] {
        const std::string restore = _("Restore the factory setting of WiFi module");
        Message(restore + Waiting());
        Message(restore + (RestoreModule(*channel_) ? _(" successfully!") : _(" failed!")));
    });
}

void TWifiConfigPresenter::rzbtbtn_Old_SendClick() {
    Message({});
    if (!ValidateForSend(false)) return;
    RunOperation([this] {
        const std::string set = Fmt("Set WiFi configuration information of %s", "video processor");
        Message(set + Waiting());
        const int result = SendLegacySequence(*channel_, copy_.tagWireless, view_.modeRadio == 2);
        if (result == wifilegacy::kOk) {
            WrittenSuccessfully();
        } else if (result == wifilegacy::kRestartFailed) {
            Message(set + _(" accomplish!") + _("Restarting the WiFi module") + _(" failed!") +
                    _("Please try to restart manually!") + ErrorSuffix(result));
        } else {
            Message(set + _(" failed!") + ErrorSuffix(result));
        }
    });
}

void TWifiConfigPresenter::rzbtbtn_WIFI_CheckVersionClick() {
    Message({});
    // Cleared before the query, so a failed one does not leave an older version on screen.
    view_.versionList.clear();
    RunOperation([this] {
        const std::string query = Fmt("Query the %s firmware information", "WiFi module");
        Message(query + Waiting());
        WifiModuleVersion version;
        // tm_year counts from 1900, so 124 stands for 2024.
        switch (ReadModuleVersion(*channel_, LocalTime(env_.clock.Now()).tm_year + 1900, version)) {
            case WifiVersionResult::NoAnswer:
                Message(_(kNotDetected));
                break;
            case WifiVersionResult::Refused:
                Message(query + _(" failed!"));
                break;
            case WifiVersionResult::Read:
                // An answer from another model is reported and nothing is listed.
                if (version.QIV_Type != kWifiModuleType) {
                    Message(
                        Fmt("Unable to identify the %s model, please update the software!", "WiFi module"));
                    break;
                }
                view_.versionList.push_back(_("WiFi module") + ":  " + _(kWifiModuleName));
                view_.versionList.push_back(_("Version") + ":  " + version.QIV_Version);
                Message(query + _(" successfully!"));
                break;
        }
    });
}

std::filesystem::path TWifiConfigPresenter::FirmwareFolder() const {
    return env_.firmwareFolder / "Rel";
}

void TWifiConfigPresenter::ChooseFirmwareFile(const std::optional<std::filesystem::path>& file) {
    // No value means nothing was chosen, and the previous choice stays.
    if (!file) return;
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so an inaccessible path gets the
    // same prompt as a missing file.
    if (!std::filesystem::is_regular_file(*file, ec)) {
        env_.prompter.Ask(Box(_("Unable to open an invalid file, please try again!"), win::PromptButtons::Ok,
                              win::PromptIcon::Warning));
        view_.fwFileName.clear();
        view_.fwControllerType.clear();
        view_.fwVersion.clear();
        view_.fwCreateTime.clear();
        return;
    }
    view_.fwFileName = file->filename().string();
    std::ifstream in(*file, std::ios::binary);
    if (!in) return;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return;
    std::string extension = file->extension().string();
    // Makes the extension test independent of case: ".rel" and ".Rel" both become ".REL".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extension != ".REL") return;

    TWifiRelFile parsed;
    // Zero is the only success; without a parser the file counts as unparsable.
    const uint16_t result = env_.firmware.parse ? env_.firmware.parse(bytes, parsed) : uint16_t{1};
    if (result != 0) {
        view_.enabled.update = false;
        // Replaces the file parsed earlier, so its image is not left behind under the new file's
        // name.
        relFile_ = TWifiRelFile{};
        relFile_.FirmwareVersion = relFile_.Firmwaredatetime = _("Unknown");
        view_.fwControllerType = _("Unknown");
        env_.prompter.Ask(Box(_("Unable to parse firmware update file!"), win::PromptButtons::Ok,
                              win::PromptIcon::Warning));
    } else {
        relFile_ = std::move(parsed);
        // A file for another controller keeps its parsed version and date for display, but the
        // update button stays disabled.
        if (relFile_.ControllerType == kWifiModuleType) {
            view_.fwControllerType = _(kWifiModuleName);
            view_.enabled.update = true;
        } else {
            view_.enabled.update = false;
            view_.fwControllerType = _("Unknown");
            env_.prompter.Ask(Box(Fmt("%s type is different!", "WiFi module"), win::PromptButtons::Ok,
                                  win::PromptIcon::Warning));
        }
    }
    view_.fwVersion = relFile_.FirmwareVersion;
    view_.fwCreateTime = relFile_.Firmwaredatetime;
}

// Asks the module for its version before sending, because the image must match the controller type
// and should differ from what is already running.
void TWifiConfigPresenter::rzbtbtn_WIFI_Upgrade_UpdateClick() {
    Message({});
    RunOperation([this] {
        const std::string update = Fmt("Update %s firmware", "WiFi module");
        Message(update + Waiting());
        WifiModuleVersion version;
        switch (ReadModuleVersion(*channel_, LocalTime(env_.clock.Now()).tm_year + 1900, version)) {
            case WifiVersionResult::NoAnswer:
                Message(_(kNotDetected));
                return;
            case WifiVersionResult::Refused:
                Message(update + _(" failed!") + ErrorSuffix(1));
                return;
            case WifiVersionResult::Read:
                break;
        }
        if (version.QIV_Type != relFile_.ControllerType) {
            Message(Fmt("%s type is different!", "WiFi module"));
            return;
        }
        // An equal version stops the update only when Firmware_Location is not zero; at location
        // zero the same version is sent again.
        if (version.Firmware_Version == relFile_.FirmwareVersion && version.Firmware_Location != 0) {
            Message(
                Fmt("The firmware version in the %s is consistent with the current version to be upgraded!",
                    "WiFi module"));
            return;
        }
        view_.progressVisible = true;
        view_.progress.clear();
        const int result = SendModuleFirmware(
            *channel_, relFile_.REL_data, view_.payloadLength, [this](uint32_t sent, uint32_t total) {
                // Without a formatter the progress is plain text such as "512/2048". The redraw
                // after it makes the transfer visible while this handler is still running.
                view_.progress = env_.firmware.formatProgress
                                     ? env_.firmware.formatProgress(sent, total)
                                     : std::to_string(sent) + "/" + std::to_string(total);
                Refresh();
            });
        view_.progressVisible = false;
        if (result == wififw::kDone) {
            Countdown(update);
            Message(update + _(" successfully!"));
        } else {
            Message(update + _(" failed!") + ErrorSuffix(result));
        }
    });
}

// Caps the wait at 4096 ms with no lower limit. It takes effect when the next channel is opened.
void TWifiConfigPresenter::SetFrameWait(uint16_t ms) {
    view_.frameWaitMs = std::min<uint16_t>(ms, 4096);
}

// A length of 0 becomes 1. The value is read when the next firmware transfer starts.
void TWifiConfigPresenter::SetPayloadLength(uint32_t length) {
    // A transfer needs at least one byte per packet and at most what the 16-bit length field holds.
    view_.payloadLength = std::clamp<uint32_t>(length, 1, kWifiMaxPayloadLength);
}

// Zero-padded fields make the names sort by time: 5 March 2024, 09:07:03 gives
// "WifiData(20240305090703).txt".
std::string TWifiConfigPresenter::ProposedLogFileName() const {
    const std::tm t = LocalTime(env_.clock.Now());
    char name[64];
    std::snprintf(name, sizeof name, "WifiData(%.4d%.2d%.2d%.2d%.2d%.2d).txt", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

void TWifiConfigPresenter::SaveLog(const std::filesystem::path& file) {
    const std::string caption = "生成txt";
    std::error_code ec;
    // If the existence check itself fails, the question is skipped and the write below shows
    // whether the file can be used.
    if (std::filesystem::exists(file, ec)) {
        const win::PromptRequest ask{file.string() + "已经存在，\n要替换它吗？", caption,
                                     win::PromptButtons::OkCancel, win::PromptIcon::Information};
        if (env_.prompter.Ask(ask) != win::PromptResult::Ok) return;
    }
    // Binary mode keeps the explicit "\r\n" from becoming "\r\r\n" on Windows.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : view_.log)
        out << line << "\r\n";
    // Closed before the test because buffered data may fail only when flushed; a file that could
    // not be opened is caught by the same test.
    out.close();
    if (!out) {
        env_.prompter.Error(_("Unable to write the file!"), caption);
        return;
    }
    env_.prompter.Ask({"生成" + file.string() + "文件成功！", caption, win::PromptButtons::Ok,
                       win::PromptIcon::Information});
}

}  // namespace kav::vp
