#pragma once
// The link object: which way the PC reaches the controllers, the settings of each transport, and the
// state of the exchange under way. Settings objects are copied with Assign, which never copies an
// open port, capture handle or socket.
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "config/model/common/enums.h"
#include "config/model/common/send_result.h"
#include "config/model/common/send_type.h"
#include "config/model/linksettings/link_handles.h"

namespace kav::link {

// Raised when a settings object is assigned from an object of another class.
class AssignError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Base of the settings classes: copyable through Assign from an object of the same class.
class TLinkPersistent {
  public:
    virtual ~TLinkPersistent() = default;
    // Copies the settings of `source`; throws AssignError when it is of another class.
    virtual void Assign(const TLinkPersistent& source);

  protected:
    TLinkPersistent() = default;
    TLinkPersistent(const TLinkPersistent&) = default;
    TLinkPersistent& operator=(const TLinkPersistent&) = default;
};

// Serial settings of the sending card or the video processor. Port names are device paths.
class TSerialPort : public TLinkPersistent {
  public:
    TSerialPort() = default;
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;
    void Assign(const TLinkPersistent& source) override;

    UniqueFd ComPort;  // the open port; not copied
    std::string szComPort = "/dev/ttyS0";
    uint32_t nComBaud = 115200;
    uint32_t PackageDataLength = 512;
    uint32_t PackageSleep = 0;
    uint32_t nSendUnit = 512;      // bytes per write
    uint32_t nUnitSleepValue = 0;  // milliseconds between units
    uint32_t ErrReSendTimes = 1;
};

// Raw-Ethernet settings: the adapter is a Linux interface name.
class TPcap : public TLinkPersistent {
  public:
    TPcap() = default;
    TPcap(const TPcap&) = delete;
    TPcap& operator=(const TPcap&) = delete;
    void Assign(const TLinkPersistent& source) override;

    PcapHandle Pcap;  // the open capture handle; not copied
    std::string AdapterID;
    uint32_t nPackageDataLength = 1510;
    uint32_t nPackageSleep = 0;
    uint32_t nSendUnit = 1510;
    uint32_t nUnitSleepValue = 0;
    uint32_t nErrReSendTimes = 1;
};

// LAN settings of the video processor.
class TNetwork : public TLinkPersistent {
  public:
    TNetwork() = default;
    TNetwork(const TNetwork&) = delete;
    TNetwork& operator=(const TNetwork&) = delete;
    void Assign(const TLinkPersistent& source) override;

    UniqueFd Network_Skt;  // not copied
    std::string AdapterID;
    cfg::Net_Mode Network_Mode = cfg::Net_connect_AP;  // AP: UDP broadcast; STA: TCP
    std::string Network_IP = "192.168.0.2";
    std::string Network_Subnet = "255.255.255.0";
    std::string Network_Gateway = "192.168.0.1";
    uint32_t Network_Port = 5008;
    std::string Network_MACAddr;
    uint32_t nPackageDataLength = 512;
    uint32_t nPackageSleep = 0;
    uint32_t nSendUnit = 512;
    uint32_t nUnitSleepValue = 0;
    uint32_t nErrReSendTimes = 1;
};

// WiFi settings of the video processor.
class TWireless : public TLinkPersistent {
  public:
    TWireless() = default;
    TWireless(const TWireless&) = delete;
    TWireless& operator=(const TWireless&) = delete;
    void Assign(const TLinkPersistent& source) override;

    UniqueFd Wireless_Skt;  // not copied
    std::string AdapterID;
    cfg::Net_Mode Wireless_Mode = cfg::Net_connect_AP;
    uint8_t Wireless_Config_Mode = 2;
    std::string Wireless_AP_SSID = "QIV-Wlan-K4";
    uint16_t Wireless_AP_Secret = 0;
    std::string Wireless_AP_Password;
    uint16_t Wireless_AP_Channel = 1;
    std::string Wireless_AP_IP = "192.168.100.1";
    uint16_t Wireless_AP_Port = 5008;
    std::string Wireless_AP_MAC;  // not copied
    std::string Wireless_STA_SSID;
    std::string Wireless_STA_Password;
    bool Wireless_STA_StaIP = false;
    std::string Wireless_STA_IP = "192.168.0.100";
    uint16_t Wireless_STA_Port = 5008;
    std::string Wireless_STA_Subnet = "255.255.255.0";
    std::string Wireless_STA_Gateway = "192.168.0.1";
    std::string Wireless_STA_MAC;  // not copied
    uint32_t nPackageDataLength = 512;
    uint32_t nPackageSleep = 0;
    uint32_t nSendUnit = 512;
    uint32_t nUnitSleepValue = 0;
    uint32_t nErrReSendTimes = 1;
};

// The link object shared by the windows, the exports and the worker thread. It owns its five
// settings objects, and each of them its open handle.
class TCommunication : public TLinkPersistent {
  public:
    TCommunication() = default;
    TCommunication(const TCommunication&) = delete;
    TCommunication& operator=(const TCommunication&) = delete;
    void Assign(const TLinkPersistent& source) override;

    cfg::TSendType SendType = static_cast<cfg::TSendType>(0);
    cfg::Tx_Mode Tx_Mode = cfg::Sync_Mode;
    cfg::QIV_Comm_Mode QIV_Comm_Mode = cfg::Serial_connect;
    bool DistrDebug = false;
    bool AllSend = true;
    bool AloneRxcSend = false;
    uint32_t CurTxcOrd = 0;
    uint32_t CurPortOrd = 0;
    uint32_t CurRxcOrd = 0;
    uint32_t SkipRxcCount = 0;
    uint32_t TxcOrd = 0;
    uint32_t PortOrd = 0;
    bool bOpen = false;
    // Set by one thread and polled by another while a requester waits for the link.
    std::atomic<bool> bBusy = false;
    cfg::TSendResult SendResult = cfg::seOK;
    uint32_t nReadWaitTimeOut = 800;  // milliseconds
    TSerialPort tagSerialPort;
    TSerialPort tagQIVPort;
    TPcap tagPcap;
    TNetwork tagNetwork;
    TWireless tagWireless;
    std::atomic<cfg::TPriorityType> Priority = cfg::ptNone;
};

}  // namespace kav::link
