/*
 * Runs the worker's network requests behind one shared check: identify the device, find its type
 * in the catalog, then test the model's IP-configuration switch and the firmware function. The
 * write or the search goes out only after that check passes. Failures leave a code in the link's
 * SendResult and a text in the status, and a successful write or search ends with a data report.
 * The overloads that take a worker request only unpack its message and special sign for the plain
 * functions.
 */
#include "config/link/videoproc/tasks/netconfig/net_config_tasks.h"

#include <chrono>

#include "config/link/frame/net_search_reply.h"
#include "config/link/videoproc/protocol/exchange/qiv_exchange.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/link/videoproc/tasks/netconfig/net_config_blocks.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

namespace {

constexpr std::uint8_t kLinkDevice = 0;  // 0xF100: the device on the link

// Returns false in every case, so a check can report its refusal and leave in a single return
// statement.
bool Refuse(TQIVCall& call, std::string text) {
    call.link.SendResult = cfg::seQIVTypeErr;
    call.Say(std::move(text));
    return false;
}

// Identify, catalog entry, IP-configuration switch and firmware function; false (reported) when any
// of them refuses. `what` names the setting in the firmware message.
bool CheckDevice(TQIVCall& call, const char* what) {
    call.status.bMessageExist = false;
    call.AddressDevice(kLinkDevice);
    const std::string search = TrFormat("Search %s", kDeviceWord);
    cfg::tag_QIVVersion version;
    if (!IdentifyNetworkDevice(call, search, version)) {
        call.link.SendResult = cfg::seQIVTypeErr;
        return false;  // the identify has said "Search ... failed!"
    }
    call.guard.clock().SleepFor(std::chrono::milliseconds(call.state.QIVFrameGap.load()));
    const TQIVModelMatch match = FindQIVModelNode(call.state.QIVCatalogClassList, version.QIV_Type);
    if (!match)
        return Refuse(call,
                      TrFormat("Unable to identify the %s model, please update the software!", kDeviceWord));
    // The fallback is false, so a catalog entry without the attribute is treated as not supporting
    // IP configuration.
    if (!QIVAttrBool(match.model, "Enable_IPConfig", false))
        return Refuse(call, TrFormat("This model of %s does not support current settings!", kDeviceWord));
    const auto code = static_cast<std::uint16_t>(QIVAttrInt(match.model, "FunCode_IPConfig", 0));
    // Bit 7 of the code says that a firmware function is required, and the low three bits number
    // it. Code 129 (0x81) asks for bit 1, mask 0x02: a device reporting 0x02 passes and one
    // reporting 0x81 is refused. Code 0 has bit 7 clear, so it passes with any firmware.
    if ((code & 0x80) != 0 && (version.Firmware_Function & (1u << (code & 7))) == 0) {
        // Two different words: the device, then the setting.
        std::string text =
            Tr("The current version of %s cannot set %s, please upgrade to the latest version!");
        // Each pass fills the first placeholder still left, so the order of the words matters. A
        // translation with fewer placeholders simply takes fewer words.
        for (const std::string& word : {Tr(kDeviceWord), Tr(what)}) {
            const std::size_t at = text.find("%s");
            if (at != std::string::npos) text.replace(at, 2, word);
        }
        return Refuse(call, text);
    }
    return true;
}

// A request without TQIVItemRequest arguments counts as sign 0, which for the configuration task
// means writing the MAC address.
std::uint16_t SignOf(const link::TWorkerRequest& request) {
    const auto* args = request.ArgsAs<link::TQIVItemRequest>();
    return args != nullptr ? args->qiv_SpecialSign : 0;
}

}  // namespace

bool RunQIVIPConfigTask(TQIVCall& call, const std::string& messageStr, std::uint16_t sign) {
    // Any sign other than 0 selects the IP settings, not just 1.
    const auto kind = sign != 0 ? TNetworkCommand::IPSettings : TNetworkCommand::MacAddress;
    if (!CheckDevice(call, kind == TNetworkCommand::MacAddress ? "MAC address" : "IP configuration"))
        return false;
    call.AddressDevice(kLinkDevice);
    if (!WriteNetworkSettings(call, kind, messageStr)) {
        call.link.SendResult = cfg::seqivSetupErr;
        call.Say(messageStr + Tr(kFailed));
        return false;
    }
    call.link.SendResult = cfg::seOK;
    call.Say(messageStr + Tr(kSucceeded));
    // Read only after the write, so the report carries the values as they were corrected for
    // sending: a gateway text that is no address is reported as the default 192.168.192.1.
    const link::TNetwork& n = call.link.tagNetwork;
    cfg::tag_Network_IPConfig written;
    written.Network_cmd = sign;
    written.Network_IP = n.Network_IP;
    written.Network_Subnet = n.Network_Subnet;
    written.Network_Gateway = n.Network_Gateway;
    written.Network_Port = static_cast<std::int32_t>(n.Network_Port);
    written.Network_MACAddr = n.Network_MACAddr;
    SendQIVDataReport(call, QIVReport_IPConfig, written);
    return true;
}

// The sign goes to the search unchanged as its mode. A failure here gives seQIVReadErr, which
// tells a search without a result from a device refused by the check, seQIVTypeErr.
bool RunQIVNetSearchTask(TQIVCall& call, const std::string& messageStr, std::uint16_t sign) {
    if (!CheckDevice(call, "IP configuration")) return false;
    call.AddressDevice(kLinkDevice);
    link::tag_Net_SearchInfo found;
    if (!SearchQIVDevice(call, QIVDeviceAddress(kLinkDevice), messageStr, sign, found)) {
        call.link.SendResult = cfg::seQIVReadErr;
        call.Say(messageStr + Tr(kFailed));
        return false;
    }
    call.link.SendResult = cfg::seOK;
    call.Say(messageStr + Tr(kSucceeded));
    SendQIVDataReport(call, QIVReport_NetSearch, found);
    return true;
}

bool RunQIVIPConfigTask(TQIVCall& call, const TQIVTaskBlocks&, const link::TWorkerRequest& request) {
    return RunQIVIPConfigTask(call, request.MessageStr, SignOf(request));
}

bool RunQIVNetSearchTask(TQIVCall& call, const TQIVTaskBlocks&, const link::TWorkerRequest& request) {
    return RunQIVNetSearchTask(call, request.MessageStr, SignOf(request));
}

// SendResult is set even though nothing is sent, because the link may still hold the code of an
// earlier request.
bool RunQIVWifiUpdateTask(TQIVCall& call, const TQIVTaskBlocks&, const link::TWorkerRequest&) {
    // Nothing is exchanged; the request ends as done.
    call.link.SendResult = cfg::seOK;
    return true;
}

}  // namespace kav::vp
