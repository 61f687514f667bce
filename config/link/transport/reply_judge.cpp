/*
 * Decides whether a received frame answers a given request, and logs both frames to the raw
 * console. The transport supplies the reading step as a callback, so the retry and the checks
 * don't depend on how bytes arrive. The first failed check sets the result.
 */
#include "config/link/transport/reply_judge.h"

#include <chrono>

namespace kav::link {

cfg::TSendResult JudgeReply(const TPhy1Packet& request, const TPhy1Packet& reply, Phy1LoadResult load,
                            uint16_t expectedSrc, bool checkSrc) {
    if (load == Phy1LoadResult::kBadCheck || load == Phy1LoadResult::kTooLong) return cfg::seAnswerError;
    if (load != Phy1LoadResult::kOk || reply.DataLen() == 0) return cfg::SeNoAnswer;
    // Tested ahead of the address, version and command, so a late reply to an earlier request is
    // reported as stale and can trigger the retry.
    if (reply.Seq_Num() != request.Seq_Num()) return cfg::seSequenceNumberError;
    if (checkSrc && reply.Src_addr() != expectedSrc) return cfg::seSrcAddrError;
    if (reply.Version() != request.Version()) return cfg::seVersionError;
    if (reply.Command() != request.Command()) return cfg::seCommandGroupError;
    return cfg::seOK;
}

cfg::TSendResult ReadAndJudgeReply(const ReplyReader& read, const TPhy1Packet& request, TPhy1Packet& reply,
                                   uint16_t expectedSrc, bool checkSrc, bool staleRetry, uint32_t staleWaitMs,
                                   win::Clock& clock, uint8_t& status) {
    Phy1LoadResult load = read(reply);
    // Without data the caller's status stays as it was.
    if (load == Phy1LoadResult::kOk && reply.DataLen() > 0) status = reply.StatusByte();
    cfg::TSendResult result = JudgeReply(request, reply, load, expectedSrc, checkSrc);
    if (result == cfg::seSequenceNumberError && staleRetry) {
        clock.SleepFor(std::chrono::milliseconds(staleWaitMs));
        // The second read reuses `reply`, and its verdict is final: another stale reply returns
        // seSequenceNumberError. If it brings no data, status keeps the byte from the stale reply.
        load = read(reply);
        if (load == Phy1LoadResult::kOk && reply.DataLen() > 0) status = reply.StatusByte();
        result = JudgeReply(request, reply, load, expectedSrc, checkSrc);
    }
    return result;
}

}  // namespace kav::link

namespace kav::link {

void LogRequestToConsole(const ExchangeContext& ctx, const TPhy1Packet& request) {
    if (ctx.rawConsoleLog) cfg::LogHexLine(ctx.rawConsoleLog, request.Frame(), request.FrameLen(), true);
}

void LogReplyToConsole(const ExchangeContext& ctx, const TPhy1Packet& reply) {
    if (!ctx.rawConsoleLog) return;
    if (reply.FrameLen() > 0) {
        cfg::LogHexLine(ctx.rawConsoleLog, reply.Frame(), reply.FrameLen(), false);
    } else {
        cfg::LogTextLine(ctx.rawConsoleLog, "No Answer;", 0, false);
    }
}

}  // namespace kav::link
