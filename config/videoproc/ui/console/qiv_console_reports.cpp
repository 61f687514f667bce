// The console's handling of the worker's reports: the request that runs picks a row of handlers, the
// report's kind picks the handler in it. A kind a request has no handler for changes nothing.
#include <algorithm>
#include <any>
#include <iterator>
#include <utility>

#include "config/link/frame/net_search_reply.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/model/qiv/qiv_schedule.h"
#include "config/videoproc/ui/console/qiv_console.h"
#include "config/videoproc/ui/console/qiv_read_back.h"
#include "config/videoproc/ui/console/qiv_version_list.h"

namespace kav::vp {
namespace {

// The pointer form of any_cast gives null instead of throwing when the payload holds another type,
// so each handler tests the result before using it. The pointer leads into the report's own record
// and must not outlive it. Record itself is dereferenced unchecked, which relies on HandleReport
// having turned away reports without one.
template <typename Record>
const Record* RecordOf(const link::TStatusReport& report) {
    return std::any_cast<Record>(&report.Record->Data);
}

}  // namespace

// Folds the link's request types into the few kinds the route table distinguishes. Reading and
// setting up share a kind because both bring back the same records. A type not listed here becomes
// Other, for which only the finishing report has a handler, so a new request that returns data
// needs a case here as well as rows in the table.
TQIVConsole::TRequestKind TQIVConsole::RequestKindOf(cfg::TSendType request) {
    switch (request) {
        case cfg::SendType_QIV_Connecting:
            return TRequestKind::Connecting;
        case cfg::SendType_QIV_ReadParas:
        case cfg::SendType_QIV_SetupParas:
            return TRequestKind::ReadOrSetup;
        case cfg::SendType_QIV_WriteComPara:
        case cfg::SendType_VPH_LEDscreen:
        case cfg::SendType_VPH_Windowparas:
        case cfg::SendType_VPH_Cropparas:
        case cfg::SendType_VPH_EDIDparas:
        case cfg::SendType_VPM_Setupmode:
            return TRequestKind::Write;
        case cfg::SendType_QIV_ReadVersion:
            return TRequestKind::ReadVersion;
        case cfg::SendType_QIV_ReadModeUser:
            return TRequestKind::ReadUserMode;
        case cfg::SendType_QIV_Netsearch:
            return TRequestKind::NetSearch;
        case cfg::SendType_QIV_IPConfig:
            return TRequestKind::IPConfig;
        default:
            return TRequestKind::Other;
    }
}

// The status is shown for every report, but the data path runs only when the report is marked as
// read data and carries a record. The image pages are loaded after the handler has run, so they
// see what it stored; this happens even when no route matched.
void TQIVConsole::HandleReport(const link::TStatusReport& report, bool forwarded) {
    ShowStatus(report.Status);
    if (!report.Status.bReadData || !report.Record) return;
    HandleDataReport(report, forwarded);
    LoadImagePages();
}

void TQIVConsole::HandleDataReport(const link::TStatusReport& report, bool forwarded) {
    struct Route {
        TRequestKind request;
        std::uint8_t kind;
        TReportHandler handler;
    };
    using R = TRequestKind;
    // Each pair of request and kind occurs once, so the order of the rows has no effect on which
    // handler the search finds. A duplicate pair would leave the later row unreachable.
    static constexpr Route kRoutes[] = {
        // A connection: the device list, then each device's records (appended to the working copies).
        {R::Connecting, QIVReport_Device, &TQIVConsole::OnFirstDevice},
        {R::Connecting, QIVReport_CascadeDevice, &TQIVConsole::OnCascadedDevice},
        {R::Connecting, QIVReport_Parameters, &TQIVConsole::OnDeviceParameters},
        {R::Connecting, QIVReport_Edid, &TQIVConsole::OnDeviceEdid},
        {R::Connecting, QIVReport_Crop, &TQIVConsole::OnDeviceCrop},
        {R::Connecting, QIVReport_Schedule, &TQIVConsole::OnDeviceSchedule},
        {R::Connecting, QIVReport_Finished, &TQIVConsole::OnConnectionFinished},
        // "Check parameters" and "Setup parameters": the same records of the addressed devices.
        {R::ReadOrSetup, QIVReport_Parameters, &TQIVConsole::OnDeviceParameters},
        {R::ReadOrSetup, QIVReport_Edid, &TQIVConsole::OnDeviceEdid},
        {R::ReadOrSetup, QIVReport_Crop, &TQIVConsole::OnDeviceCrop},
        {R::ReadOrSetup, QIVReport_Schedule, &TQIVConsole::OnDeviceSchedule},
        {R::ReadOrSetup, QIVReport_Finished, &TQIVConsole::OnReadFinished},
        // The writes of the settings pages: the current device's parameters read back.
        {R::Write, QIVReport_Parameters, &TQIVConsole::OnCurrentParameters},
        {R::Write, QIVReport_Edid, &TQIVConsole::OnDeviceEdid},
        {R::Write, QIVReport_Finished, &TQIVConsole::OnWriteFinished},
        {R::ReadVersion, QIVReport_Firmware, &TQIVConsole::OnFirmware},
        {R::ReadVersion, QIVReport_Finished, &TQIVConsole::OnRequestFinished},
        // A user mode read: its parameters go to the mode page's list; the device is shown again.
        {R::ReadUserMode, QIVReport_Finished, &TQIVConsole::OnWriteFinished},
        {R::NetSearch, QIVReport_NetSearch, &TQIVConsole::OnNetSearch},
        {R::NetSearch, QIVReport_Finished, &TQIVConsole::OnRequestFinished},
        {R::IPConfig, QIVReport_IPConfig, &TQIVConsole::OnIPConfig},
        {R::IPConfig, QIVReport_Finished, &TQIVConsole::OnRequestFinished},
        {R::Other, QIVReport_Finished, &TQIVConsole::OnRequestFinished},
    };
    // The request comes from the link's current SendType, not from the report, so SendType must
    // still name the request that the report answers. For example, SendType_VPH_EDIDparas gives
    // Write, and with QIVReport_Edid that selects OnDeviceEdid, with append false because the
    // request isn't Connecting.
    const TRequestKind request = RequestKindOf(env_.link.SendType);
    const std::uint8_t kind = report.Record->Kind;
    const auto* route = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                     [&](const Route& r) { return r.request == request && r.kind == kind; });
    if (route == std::end(kRoutes)) return;
    (this->*route->handler)(TReportEvent{report, forwarded, request == TRequestKind::Connecting});
}

// A negative index means that no known device has this address. The error flag set here outlasts
// the single report: OnReadFinished later shows it as a connection exception instead of the
// device.
int TQIVConsole::DeviceIndexOrStateError(std::uint8_t address) {
    const int i = FindDeviceIndexByAddress(address);
    if (i < 0) stateErr_ = true;
    return i;
}

void TQIVConsole::OnFirstDevice(const TReportEvent& e) {
    if (const auto* v = RecordOf<cfg::tag_QIVVersion>(e.report)) AddFirstDevice(*v);
}

void TQIVConsole::OnCascadedDevice(const TReportEvent& e) {
    if (const auto* v = RecordOf<cfg::tag_QIVVersion>(e.report)) AddCascadedDevice(*v);
}

void TQIVConsole::OnDeviceParameters(const TReportEvent& e) {
    const auto* rec = RecordOf<cfg::tag_QIVParameters>(e.report);
    if (rec == nullptr) return;
    const int i = DeviceIndexOrStateError(rec->Address_No);
    if (i < 0) return;
    // A connection starts the device record afresh; a read or setup from the working copy.
    ReadQIVParameters(profile_, *rec, env_.qiv, i, e.append);
    // Follows the read, since the working copy is refreshed from the device record just filled.
    // The same append flag goes to both calls, so that record and copy are either both started
    // afresh or both updated in place.
    RefreshWorkingCopy(i, e.append);
}

void TQIVConsole::OnDeviceEdid(const TReportEvent& e) {
    const auto* rec = RecordOf<cfg::tag_QIVEDIDParas>(e.report);
    if (rec == nullptr) return;
    const int i = DeviceIndexOrStateError(rec->Address_No);
    if (i < 0) return;
    StoreQIVEdidReadBack(profile_, *rec, env_.qiv, i);
    // Passes false even during a connection: the append is left to the parameters report, and a
    // second one here would treat the same device as new.
    RefreshWorkingCopy(i, false);
}

void TQIVConsole::OnDeviceCrop(const TReportEvent& e) {
    const auto* rec = RecordOf<cfg::tag_QIVCropParas>(e.report);
    if (rec == nullptr) return;
    const int i = DeviceIndexOrStateError(rec->Address_No);
    if (i < 0) return;
    StoreQIVCropReadBack(profile_, *rec, env_.qiv, i);
    RefreshWorkingCopy(i, false);
}

// Goes straight into the device lists without refreshing a working copy, unlike the other device
// records. An unknown address still raises the state error.
void TQIVConsole::OnDeviceSchedule(const TReportEvent& e) {
    const auto* rec = RecordOf<cfg::tag_QIVSchedule>(e.report);
    if (rec == nullptr) return;
    const int i = DeviceIndexOrStateError(rec->Address_No);
    if (i >= 0) cfg::StoreQIVSchedule(env_.qiv, *rec, i);
}

// Takes the result from the first source that has one: the report's own Result, then a TSendResult
// in its record, and finally the link's last SendResult.
void TQIVConsole::OnConnectionFinished(const TReportEvent& e) {
    if (e.report.Result) {
        ConnectionFinished(*e.report.Result);
    } else {
        const auto* r = RecordOf<cfg::TSendResult>(e.report);
        ConnectionFinished(r != nullptr ? *r : env_.link.SendResult);
    }
}

// A state error takes precedence over showing the device, and a forwarded report leaves the
// display as it is. The common finish runs in all cases, so a pending close isn't lost.
void TQIVConsole::OnReadFinished(const TReportEvent& e) {
    if (stateErr_) {
        view_.statusText = TrFormat("%s connection exception, please reconnect!", kDeviceWord);
    } else if (!e.forwarded) {
        ShowCurrentDevice();
    }
    OnRequestFinished(e);
}

// Stores at the current device's index without looking at the record's address, so an unexpected
// address doesn't raise the state error here as it does in OnDeviceParameters.
void TQIVConsole::OnCurrentParameters(const TReportEvent& e) {
    if (const auto* rec = RecordOf<cfg::tag_QIVParameters>(e.report)) {
        ReadQIVParameters(profile_, *rec, env_.qiv, CurrentIndex(), false);
        RefreshWorkingCopy(CurrentIndex(), false);
    }
}

void TQIVConsole::OnWriteFinished(const TReportEvent& e) {
    ShowCurrentDevice();
    OnRequestFinished(e);
}

void TQIVConsole::OnFirmware(const TReportEvent& e) {
    const auto* fw = RecordOf<cfg::tag_QIVFirmware>(e.report);
    if (fw == nullptr) return;
    TQIVVersionListing listing = QIVVersionLines(env_.classList, *fw, profile_.QIV_Protocol);
    // Lines accumulate over the firmware reports of a read, while the note is replaced by that of
    // the latest report.
    view_.versionList.insert(view_.versionList.end(), listing.lines.begin(), listing.lines.end());
    view_.versionNote = std::move(listing.note);
}

// Every reply overwrites the same network settings, so after several replies the last one stands.
void TQIVConsole::OnNetSearch(const TReportEvent& e) {
    const auto* found = RecordOf<link::tag_Net_SearchInfo>(e.report);
    if (found == nullptr) return;
    link::TNetwork& net = env_.link.tagNetwork;
    net.Network_MACAddr = found->szRead_Network_Mac;
    net.Network_IP = found->szRead_Network_IP;
    net.Network_Subnet = found->szRead_Network_Subnet;
    net.Network_Gateway = found->szRead_Network_Gateway;
    net.Network_Port = found->nRead_Network_Port;
}

void TQIVConsole::OnIPConfig(const TReportEvent& e) {
    const auto* rec = RecordOf<cfg::tag_Network_IPConfig>(e.report);
    if (rec == nullptr) return;
    link::TNetwork& net = env_.link.tagNetwork;
    // The settings arrive in two parts: command 0 brings the MAC address, command 1 the IP,
    // subnet, gateway and port. Each part leaves the other's fields untouched, and other commands
    // change nothing.
    if (rec->Network_cmd == 0) {
        net.Network_MACAddr = rec->Network_MACAddr;
    } else if (rec->Network_cmd == 1) {
        net.Network_IP = rec->Network_IP;
        net.Network_Subnet = rec->Network_Subnet;
        net.Network_Gateway = rec->Network_Gateway;
        net.Network_Port = static_cast<std::uint32_t>(rec->Network_Port);
    }
}

// Closing waits for the running request: with closeState_ set, the finishing report turns it into
// a close request in the view. The read and write finishers end by calling this.
void TQIVConsole::OnRequestFinished(const TReportEvent&) {
    if (closeState_) view_.closeRequested = true;
}

}  // namespace kav::vp
