#pragma once
// What the WiFi configuration dialog does, apart from its widgets: it edits a private copy of the link
// settings, talks to the WiFi module over the broadcast channel (configuration write and read-back,
// restart, factory reset, the older command sequence, version query and firmware upgrade), and puts
// the wireless settings back into the current link after a successful write or read-back. Each
// operation opens the channel, disables the controls, runs on the calling (user) thread and closes
// the channel again whatever happens. The form shows View() after every call and whenever onRefresh
// is called during an operation.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/wifi/wifi_channel.h"
#include "config/link/videoproc/protocol/wifi/wifi_protocol.h"
#include "config/model/common/records.h"
#include "config/model/linksettings/link_settings.h"
#include "config/videoproc/ui/widgets/octet_row.h"
#include "config/videoproc/ui/wifidialog/wifi_firmware_file.h"
#include "platform/win/clock.h"
#include "platform/win/prompt.h"

namespace kav::vp {

enum class TWifiPage { Configuration = 0, Firmware = 1 };

// The four address rows of the dialog.
enum class TWifiAddressRow { APAddress, STAAddress, STASubnet, STAGateway };

// Which controls are enabled (all off until the dialog is shown).
struct TWifiEnabled {
    bool modeGroup = false;
    bool apSsid = false, apSecret = false, apPassword = false, apChannel = false, apAddress = false;
    bool apPort = false;
    bool staSsid = false, staPassword = false, staStatic = false, staAddresses = false, staPort = false;
    bool send = false, retrieval = false, actions = false, checkVersion = false, openFile = false;
    bool update = false;
};

// Everything the form shows.
struct TWifiConfigView {
    std::vector<std::string> adapters;  // cbb_WIFI_card
    int adapterIndex = -1;
    std::string adapterAddress;  // edt_WIFI_IP_Addr

    std::string apSsid;
    int apSecretIndex = 0;  // OPEN, WPA_PSK, WPA2_PSK, WPA_WPA2_PSK
    std::string apPassword;
    int apChannelIndex = 0;  // channel - 1
    std::vector<std::string> apAddress = std::vector<std::string>(4);
    uint16_t apPort = kWifiDefaultServicePort;
    std::string staSsid, staPassword;
    bool staStatic = false;
    std::vector<std::string> staAddress = std::vector<std::string>(4);
    std::vector<std::string> staSubnet = std::vector<std::string>(4);
    std::vector<std::string> staGateway = std::vector<std::string>(4);
    uint16_t staPort = kWifiDefaultServicePort;
    int modeRadio = 2;  // 1 STA, 2 AP, 3 AP+STA
    TWifiEnabled enabled;

    std::string message;  // rzstspn_CommunicationInfo
    bool progressVisible = false;
    std::string progress;  // rzstspn_Percent
    std::vector<std::string> versionList;

    TWifiPage page = TWifiPage::Configuration;
    bool firmwareItemVisible = false;
    bool diagnosticVisible = false;
    int formWidth = 462;

    std::string fwFileName, fwControllerType, fwVersion, fwCreateTime;

    uint16_t frameWaitMs = kWifiDefaultFrameWaitMs;
    uint32_t payloadLength = kWifiDefaultPayloadLength;
    std::vector<std::string> log;  // lst1
};

struct TWifiDialogEnvironment {
    TWifiDialogEnvironment(link::TCommunication& link, win::Prompter& prompts, win::Clock& time)
        : currentLink(link), prompter(prompts), clock(time) {}

    link::TCommunication& currentLink;  // the library's link: receives the wireless settings
    win::Prompter& prompter;
    win::Clock& clock;
    std::filesystem::path netClassFolder = "/sys/class/net";
    std::filesystem::path firmwareFolder;  // "Firmware" beside the program
    // The library-wide traffic-log switch of the console's debug panel: while it is on the dialog shows
    // its diagnostic pane and logs the module's traffic there. May be null.
    std::atomic<bool>* trafficLogEnabled = nullptr;
    TWifiFirmwareServices firmware;
};

class TWifiConfigPresenter {
  public:
    explicit TWifiConfigPresenter(TWifiDialogEnvironment environment);
    ~TWifiConfigPresenter();

    const TWifiConfigView& View() const { return view_; }
    // Called when the view changed during an operation, and between the polls of its waits.
    std::function<void()> onRefresh;

    // What the opener sets before showing and reads afterwards.
    link::TCommunication& m_tagCommunication() { return copy_; }
    uint8_t m_WIFIOrd = 0;
    bool m_Enabled = true;
    bool m_Changed = false;

    void FormShow();
    // False while an operation runs (after the busy box).
    bool FormCloseQuery();

    void cbb_WIFI_cardChange(int index);
    // The SSID as typed: cut to 32 UTF-8 bytes (the view holds what the edit must show).
    void edt_WIFI_AP_SSIDChange(const std::string& text);
    void StoreAPSSID(const std::string& text);
    void StoreAPPassword(const std::string& text);
    void StoreSTASSID(const std::string& text);
    void StoreSTAPassword(const std::string& text);
    // The characters the text edits take: no comma; passwords nothing above code 128 either.
    static bool SsidCharAllowed(char32_t c) { return c != U','; }
    static bool PasswordCharAllowed(char32_t c) { return c != U',' && c <= 128; }
    void cbb_WIFI_AP_SecretChange(int index);
    void cbb_WIFI_AP_ChannelChange(int index);
    void StoreAPPort(uint16_t port);
    void StoreSTAPort(uint16_t port);
    void ModeClick(int mode);  // 1 STA, 2 AP, 3 AP+STA
    void rzchckbx_WIFI_STA_StaticIPClick(bool checked);
    void PageItemClick(TWifiPage page);

    // A commit of an address row: the octet texts, Enter or leaving, and whether the focus is still on
    // the row. Answers the octet to focus and select after a warning (-1 none).
    int CommitAddressRow(TWifiAddressRow row, const std::vector<std::string>& texts, bool onExit,
                         bool focusInsideRow);

    void rzbtbtn_WIFIConfig_SetupClick();  // "Send"
    void rzbtbtn_WIFIConfig_ReadClick();   // "Retrieval"
    void RestartModuleClick();
    void FactoryResetClick();
    void rzbtbtn_Old_SendClick();

    // The firmware page and the version check.
    void rzbtbtn_WIFI_CheckVersionClick();
    // The file chosen in the open dialog; none when it was cancelled.
    void ChooseFirmwareFile(const std::optional<std::filesystem::path>& file);
    void rzbtbtn_WIFI_Upgrade_UpdateClick();
    std::filesystem::path FirmwareFolder() const;

    // The diagnostic pane.
    void SetFrameWait(uint16_t ms);
    void SetPayloadLength(uint32_t length);
    void ClearLog() { view_.log.clear(); }
    // Writes the log lines to the file (after the overwrite question when it exists).
    void SaveLog(const std::filesystem::path& file);
    std::string ProposedLogFileName() const;

  private:
    void LoadWirelessSettings();
    void SetControlsEnabled(bool enabled, int mode, bool staticIP);
    void ShowAddresses();
    std::string AdapterAddress(const std::string& adapterId) const;
    bool OpenModuleChannel();
    void CloseModuleChannel();
    // Opens the channel, runs the operation and closes the channel in every case; a socket error is
    // reported in an error box.
    void RunOperation(const std::function<void()>& operation);
    void Message(const std::string& text);
    void Refresh();
    void Countdown(const std::string& text);
    bool ValidateForSend(bool passwordRules);
    void WrittenSuccessfully();
    std::string& RowField(TWifiAddressRow row);
    std::vector<std::string>& RowView(TWifiAddressRow row);

    // All used on the user-interface thread only.
    TWifiDialogEnvironment env_;
    link::TCommunication copy_;
    TWifiConfigView view_;
    cfg::Ttag_adapterInfos adapters_;
    std::unique_ptr<WifiModuleChannel> channel_;  // open exactly while an operation runs
    TWifiRelFile relFile_;                        // Rel_fileinfo
};

}  // namespace kav::vp
