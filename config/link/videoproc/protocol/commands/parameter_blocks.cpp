/*
 * Runs the parameter exchanges with the device and turns the replies into records. Writes go
 * mostly through WriteBlock, which shows the progress text, performs one exchange and judges its
 * status. Reads come in two layers: the ReadQIV functions exchange and check raw bytes without
 * texts, and the QueryQIV functions add progress and failure texts and decode the bytes. All of
 * them work on the caller's TQIVCall, which carries the packet, the link result and the frame gap.
 */
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"

#include "config/link/videoproc/protocol/commands/block_exchange.h"
#include "config/link/videoproc/protocol/commands/reply_data.h"
#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"

namespace kav::vp {

namespace {

constexpr std::uint32_t kBlockPauseMs = 50;

// Loaded anew for each exchange, so a changed gap applies from the next block on.
std::uint32_t FrameGap(const TQIVCall& call) {
    return static_cast<std::uint32_t>(call.state.QIVFrameGap.load());
}

// Shows prefix + ", please wait ...", sends the parameter command and requires status 0.
bool WriteBlock(TQIVCall& call, std::uint16_t addr, const std::string& prefix,
                std::span<const std::uint8_t> data, std::uint32_t pauseMs) {
    call.Say(prefix + Tr(kPleaseWait));
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kParameter, data, addr, {.pauseAfterMs = pauseMs}, reply);
    return reply.Accepted();
}

}  // namespace

// Replaces the list rather than adding to it. The count is a single byte, so it matches the list
// for up to 255 pairs, which is also the most that a one-byte range count can request.
void FillQIVParaList(std::span<const QIVParamPair> pairs, std::uint8_t& count,
                     std::vector<cfg::tag_QIVonePara>& list) {
    list.clear();
    for (const auto& p : pairs)
        list.push_back({p.index, p.value});
    count = static_cast<std::uint8_t>(list.size());
}

bool WriteQIVParameter(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                       std::uint8_t index, std::uint16_t value) {
    return WriteBlock(call, addr, prefix, BuildWriteParameter(sub, index, value), 0);
}

// Does its own exchange instead of using WriteBlock, because the caller needs the status byte and
// the triples of the reply as well as the verdict.
bool WriteQIVParameterList(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                           std::uint8_t flags, bool flagBit6, std::span<const std::uint8_t> list,
                           std::uint8_t& statusByte, cfg::tag_QIVParameters& params, bool flagBit7) {
    call.Say(prefix + Tr(kPleaseWait));
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kParameter, BuildWriteParameterList(sub, flags, flagBit6, flagBit7, list),
                  addr, {}, reply);
    // Copied before the result is tested, so the caller receives the reply's status on the failure
    // path too.
    statusByte = reply.status;
    // Tests the exchange result alone. Whether the device accepted the list is decided from the
    // reply data by CheckParameterListReply.
    if (reply.result != cfg::seOK) return false;
    const QIVListWriteReply answer = CheckParameterListReply(reply.Data(), sub);
    // Without triples in the answer, params keeps its former contents. Triples are stored even
    // when the answer counts as not accepted.
    if (!answer.params.empty()) FillQIVParaList(answer.params, params.Paranum, params.Para);
    return answer.accepted;
}

bool WriteQIVSubBlock(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                      std::span<const std::uint8_t> bytes) {
    return WriteBlock(call, addr, prefix, BuildSubBlock(sub, bytes), 0);
}

bool WriteQIVLedScreen(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                       const cfg::TQIV_para& para) {
    return WriteBlock(call, addr, prefix, BuildLedScreenBlock(sub, para), FrameGap(call));
}

bool WriteQIVWindow(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                    std::uint8_t number, std::array<std::uint16_t, 4> words) {
    return WriteBlock(call, addr, prefix, BuildNumberedWords(sub, number, words), FrameGap(call));
}

bool WriteQIVCrop(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                  std::uint8_t source, std::array<std::uint16_t, 4> words) {
    return WriteBlock(call, addr, prefix, BuildNumberedWords(sub, source, words), kBlockPauseMs);
}

// Sends the same layout as WriteQIVWordGroup; the two differ in the pause, which is the
// configurable frame gap here and a fixed 50 ms there.
bool WriteQIVEdid(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                  std::array<std::uint16_t, 4> words) {
    return WriteBlock(call, addr, prefix, BuildWordGroup(sub, words), FrameGap(call));
}

bool WriteQIVWordGroup(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                       std::array<std::uint16_t, 4> words) {
    return WriteBlock(call, addr, prefix, BuildWordGroup(sub, words), kBlockPauseMs);
}

bool WriteQIVTestPattern(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t sub,
                         std::uint16_t value) {
    return WriteBlock(call, addr, prefix, BuildTestPattern(sub, value), kBlockPauseMs);
}

// The code is the entire data of the command; no index or value follows it.
bool SendQIVVgaCommand(TQIVCall& call, std::uint16_t addr, const std::string& prefix, std::uint8_t code) {
    const std::uint8_t data[] = {code};
    return WriteBlock(call, addr, prefix, data, kBlockPauseMs);
}

bool ReadQIVSubBlock(TQIVCall& call, std::uint16_t addr, std::uint8_t sub, QIVBytes& bytes) {
    const std::uint8_t data[] = {sub};
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kParameter, data, addr, {.pauseAfterMs = FrameGap(call)}, reply);
    if (!reply.Accepted()) return false;
    // A reply that fails the check leaves bytes untouched while the function still returns true.
    // Callers therefore pass an empty buffer and can tell the case by its staying empty.
    if (auto block = CheckSubBlockReply(reply.Data(), sub)) bytes = std::move(*block);
    return true;
}

bool ReadQIVParameterRange(TQIVCall& call, std::uint16_t addr, std::uint8_t sub, std::uint8_t first,
                           std::uint8_t count, QIVBytes& bytes) {
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kParameter, BuildReadParameterRange(sub, first, count), addr,
                  {.pauseAfterMs = FrameGap(call)}, reply);
    if (!reply.Accepted()) return false;
    // Stricter than the other two reads: a reply that does not match the request is a failure. For
    // a count of 10 it must hold 10 x 3 + 2 = 32 bytes.
    auto range = CheckParameterRangeReply(reply.Data(), sub, first, count);
    if (!range) return false;
    bytes = std::move(*range);
    return true;
}

bool ReadQIVModeBlock(TQIVCall& call, std::uint16_t addr, std::uint8_t sub, std::uint8_t mode,
                      QIVBytes& bytes) {
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kParameter, BuildReadModeBlock(sub, mode), addr,
                  {.pauseAfterMs = FrameGap(call)}, reply);
    if (!reply.Accepted()) return false;
    // As in ReadQIVSubBlock, a mismatch is not a failure. QueryQIVUserMode depends on this to
    // recognise a mode without parameters.
    if (auto block = CheckModeBlockReply(reply.Data(), sub, mode)) bytes = std::move(*block);
    return true;
}

bool QueryQIVParameters(TQIVCall& call, std::uint16_t addr, std::uint8_t first, std::uint8_t count,
                        cfg::tag_QIVParameters& out) {
    const std::string prefix = TrFormat("Query %s parameters", kDeviceWord);
    call.Say(prefix + Tr(kPleaseWait));
    call.packet.SetDst_addr(addr);
    QIVBytes bytes;
    if (!ReadQIVParameterRange(call, addr, ToByte(QIVSubCommand::kReadRange), first, count, bytes)) {
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    const auto pairs = DecodeParamTriples(bytes);
    // Here and on the failed read above, out is left as it was.
    if (!pairs) return false;
    FillQIVParaList(*pairs, out.Paranum, out.Para);
    return true;
}

// Does not set the packet's destination, unlike the other two queries, so the caller's addressing
// must already be in place.
bool QueryQIVCrop(TQIVCall& call, std::uint16_t addr, cfg::tag_QIVCropParas& out) {
    const std::string prefix = TrFormat("Query %s crop parameters", kDeviceWord);
    call.Say(prefix + Tr(kPleaseWait));
    QIVBytes bytes;
    if (!ReadQIVSubBlock(call, addr, ToByte(QIVSubCommand::kReadCrop), bytes)) {
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    out.Crop = DecodeCropRecords(bytes);
    out.Cropnum = static_cast<std::uint8_t>(out.Crop.size());
    return true;
}

bool QueryQIVUserMode(TQIVCall& call, const std::string& prefix, std::uint16_t addr, std::uint8_t sub,
                      std::uint8_t mode, cfg::tag_UserParameters& out) {
    call.Say(prefix + Tr(kPleaseWait));
    call.packet.SetDst_addr(addr);
    QIVBytes bytes;
    if (!ReadQIVModeBlock(call, addr, sub, mode, bytes)) {
        // Replaces whatever result the exchange left in the link, so callers see one read error
        // for any failed read.
        call.link.SendResult = cfg::seQIVReadErr;
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    out.Mode_Num = mode;
    // No bytes is a valid answer: the exchange worked but yielded no block for this mode. The
    // record is emptied and marked unset, so that parameters from an earlier query do not linger,
    // and the query succeeds.
    if (bytes.empty()) {
        out.Mode_Status = false;
        out.Paranum = 0;
        out.Para.clear();
        return true;
    }
    const auto pairs = DecodeParamTriples(bytes);
    // A block of 7 bytes, for example, cannot be split into triples. Mode_Num has already been set
    // by now, while the status and the list keep their former values.
    if (!pairs) {
        call.link.SendResult = cfg::seSequenceNumberError;
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    FillQIVParaList(*pairs, out.Paranum, out.Para);
    out.Mode_Status = true;
    return true;
}

}  // namespace kav::vp
