/*
 * Sends single requests to the device for its identity, clock and schedule, and turns the replies
 * into configuration records. Each request shows a wait text, runs one exchange and tests
 * reply.Accepted(); the reads decode reply.Data() only after that. Commands fixed here go through
 * Send and ExchangeBlock, while commands the caller gives as a byte go straight to
 * ExchangeQIVCommand with the same pause. The bar code, part version and schedule reads show the
 * failure text themselves; the writes and the extended exchange only return false and leave the
 * wait text standing.
 */
#include "config/link/videoproc/protocol/commands/device_blocks.h"

#include <chrono>
#include <ctime>

#include "config/link/videoproc/protocol/commands/block_exchange.h"
#include "config/link/videoproc/protocol/commands/schedule_data.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"

namespace kav::vp {

namespace {

constexpr std::uint32_t kPauseMs = 50;

// Shows prefix + ", please wait ...", then one exchange with a 50 ms pause.
void Send(TQIVCall& call, QIVCommand command, std::span<const std::uint8_t> data, std::uint16_t addr,
          const std::string& prefix, QIVBlockReply& reply) {
    call.Say(prefix + Tr(kPleaseWait));
    ExchangeBlock(call, command, data, addr, {.pauseAfterMs = kPauseMs}, reply);
}

// Shared first half of both part version reads. The command is a plain byte, so the exchange is
// made here and its result stored in reply.result, which has to happen before Accepted() is asked.
// A refused reply and one that does not decode end the same way, with part left untouched.
bool ReadPart(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t command,
              QIVPartVersion& part) {
    call.Say(prefix + Tr(kPleaseWait));
    QIVBlockReply reply;
    TQIVExchangeOptions o;
    o.expectedSource = addr;
    o.pauseAfterMs = kPauseMs;
    const auto request = BuildPartVersionRequest();
    reply.result = ExchangeQIVCommand(call, command, request, reply.frame, reply.status, o);
    const auto decoded = reply.Accepted() ? DecodePartVersion(reply.Data()) : std::nullopt;
    if (!decoded) {
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    part = *decoded;
    return true;
}

// Fills only the fields both version forms have in common. Firmware_Version and Firmware_Function
// differ between the forms, so each caller must set them.
void FillPart(const QIVPartVersion& part, cfg::tag_QIVVersion& version) {
    version.Firmware_Date = PartVersionDate(part);
    version.Software_Version = part.software;
    version.Hardware_Version = part.hardware;
}

}  // namespace

// The C library counts years from 1900 and months from 0, so tm_year 126 and tm_mon 0 become 2026
// and 1. The weekday is passed on as it comes, with Sunday as 0.
QIVDateTime LocalDateTime(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     local.tm_wday};
}

bool ReadQIVBarCode(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t selector,
                    std::string& text) {
    QIVBlockReply reply;
    Send(call, QIVCommand::kBarCode, BuildBarCodeRequest(selector), addr, prefix, reply);
    const auto code = reply.Accepted() ? DecodeBarCode(reply.Data()) : std::nullopt;
    if (!code) {
        text.clear();
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    text = *code;
    return true;
}

bool ReadQIVPartVersion(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t command,
                        cfg::tag_QIVVersion& version) {
    QIVPartVersion part;
    if (!ReadPart(call, addr, prefix, command, part)) return false;
    FillPart(part, version);
    version.Firmware_Version = PartVersionShortText(part);
    // Written explicitly so that a function byte from an earlier dated read does not stay in a
    // reused record.
    version.Firmware_Function = 0;
    return true;
}

bool ReadQIVPartVersionDated(TQIVCall& call, std::uint16_t addr, const std::string& prefix,
                             std::uint8_t command, cfg::tag_QIVVersion& version) {
    QIVPartVersion part;
    if (!ReadPart(call, addr, prefix, command, part)) return false;
    FillPart(part, version);
    version.Firmware_Function = part.function;
    // The year comes from the guard's clock, the same source SetQIVClock uses, so both follow one
    // notion of the present time.
    version.Firmware_Version = PartVersionDatedText(part, LocalDateTime(call.guard.clock().Now()).year);
    return true;
}

bool ExchangeQIVExtended(TQIVCall& call, std::uint16_t addr, const std::string& prefix,
                         QIVExtendedError& error, QIVBytes& bytes, std::span<const std::uint8_t> data,
                         std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                         std::uint16_t word) {
    QIVBlockReply reply;
    Send(call, QIVCommand::kExtended, BuildExtended(word, b1, b2, b3, b4, data), addr, prefix, reply);
    // Failures come in two layers: an exchange that was not accepted is reported as kRefused, and
    // an accepted answer can still fail the decoder's check against the word and b4 that were
    // sent. The caller's bytes are replaced only when both layers pass.
    if (!reply.Accepted()) {
        error = QIVExtendedError::kRefused;
        return false;
    }
    QIVExtendedReply answer = DecodeExtendedReply(reply.Data(), word, b4);
    error = answer.error;
    if (error != QIVExtendedError::kNone) return false;
    bytes = std::move(answer.bytes);
    return true;
}

bool WriteQIVCommand86(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t b0,
                       std::uint8_t b1, std::uint16_t w1, std::uint16_t w2, std::uint16_t w3) {
    QIVBlockReply reply;
    Send(call, QIVCommand::kEdidWrite, BuildCommand86(b0, b1, w1, w2, w3), addr, prefix, reply);
    return reply.Accepted();
}

bool SetQIVClock(TQIVCall& call, std::uint16_t addr, const std::string& prefix) {
    QIVBlockReply reply;
    Send(call, QIVCommand::kClock, BuildClock(LocalDateTime(call.guard.clock().Now())), addr, prefix, reply);
    return reply.Accepted();
}

bool WriteQIVSchedule(TQIVCall& call, std::uint16_t addr, const std::string& prefix,
                      const cfg::TQIV_TaskList& list, std::uint8_t command) {
    call.Say(prefix + Tr(kPleaseWait));
    QIVBlockReply reply;
    TQIVExchangeOptions o;
    o.expectedSource = addr;
    o.pauseAfterMs = kPauseMs;
    const QIVBytes image = BuildScheduleWrite(list);
    reply.result = ExchangeQIVCommand(call, command, image, reply.frame, reply.status, o);
    return reply.Accepted();
}

bool ReadQIVSchedule(TQIVCall& call, std::uint16_t addr, const std::string& prefix, cfg::tag_QIVSchedule& out,
                     std::uint8_t command) {
    call.Say(prefix + Tr(kPleaseWait));
    QIVBlockReply reply;
    TQIVExchangeOptions o;
    o.expectedSource = addr;
    o.pauseAfterMs = kPauseMs;
    // The read carries no payload; the command byte alone selects what is returned.
    reply.result = ExchangeQIVCommand(call, command, {}, reply.frame, reply.status, o);
    if (!reply.Accepted()) {
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    const QIVScheduleReply schedule = DecodeScheduleReply(reply.Data());
    // Cleared only once the reply is accepted, so a failed read keeps the caller's earlier list.
    // An accepted reply from which no task is decoded still returns true, with an empty list and a
    // count of 0.
    out.Task_Data.clear();
    for (const auto& task : schedule.tasks)
        out.Task_Data.push_back({task.number, task.data});
    // The count says how many entries the record holds, also when the reply's directory was cut short.
    out.Task_Count = static_cast<std::uint8_t>(out.Task_Data.size());
    return true;
}

}  // namespace kav::vp
