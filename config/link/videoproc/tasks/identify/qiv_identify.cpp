/*
 * Asks a device for its identity and turns the reply into a version record. Both public identify
 * functions run through the internal Identify and differ only in the style of the version text.
 * Identify announces the wait, runs the exchange, decodes the reply and then judges from the
 * decoded type and function byte whether setting is allowed. It works on a copy of the caller's
 * record and moves it back only at the end, so a failure on the way leaves the record as it was.
 */
#include "config/link/videoproc/tasks/identify/qiv_identify.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "config/link/videoproc/protocol/exchange/qiv_exchange.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/link/videoproc/protocol/profile/qiv_feature.h"

namespace kav::vp {

namespace {

// Byte positions in the reply data (0 is the status byte).
enum IdentifyByte : std::size_t {
    kFirmwareByte = 1,  // bit 7 status, bits 0-2 location
    kClassByte = 2,
    kTypeByte = 3,  // two bytes, little-endian
    kHardwareByte = 5,
    kFunctionByte = 6,
    kDayByte = 7,  // day, month, year: two BCD digits each
    kMonthByte = 8,
    kYearByte = 9,
    kSoftwareByte = 10,
    kReserved0Byte = 11,
    kReserved1Byte = 12,
};

// Printing a BCD byte in hex yields its decimal digits, so the date needs no conversion: 0x21
// gives "21".
std::string Hex2(std::uint8_t b) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

// The first two digits of the PC's current year.
int Century(win::Clock& clock) {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.Now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900: for 2021 it is 121, and (121 + 1900) / 100 gives 20.
    return (local.tm_year + 1900) / 100;
}

bool Identify(TQIVCall& call, std::uint16_t address, const std::string& text, cfg::tag_QIVVersion& version,
              bool report, std::uint16_t retries, QIVVersionStyle style) {
    call.Say(text + Tr(kPleaseWait));

    TQIVExchangeOptions options;
    // The address only checks who replied; the destination is already in the call's packet, so the
    // caller must address the frame first.
    options.expectedSource = address;
    options.checkSource = true;
    options.pauseAfterMs = static_cast<std::uint32_t>(call.state.QIVFrameGap.load());
    options.abortable = true;
    options.toleratePreviousReply = true;
    options.retries = retries;
    link::TPhy1Packet reply;
    std::uint8_t status = 0;
    const cfg::TSendResult result = ExchangeQIVCommand(call, kQIVIdentifyCommand, {}, reply, status, options);

    // Starting from a copy keeps the fields that the reply does not carry.
    cfg::tag_QIVVersion decoded = version;
    // Both must hold: an exchange that completed with a nonzero status byte is a failure too.
    bool ok = result == cfg::seOK && status == 0;
    if (ok && !DecodeQIVIdentifyReply(reply.Data(), style, Century(call.guard.clock()), decoded)) {
        // A reply too short to hold an identity is no identity.
        call.link.SendResult = cfg::seQIVReadErr;
        ok = false;
    }
    if (!ok) {
        if (report) call.Say(text + Tr(kFailed));
        return false;
    }
    decoded.Address = call.packet.Dst_addr();
    // Needs the type and function byte of this reply, so it has to follow the decoding.
    decoded.Setup_Enable = QIVSetupAllowed(call.state, decoded.QIV_Type, decoded.Firmware_Function);
    version = std::move(decoded);
    if (report) call.Say(text + Tr(kSucceeded));
    return true;
}

}  // namespace

bool DecodeQIVIdentifyReply(std::span<const std::uint8_t> data, QIVVersionStyle style, int century,
                            cfg::tag_QIVVersion& version) {
    // Guards the fixed indexes below, the highest being 12; bytes beyond the thirteenth are
    // ignored.
    if (data.size() < kQIVIdentifyReplySize) return false;
    // For 0x83, bit 7 gives status 1 and the low three bits give location 3.
    version.Firmware_Status = (data[kFirmwareByte] & 0x80) != 0 ? 1 : 0;
    version.Firmware_Location = data[kFirmwareByte] & 0x07;
    version.QIV_Class = data[kClassByte];
    // Low byte first: 0x52, 0x54 become 0x5452, which is 21586.
    version.QIV_Type = static_cast<std::uint16_t>(data[kTypeByte] | data[kTypeByte + 1] << 8);
    version.Hardware_Version = data[kHardwareByte];
    version.Firmware_Function = data[kFunctionByte];
    version.Software_Version = data[kSoftwareByte];
    version.Reserved0 = data[kReserved0Byte];
    version.Reserved1 = data[kReserved1Byte];

    const std::uint8_t day = data[kDayByte], month = data[kMonthByte], year = data[kYearByte];
    // The reply sends day, month, year; the text turns them round, so 0x15, 0x03, 0x21 become
    // "21-03-15".
    version.Firmware_Date = Hex2(year) + "-" + Hex2(month) + "-" + Hex2(day);
    if (style == QIVVersionStyle::DateAndFunction) {
        version.Firmware_Version =
            "V" + Hex2(year) + Hex2(month) + Hex2(day) + Hex2(version.Firmware_Function);
    } else {
        char numbers[32];
        // Ends with the century so that the date appended next completes the year: "V01.05.81 20"
        // + "21-03-15". Hardware and software are decimal, function is hex. The widths are
        // minimums, so software 100 prints three digits.
        std::snprintf(numbers, sizeof numbers, "V%02u.%02u.%02X %02d", unsigned{version.Hardware_Version},
                      unsigned{version.Software_Version}, unsigned{version.Firmware_Function}, century % 100);
        version.Firmware_Version = numbers + version.Firmware_Date;
    }
    return true;
}

bool QIVSetupAllowed(pugi::xml_node classList, const tag_QIVRange& current, std::uint16_t qivType,
                     std::uint8_t firmwareFunction) {
    TQIVModelMatch match = FindQIVModelNode(classList, qivType);
    // The current profile counts only when the catalog has no entry for the type; an entry that is
    // found never falls back to it.
    const auto code = match ? static_cast<std::uint16_t>(QIVAttrInt(match.model, "FunCode_Setup", 0))
                            : current.FunCode_Setup;
    return QIVFunctionConditionMet(code, firmwareFunction);
}

bool QIVSetupAllowed(const TQIVSharedState& state, std::uint16_t qivType, std::uint8_t firmwareFunction) {
    return QIVSetupAllowed(state.QIVCatalogClassList, state.Profile(), qivType, firmwareFunction);
}

bool IdentifyQIVDevice(TQIVCall& call, std::uint16_t address, const std::string& text,
                       cfg::tag_QIVVersion& version, bool report, std::uint16_t retries) {
    return Identify(call, address, text, version, report, retries, QIVVersionStyle::DateAndFunction);
}

bool IdentifyQIVDeviceDated(TQIVCall& call, std::uint16_t address, const std::string& text,
                            cfg::tag_QIVVersion& version, bool report, std::uint16_t retries) {
    return Identify(call, address, text, version, report, retries, QIVVersionStyle::Numbered);
}

}  // namespace kav::vp
