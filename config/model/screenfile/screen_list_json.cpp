/*
 * Translates between the JSON object of the screen configuration and three model objects: sending
 * side, video processors and link settings. Reading creates the objects, fills them from the file
 * or with defaults, copies the chosen modes into the link settings and finally runs Complete,
 * which fits ports and adapters to what this PC has. Several settings therefore live twice, in tx
 * or qiv and in the communication object, and have to change together. Writing takes the modes and
 * port numbers from tx and qiv, but device paths and network details from the communication
 * object.
 */
#include "config/model/screenfile/screen_list_json.h"

#include <arpa/inet.h>

#include <algorithm>

#include "common/passwords/password_seal.h"
#include "config/model/common/converters.h"
#include "config/model/screenfile/json_values.h"
#include "config/model/screenfile/qiv_json.h"
#include "config/model/screenfile/screens_json.h"
#include "config/model/screenfile/txcs_json.h"

namespace kav::cfg {

namespace {

// The search starts again at the beginning after each removal, so a prefix that forms when the
// pieces join is removed as well. With one occurrence, the prefix followed by "{A}" gives "{A}".
std::string StripAdapterPrefix(std::string id) {
    for (std::size_t at = id.find(kAdapterPrefix); at != std::string::npos; at = id.find(kAdapterPrefix)) {
        id.erase(at, kAdapterPrefix.size());
    }
    return id;
}

// An absent, empty or malformed address gives the fallback: "192.168.1" has only two dots and is
// replaced.
std::string IPv4Member(const ConfigJson& o, const char* key, const char* fallback) {
    const std::string text = JsonText(o, key, "");
    return IsDottedIPv4(text) ? text : std::string(fallback);
}

// Only 1 selects station mode; any other number, including the 0 that callers pass as the default,
// means access point.
Net_Mode NetModeOf(std::int64_t v) {
    return v == 1 ? Net_connect_STA : Net_connect_AP;
}

// An empty password is stored as empty, which keeps "no password" recognisable in the file and
// needs no key.
std::string Sealed(const TScreenListEnv& env, const std::string& clear) {
    if (clear.empty()) return clear;
    if (env.sealer != nullptr) return env.sealer->Seal(clear);
    return kav::common::PasswordSealer(kav::common::DefaultPasswordKeyFile()).Seal(clear);
}

// Clear text of older files is taken as it stands; a sealed value that cannot be opened gives no
// password rather than the sealed text.
std::string Unsealed(const TScreenListEnv& env, const std::string& stored) {
    // Empty and clear values return here, so the key file is needed only for a sealed value when
    // the environment brings no sealer.
    if (stored.empty() || !kav::common::PasswordSealer::IsSealed(stored)) return stored;
    if (env.sealer != nullptr) return env.sealer->Open(stored).value_or("");
    return kav::common::PasswordSealer(kav::common::DefaultPasswordKeyFile()).Open(stored).value_or("");
}

// Index of the last entry with that identity, or -1.
int FindAdapter(const Ttag_adapterInfos& list, const std::string& id) {
    int found = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].AdapterID == id) found = static_cast<int>(i);
    }
    return found;
}

// Sets the mode in both objects: qiv's is the one saved as "Comm_Mode", while the communication's
// is the one Complete tests again for the sending side.
void UseSerialForQiv(Tqiv& qiv, link::TCommunication& comm, const TScreenListEnv& env,
                     const std::string& path) {
    qiv.QIV_Comm_mode = Serial_connect;
    comm.QIV_Comm_Mode = Serial_connect;
    const TSerialPortChoice port = FitSerialPort(qiv.SerialPort, path, env.serialPorts);
    qiv.SerialPort = port.number;
    comm.tagQIVPort.szComPort = port.name;
}

// Common completion of both reading paths: fits the link settings to the adapters and ports present.
void Complete(TTx& tx, Tqiv& qiv, link::TCommunication& comm, const TScreenListEnv& env,
              const std::string& txPortPath, const std::string& qivPortPath) {
    // The video processor's link is settled before the sending link, because this switch may fall
    // back to serial and the QIV_Mode case below depends on that result.
    switch (comm.QIV_Comm_Mode) {
        case Net_connect:
            if (env.wiredAdapters.empty()) {
                UseSerialForQiv(qiv, comm, env, qivPortPath);
            } else {
                // An ordinal past the list selects the first adapter: 3 with two adapters present
                // becomes 0. The list is known to be non-empty here, so index 0 exists.
                if (qiv.Nic_Ord >= env.wiredAdapters.size()) qiv.Nic_Ord = 0;
                comm.tagNetwork.AdapterID = env.wiredAdapters[qiv.Nic_Ord].AdapterID;
            }
            break;
        case WIFI_connect:
            if (env.wirelessAdapters.empty()) {
                UseSerialForQiv(qiv, comm, env, qivPortPath);
            } else {
                if (qiv.Wifi_Ord >= env.wirelessAdapters.size()) qiv.Wifi_Ord = 0;
                comm.tagWireless.AdapterID = env.wirelessAdapters[qiv.Wifi_Ord].AdapterID;
            }
            break;
        default:
            UseSerialForQiv(qiv, comm, env, qivPortPath);
            break;
    }
    // Updates the number in tx and the path in the communication together; both are saved, and
    // FitSerialPort needs the pair at the next load.
    auto serialForTx = [&] {
        const TSerialPortChoice port = FitSerialPort(tx.SerialPort, txPortPath, env.serialPorts);
        tx.SerialPort = port.number;
        comm.tagSerialPort.szComPort = port.name;
    };
    switch (comm.Tx_Mode) {
        case Nic_Mode:
            if (env.wiredAdapters.empty()) {
                // Without a wired adapter the network mode has nothing to send through, so both
                // copies of the mode change and a serial port is fitted instead.
                tx.Tx_Mode = Sync_Mode;
                comm.Tx_Mode = Sync_Mode;
                serialForTx();
            } else {
                // The file keeps the sending adapter only by ordinal, so its identity is derived
                // again from the adapters present at each load.
                if (tx.Nic_Ord >= env.wiredAdapters.size()) tx.Nic_Ord = 0;
                comm.tagPcap.AdapterID = env.wiredAdapters[tx.Nic_Ord].AdapterID;
            }
            break;
        case QIV_Mode:
            // In this mode the sending side needs a port of its own only when the video processor
            // is reached over serial.
            if (comm.QIV_Comm_Mode == Serial_connect) serialForTx();
            break;
        default:
            serialForTx();
            break;
    }
}

// Has to run after the modes are set in tx and qiv and before anything tests comm.QIV_Comm_Mode,
// as the adapter matching in ReadObject and the switches in Complete do.
void CopyIntoCommunication(const TTx& tx, const Tqiv& qiv, link::TCommunication& comm) {
    comm.Tx_Mode = tx.Tx_Mode;
    comm.QIV_Comm_Mode = qiv.QIV_Comm_mode;
    comm.DistrDebug = tx.TxcArea_Custom;
}

void ReadDefaults(const TScreenListEnv& env, TScreenListModel& out) {
    TTx& tx = *out.tx;
    if (!env.serialPorts.empty()) tx.SerialPort = 1;
    auto screen = std::make_unique<TScreen>();
    // The default screen gets one area record for each sending card a new TTx holds.
    for (int i = 0; i < tx.TxcCount(); ++i)
        screen->AddTxcInfo(std::make_unique<TTxcInfo>());
    tx.AddScreen(std::move(screen));
    Tqiv& qiv = *out.qiv;
    qiv.QIV_Comm_mode = Serial_connect;
    if (!env.serialPorts.empty()) qiv.SerialPort = 1;
    link::TCommunication& comm = *out.communication;
    CopyIntoCommunication(tx, qiv, comm);
    comm.tagQIVPort.szComPort = SerialPortName(qiv.SerialPort, env.serialPorts);
    // Complete handles just the link in use, which is serial here, so the first wired and wireless
    // adapters are entered now, ready for a later change of mode.
    if (!env.wiredAdapters.empty()) {
        qiv.Nic_Ord = 0;
        comm.tagNetwork.AdapterID = env.wiredAdapters.front().AdapterID;
    }
    if (!env.wirelessAdapters.empty()) {
        qiv.Wifi_Ord = 0;
        comm.tagWireless.AdapterID = env.wirelessAdapters.front().AdapterID;
    }
    Complete(tx, qiv, comm, env, {}, {});
}

void ReadObject(const ConfigJson& o, const TScreenListEnv& env, TScreenListModel& out) {
    TTx& tx = *out.tx;
    tx.TxcArea_Custom = JsonBool(o, "TxcArea_Custom", false);
    tx.Tx_Mode = IntToTxMode(JsonInt(o, "Tx_Mode", 0));
    tx.RxcModeIndex = JsonIntAs<std::uint8_t>(o, "RxcModeIndex", 0);
    tx.SerialPort = JsonIntAs<std::uint32_t>(o, "SerialPort", 0);
    // Held in a local variable until Complete, because the path is only useful once it is compared
    // with the ports present.
    const std::string txPortPath = JsonText(o, "SerialPortPath", "");
    tx.Nic_Ord = JsonIntAs<std::uint8_t>(o, "Nic_Ord", 0);
    tx.Rxc_HighRefresh = JsonIntAs<std::uint8_t>(o, "Rxc_HighRefresh", 1);
    tx.BrightSetMode = JsonIntAs<std::int32_t>(o, "BrightSetMode", 0);
    const std::int64_t bright = JsonInt(o, "AdjustBrightMode", 0);
    // 1 and 2 select timer and automatic; any other number falls back to manual. The mode in
    // "Comm_Mode" below is decoded the same way, with serial as the fallback.
    tx.AdjustBrightMode = bright == 1 ? Brightness_Timer : bright == 2 ? Brightness_Auto : Brightness_Manual;
    tx.BrightLevel = JsonIntAs<std::uint8_t>(o, "BrightLevel", 255);
    tx.BrightLevels = JsonText(o, "BrightLevels", kDefaultBrightLevels);

    Tqiv& qiv = *out.qiv;
    const std::int64_t comm = JsonInt(o, "Comm_Mode", 0);
    qiv.QIV_Comm_mode = comm == 1 ? Net_connect : comm == 2 ? WIFI_connect : Serial_connect;
    qiv.SerialPort = JsonIntAs<std::uint32_t>(o, "QIVPort", 0);
    const std::string qivPortPath = JsonText(o, "QIVPortPath", "");

    link::TCommunication& c = *out.communication;
    CopyIntoCommunication(tx, qiv, c);
    link::TNetwork& net = c.tagNetwork;
    net.AdapterID = StripAdapterPrefix(JsonText(o, "Nic_AdapterID", ""));
    net.Network_Mode = NetModeOf(JsonInt(o, "Nic_ConnectMode", 0));
    net.Network_IP = IPv4Member(o, "Nic_IPAddress", "192.168.192.10");
    net.Network_Subnet = IPv4Member(o, "Nic_Subnet", "255.255.255.0");
    net.Network_Gateway = IPv4Member(o, "Nic_Gateway", "192.168.192.1");
    net.Network_Port = JsonIntAs<std::uint32_t>(o, "Nic_Port", 0);
    net.Network_MACAddr = JsonText(o, "Nic_MACAddr", "");
    link::TWireless& w = c.tagWireless;
    w.AdapterID = StripAdapterPrefix(JsonText(o, "WIFI_AdapterID", ""));
    w.Wireless_Mode = NetModeOf(JsonInt(o, "WIFI_ConnectMode", 0));
    const std::int64_t config = JsonInt(o, "WIFI_ConfigMode", 2);
    // Only 1 and 3 are taken over; an absent member, 0 or 7 all give 2.
    w.Wireless_Config_Mode = config == 1 || config == 3 ? static_cast<std::uint8_t>(config) : 2;
    w.Wireless_AP_SSID = JsonText(o, "WIFI_AP_SSID", "QIV-Wlan-K4");
    w.Wireless_AP_Secret = JsonIntAs<std::uint16_t>(o, "WIFI_AP_Secret", 0);
    w.Wireless_AP_Password = Unsealed(env, JsonText(o, "WIFI_AP_Password", ""));
    w.Wireless_AP_Channel = JsonIntAs<std::uint16_t>(o, "WIFI_AP_Channel", 0);
    w.Wireless_AP_IP = IPv4Member(o, "WIFI_AP_IP", "192.168.0.100");
    w.Wireless_AP_Port = JsonIntAs<std::uint16_t>(o, "WIFI_AP_Port", 0);
    w.Wireless_STA_SSID = JsonText(o, "WIFI_STA_SSID", "");
    w.Wireless_STA_Password = Unsealed(env, JsonText(o, "WIFI_STA_Password", ""));
    w.Wireless_STA_StaIP = JsonBool(o, "WIFI_STA_StaIP", false);
    w.Wireless_STA_IP = IPv4Member(o, "WIFI_STA_IP", "192.168.0.100");
    w.Wireless_STA_Subnet = IPv4Member(o, "WIFI_STA_Subnet", "255.255.255.0");
    w.Wireless_STA_Gateway = IPv4Member(o, "WIFI_STA_Gateway", "192.168.0.1");
    w.Wireless_STA_Port = JsonIntAs<std::uint16_t>(o, "WIFI_STA_Port", 0);

    // The video processor keeps its adapter by identity and falls back to the first one.
    if (c.QIV_Comm_Mode == Net_connect && !env.wiredAdapters.empty()) {
        // The file stores no ordinal for the video processor ("Nic_Ord" belongs to tx), so it is
        // found from the identity. With eth0 and eth1 present, a stored "eth1" gives 1; a stored
        // "eth9" gives -1, which becomes ordinal 0 with the identity replaced by eth0. With no
        // adapter at all this is skipped and Complete switches to serial.
        const int at = FindAdapter(env.wiredAdapters, net.AdapterID);
        qiv.Nic_Ord = static_cast<std::uint8_t>(std::max(at, 0));
        if (at < 0) net.AdapterID = env.wiredAdapters.front().AdapterID;
    } else if (c.QIV_Comm_Mode == WIFI_connect && !env.wirelessAdapters.empty()) {
        const int at = FindAdapter(env.wirelessAdapters, w.AdapterID);
        qiv.Wifi_Ord = static_cast<std::uint8_t>(std::max(at, 0));
        if (at < 0) w.AdapterID = env.wirelessAdapters.front().AdapterID;
    }

    // The sending cards come before the screens, because ReadScreensJson passes tx on to the
    // expansion of copy screens.
    ReadTxcsJson(JsonArray(o, "Txcs"), tx, env);
    ReadScreensJson(JsonArray(o, "Screens"), tx, env);
    ReadTimerSwitchsJson(JsonArray(o, "TimerSwitchs"), tx);
    ReadTimerBrightsJson(JsonArray(o, "TimerBrights"), tx);
    std::uint16_t status = 0;
    // The same array is read twice, and the order matters: the first pass replaces the connected
    // list, the second replaces the file list and matches it against that connected list.
    // Mismatches reported in status do not stop the load.
    ReadQivParasJson(JsonArray(o, "Qiv"), qiv, false, status);
    ReadQivParasJson(JsonArray(o, "Qiv"), qiv, true, status);
    ReadQivTaskListsJson(JsonArray(o, "QIV_TaskLists"), qiv, status,
                         env.clock != nullptr ? *env.clock : kav::win::SystemClock());
    // Comes last, since it may override modes, ordinals and adapter identities read above.
    Complete(tx, qiv, c, env, txPortPath, qivPortPath);
}

}  // namespace

bool IsDottedIPv4(const std::string& text) {
    if (std::count(text.begin(), text.end(), '.') != 3) return false;
    in_addr addr{};
    return ::inet_pton(AF_INET, text.c_str(), &addr) == 1;
}

std::string SerialPortName(std::uint32_t number, const std::vector<std::string>& ports) {
    if (number == 0 || number > ports.size()) return {};
    return ports[number - 1];
}

// With ports [ttyUSB0, ttyUSB1], stored number 1 and stored path ttyUSB1 give {2, ttyUSB1}: the
// path wins over the number. If the path is gone, number 1 gives ttyUSB0, while number 5 names no
// port and keeps the stored path. Number 0 with a path that is gone gives no name.
TSerialPortChoice FitSerialPort(std::uint32_t number, const std::string& storedPath,
                                const std::vector<std::string>& ports) {
    if (!storedPath.empty()) {
        const auto it = std::find(ports.begin(), ports.end(), storedPath);
        if (it != ports.end()) return {static_cast<std::uint32_t>(it - ports.begin() + 1), storedPath};
    }
    std::string name = SerialPortName(number, ports);
    if (name.empty() && number != 0) name = storedPath;
    return {number, name};
}

int ReadScreenListJson(const ConfigJson* object, const TScreenListEnv& env, TScreenListModel& out) {
    // The three objects are replaced before anything is read, so an exception leaves them new but
    // only partly filled; the caller must not use them then.
    out.tx = std::make_unique<TTx>();
    out.qiv = std::make_unique<Tqiv>();
    out.communication = std::make_unique<link::TCommunication>();
    if (object != nullptr && object->is_object()) {
        ReadObject(*object, env, out);
    } else {
        ReadDefaults(env, out);
    }
    return 1;
}

int BuildScreenListJson(ConfigJson& object, const TTx& tx, const Tqiv& qiv, const link::TCommunication& comm,
                        const TScreenListEnv& env) {
    // Everything is collected in a local object and moved out at the end, so the caller's object
    // stays unchanged if a builder throws.
    ConfigJson o = ConfigJson::object();
    o["TxcArea_Custom"] = JsonBoolValue(tx.TxcArea_Custom);
    o["Tx_Mode"] = static_cast<int>(tx.Tx_Mode);
    o["RxcModeIndex"] = tx.RxcModeIndex;
    o["SerialPort"] = tx.SerialPort;
    // The path is saved beside the number because numbers shift when ports come or go;
    // FitSerialPort uses the path to find the device again.
    o["SerialPortPath"] = comm.tagSerialPort.szComPort;
    o["Nic_Ord"] = tx.Nic_Ord;
    o["Rxc_HighRefresh"] = tx.Rxc_HighRefresh;
    o["Comm_Mode"] = static_cast<int>(qiv.QIV_Comm_mode);
    o["QIVPort"] = qiv.SerialPort;
    o["QIVPortPath"] = comm.tagQIVPort.szComPort;
    const link::TNetwork& net = comm.tagNetwork;
    o["Nic_ConnectMode"] = static_cast<int>(net.Network_Mode);
    o["Nic_AdapterID"] = StripAdapterPrefix(net.AdapterID);
    o["Nic_IPAddress"] = net.Network_IP;
    o["Nic_Subnet"] = net.Network_Subnet;
    o["Nic_Gateway"] = net.Network_Gateway;
    o["Nic_MACAddr"] = net.Network_MACAddr;
    o["Nic_Port"] = net.Network_Port;
    const link::TWireless& w = comm.tagWireless;
    o["WIFI_ConnectMode"] = static_cast<int>(w.Wireless_Mode);
    o["WIFI_ConfigMode"] = w.Wireless_Config_Mode;
    o["WIFI_AdapterID"] = StripAdapterPrefix(w.AdapterID);
    o["WIFI_AP_SSID"] = w.Wireless_AP_SSID;
    o["WIFI_AP_Secret"] = w.Wireless_AP_Secret;
    o["WIFI_AP_Password"] = Sealed(env, w.Wireless_AP_Password);
    o["WIFI_AP_Channel"] = w.Wireless_AP_Channel;
    o["WIFI_AP_IP"] = w.Wireless_AP_IP;
    o["WIFI_AP_Port"] = w.Wireless_AP_Port;
    o["WIFI_STA_SSID"] = w.Wireless_STA_SSID;
    o["WIFI_STA_Password"] = Sealed(env, w.Wireless_STA_Password);
    o["WIFI_STA_StaIP"] = JsonBoolValue(w.Wireless_STA_StaIP);
    o["WIFI_STA_IP"] = w.Wireless_STA_IP;
    o["WIFI_STA_Subnet"] = w.Wireless_STA_Subnet;
    o["WIFI_STA_Gateway"] = w.Wireless_STA_Gateway;
    o["WIFI_STA_Port"] = w.Wireless_STA_Port;
    o["BrightSetMode"] = tx.BrightSetMode;
    o["AdjustBrightMode"] = static_cast<int>(tx.AdjustBrightMode);
    o["BrightLevel"] = tx.BrightLevel;
    o["BrightLevels"] = tx.BrightLevels;
    // Creating the arrays first makes an empty list appear as [] instead of null, which the shape
    // check at loading would refuse.
    for (const char* array : {"Txcs", "Screens", "TimerSwitchs", "TimerBrights", "Qiv", "QIV_TaskLists"}) {
        o[array] = ConfigJson::array();
    }
    BuildTxcsJson(o["Txcs"], tx);
    BuildScreensJson(o["Screens"], tx, env);
    BuildTimerSwitchsJson(o["TimerSwitchs"], tx);
    BuildTimerBrightsJson(o["TimerBrights"], tx);
    WriteQivParasJson(o["Qiv"], qiv);
    WriteQivTaskListsJson(o["QIV_TaskLists"], qiv, env.schedulesEnabled);
    object = std::move(o);
    return 1;
}

}  // namespace kav::cfg
