/*
 * Copies link settings field by field between objects of one class. Each override casts the source
 * to its own class and, when that fails, passes it to the base Assign, which throws before a field
 * has changed. TCommunication copies its own fields and then calls Assign on its five settings
 * objects, so one call covers the whole tree. Handles are left out, and a newly added setting is
 * copied only once it has a line here.
 */
#include "config/model/linksettings/link_settings.h"

#include <typeinfo>

namespace kav::link {

// Overrides come here when the classes differ. typeid on the references gives the dynamic classes,
// so the message names the real source and target; the spelling of name() depends on the compiler.
void TLinkPersistent::Assign(const TLinkPersistent& source) {
    throw AssignError(std::string("Cannot assign a ") + typeid(source).name() + " to a " +
                      typeid(*this).name());
}

// An already open ComPort in the target stays open and is not reconfigured; the new name and baud
// rate are only stored.
void TSerialPort::Assign(const TLinkPersistent& source) {
    const auto* s = dynamic_cast<const TSerialPort*>(&source);
    if (s == nullptr) return TLinkPersistent::Assign(source);
    szComPort = s->szComPort;
    nComBaud = s->nComBaud;
    PackageDataLength = s->PackageDataLength;
    PackageSleep = s->PackageSleep;
    nSendUnit = s->nSendUnit;
    nUnitSleepValue = s->nUnitSleepValue;
    ErrReSendTimes = s->ErrReSendTimes;
}

void TPcap::Assign(const TLinkPersistent& source) {
    const auto* s = dynamic_cast<const TPcap*>(&source);
    if (s == nullptr) return TLinkPersistent::Assign(source);
    AdapterID = s->AdapterID;
    nPackageDataLength = s->nPackageDataLength;
    nPackageSleep = s->nPackageSleep;
    nSendUnit = s->nSendUnit;
    nUnitSleepValue = s->nUnitSleepValue;
    nErrReSendTimes = s->nErrReSendTimes;
}

void TNetwork::Assign(const TLinkPersistent& source) {
    const auto* s = dynamic_cast<const TNetwork*>(&source);
    if (s == nullptr) return TLinkPersistent::Assign(source);
    AdapterID = s->AdapterID;
    Network_Mode = s->Network_Mode;
    Network_IP = s->Network_IP;
    Network_Subnet = s->Network_Subnet;
    Network_Gateway = s->Network_Gateway;
    Network_Port = s->Network_Port;
    Network_MACAddr = s->Network_MACAddr;
    nPackageDataLength = s->nPackageDataLength;
    nPackageSleep = s->nPackageSleep;
    nSendUnit = s->nSendUnit;
    nUnitSleepValue = s->nUnitSleepValue;
    nErrReSendTimes = s->nErrReSendTimes;
}

// The two MAC texts of this class keep the target's values, whereas TNetwork copies its
// Network_MACAddr.
void TWireless::Assign(const TLinkPersistent& source) {
    const auto* s = dynamic_cast<const TWireless*>(&source);
    if (s == nullptr) return TLinkPersistent::Assign(source);
    AdapterID = s->AdapterID;
    Wireless_Mode = s->Wireless_Mode;
    Wireless_Config_Mode = s->Wireless_Config_Mode;
    Wireless_AP_SSID = s->Wireless_AP_SSID;
    Wireless_AP_Password = s->Wireless_AP_Password;
    Wireless_AP_Secret = s->Wireless_AP_Secret;
    Wireless_AP_Channel = s->Wireless_AP_Channel;
    Wireless_AP_IP = s->Wireless_AP_IP;
    Wireless_AP_Port = s->Wireless_AP_Port;
    Wireless_STA_SSID = s->Wireless_STA_SSID;
    Wireless_STA_Password = s->Wireless_STA_Password;
    Wireless_STA_StaIP = s->Wireless_STA_StaIP;
    Wireless_STA_IP = s->Wireless_STA_IP;
    Wireless_STA_Port = s->Wireless_STA_Port;
    Wireless_STA_Subnet = s->Wireless_STA_Subnet;
    Wireless_STA_Gateway = s->Wireless_STA_Gateway;
    nPackageDataLength = s->nPackageDataLength;
    nPackageSleep = s->nPackageSleep;
    nSendUnit = s->nSendUnit;
    nUnitSleepValue = s->nUnitSleepValue;
    nErrReSendTimes = s->nErrReSendTimes;
}

void TCommunication::Assign(const TLinkPersistent& source) {
    const auto* s = dynamic_cast<const TCommunication*>(&source);
    if (s == nullptr) return TLinkPersistent::Assign(source);
    SendType = s->SendType;
    Tx_Mode = s->Tx_Mode;
    QIV_Comm_Mode = s->QIV_Comm_Mode;
    // This flag is copied as a plain value and does not describe the target's own handles, which
    // the copy leaves alone.
    bOpen = s->bOpen;
    // std::atomic has no copy assignment, so the value is loaded and then stored as two separate
    // steps. Priority below is handled the same way.
    bBusy = s->bBusy.load();
    SendResult = s->SendResult;
    nReadWaitTimeOut = s->nReadWaitTimeOut;
    // Source and target members have the same class here, so these nested calls do not reach the
    // throwing base version.
    tagSerialPort.Assign(s->tagSerialPort);
    tagQIVPort.Assign(s->tagQIVPort);
    tagPcap.Assign(s->tagPcap);
    tagNetwork.Assign(s->tagNetwork);
    tagWireless.Assign(s->tagWireless);
    Priority = s->Priority.load();
    DistrDebug = s->DistrDebug;
    AllSend = s->AllSend;
    AloneRxcSend = s->AloneRxcSend;
    CurTxcOrd = s->CurTxcOrd;
    CurPortOrd = s->CurPortOrd;
    CurRxcOrd = s->CurRxcOrd;
    SkipRxcCount = s->SkipRxcCount;
    TxcOrd = s->TxcOrd;
    PortOrd = s->PortOrd;
}

}  // namespace kav::link
