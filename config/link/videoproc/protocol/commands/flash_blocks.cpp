/*
 * Erases, writes and reads the device's flash and memory, from single exchanges up to a verified
 * firmware update. The range functions take their steps from PlanFlashErase and PlanChunks, make
 * one exchange per step and stop at the first failure, so a false result can leave a range partly
 * done. Progress and texts travel through call.status, which ReportProgress receives together with
 * the window. WriteQIVFlash always erases before it writes, and WriteQIVTxcFirmware builds on it,
 * on the erase and on the read-back. The settings readers fetch a block with one read and decode
 * it into the caller's record.
 */
#include "config/link/videoproc/protocol/commands/flash_blocks.h"

#include "config/link/videoproc/protocol/commands/block_exchange.h"
#include "config/link/videoproc/protocol/commands/flash_plan.h"
#include "config/link/videoproc/protocol/commands/reply_data.h"
#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/util/transfer_progress.h"

namespace kav::vp {

namespace {

// Used for data blocks only; the two mark writes pass a pause of 0.
constexpr std::uint32_t kDataPauseMs = 50;
// Area and size used when the application index lies outside the four entries of the layout.
constexpr std::uint32_t kDefaultAppAddress = 0x80000;
constexpr std::uint32_t kDefaultAppSectors = 64;

// Stores the text without calling Say. It reaches the window with the next ReportProgress, which
// is handed the whole status.
void SetText(TQIVCall& call, const std::string& text) {
    call.status.szMessagestr = text;
}

// The mark, the mark with length and the data block all use the same write command; they differ
// only in the payload the caller builds and in the pause.
bool WriteMarked(TQIVCall& call, std::uint16_t addr, std::span<const std::uint8_t> data,
                 std::uint32_t pauseMs, const std::string& prefix) {
    call.Say(prefix + Tr(kPleaseWait));
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kFlashWrite, data, addr, {.pauseAfterMs = pauseMs}, reply);
    if (reply.Accepted()) return true;
    call.Say(prefix + Tr(kFailed));
    return false;
}

// Clears the percent flag however the loop it guards ends.
class PercentScope {
  public:
    PercentScope(cfg::tag_SendStatus& status, bool on) : status_(status) { status_.bPercentEnable = on; }
    ~PercentScope() { status_.bPercentEnable = false; }
    // A copy would clear the flag when it is destroyed, while the loop guarded by the first object
    // is still running.
    PercentScope(const PercentScope&) = delete;
    PercentScope& operator=(const PercentScope&) = delete;

  private:
    cfg::tag_SendStatus& status_;
};

}  // namespace

bool EraseQIVFlash(TQIVCall& call, std::uint16_t addr, std::uint32_t flashAddress, QIVEraseKind kind,
                   bool tolerate) {
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kFlashErase, BuildFlashErase(flashAddress, kind), addr,
                  {.tolerateStale = tolerate}, reply);
    return reply.Accepted();
}

bool ReadQIVFlash(TQIVCall& call, std::uint16_t addr, std::uint32_t flashAddress, std::uint32_t length,
                  bool tolerate, QIVBytes& bytes) {
    QIVBlockReply reply;
    ExchangeBlock(call, QIVCommand::kFlashRead, BuildFlashRead(flashAddress, length), addr,
                  {.tolerateStale = tolerate}, reply);
    if (!reply.Accepted()) return false;
    // A reply of the wrong size leaves bytes as they were, yet the function returns true because
    // the exchange itself succeeded. Callers that need the data must check its size, as
    // ReadQIVFlashRange does.
    if (auto data = CheckFlashReadReply(reply.Data(), length)) bytes = std::move(*data);
    return true;
}

bool WriteQIVMemory(TQIVCall& call, std::uint16_t addr, std::uint32_t memAddress,
                    std::span<const std::uint8_t> data, std::uint32_t chunk, bool tolerate) {
    // Empty data plans no chunks, so the function returns true without any exchange.
    for (const QIVChunk& c : PlanChunks(memAddress, static_cast<std::uint32_t>(data.size()), chunk)) {
        QIVBlockReply reply;
        ExchangeBlock(call, QIVCommand::kMemoryWrite,
                      BuildFlashWriteBlock(c.address, data.subspan(c.offset, c.length)), addr,
                      {.tolerateStale = tolerate}, reply);
        if (!reply.Accepted()) return false;
    }
    return true;
}

bool WriteQIVFlashMark(TQIVCall& call, std::uint16_t addr, std::uint32_t flashAddress,
                       const std::string& prefix) {
    return WriteMarked(call, addr, BuildFlashMark(flashAddress), 0, prefix);
}

bool WriteQIVFlashMarkLength(TQIVCall& call, std::uint16_t addr, std::uint32_t flashAddress,
                             std::uint32_t dataLength, const std::string& prefix) {
    return WriteMarked(call, addr, BuildFlashMarkLength(flashAddress, dataLength), 0, prefix);
}

bool WriteQIVFlashData(TQIVCall& call, std::uint16_t addr, std::uint32_t flashAddress,
                       std::span<const std::uint8_t> bytes, const std::string& prefix) {
    return WriteMarked(call, addr, BuildFlashWriteBlock(flashAddress, bytes), kDataPauseMs, prefix);
}

bool EraseQIVFlashRange(TQIVCall& call, std::uint16_t addr, const std::string& prefix,
                        std::uint32_t flashAddress, std::uint32_t sectorCount, bool showPercent) {
    SetText(call, prefix + Tr(kPleaseWait));
    PercentScope percent(call.status, showPercent);
    for (const QIVEraseStep& step : PlanFlashErase(flashAddress, sectorCount)) {
        if (showPercent) {
            // The text is based on bytes, the bar on sectors. Both are reported before the erase
            // and already count the step about to run: 64 sectors from a sector number divisible
            // by 16 show 16, 32, 48 and 64, so the last value appears while the final step is
            // still to be sent.
            call.status.szPercentstr = FormatTransferProgress(step.sectorsDone * kQIVFlashSectorSize,
                                                              sectorCount * kQIVFlashSectorSize);
            call.guard.ReportProgress(showPercent, step.sectorsDone, sectorCount, call.wnd, call.status);
        }
        if (!EraseQIVFlash(call, addr, step.address, step.kind, false)) return false;
    }
    return true;
}

bool WriteQIVFlash(TQIVCall& call, std::uint16_t addr, bool tolerate, std::uint16_t readWaitMs,
                   bool showPercent, std::uint32_t eraseSectors, std::span<const std::uint8_t> data,
                   std::uint32_t eraseAddress, std::uint32_t writeAddress, std::uint32_t chunk,
                   const std::string& prefix, const std::string& prefix2) {
    // Flash has to be erased before new data can be programmed, so a failed erase ends the call
    // before any data is sent. This phase shows prefix2; the write phase below shows prefix.
    if (!EraseQIVFlashRange(call, addr, prefix2, eraseAddress, eraseSectors, true)) return false;
    SetText(call, prefix + Tr(kPleaseWait));
    // Must come after the erase: the erase has a PercentScope of its own, which clears the same
    // flag when it returns.
    PercentScope percent(call.status, showPercent);
    const auto length = static_cast<std::uint32_t>(data.size());
    // Taken after the erase, so the time shown for the transfer covers only the writing.
    const auto start = call.guard.clock().Now();
    for (const QIVChunk& c : PlanChunks(writeAddress, length, chunk)) {
        if (showPercent) {
            call.status.szPercentstr =
                FormatTransferTime(c.offset + c.length, length, call.guard.clock().Now(), start);
            call.guard.ReportProgress(showPercent, c.offset + c.length, length, call.wnd, call.status);
        }
        call.link.nReadWaitTimeOut =
            call.link.QIV_Comm_Mode == cfg::WIFI_connect ? readWaitMs * 2 : readWaitMs;
        QIVBlockReply reply;
        // The planned offset selects the slice of data and the planned address its place in flash.
        // With 1100 bytes and a chunk of 512, the slices start at 0, 512 and 1024 and hold 512,
        // 512 and 76 bytes.
        ExchangeBlock(call, QIVCommand::kFlashWrite,
                      BuildFlashWriteBlock(c.address, data.subspan(c.offset, c.length)), addr,
                      {.tolerateStale = tolerate}, reply);
        if (!reply.Accepted()) return false;
    }
    return true;
}

bool WriteQIVFlashArea(TQIVCall& call, std::uint16_t addr, bool showPercent, std::uint32_t eraseSectors,
                       std::span<const std::uint8_t> data, std::uint32_t flashAddress, std::uint32_t chunk,
                       const std::string& prefix, const std::string& prefix2) {
    return WriteQIVFlash(call, addr, false, static_cast<std::uint16_t>(call.link.nReadWaitTimeOut),
                         showPercent, eraseSectors, data, flashAddress, flashAddress, chunk, prefix, prefix2);
}

// Writing one byte still erases eraseSectors whole sectors first, so whatever else they held is
// lost.
bool WriteQIVFlashByte(TQIVCall& call, std::uint16_t addr, std::uint32_t eraseSectors,
                       std::uint32_t flashAddress, std::uint8_t byte, std::uint32_t chunk,
                       const std::string& prefix, const std::string& prefix2) {
    // The array lives until the nested call returns, which keeps the span over it valid for the
    // whole write.
    const std::uint8_t data[] = {byte};
    return WriteQIVFlashArea(call, addr, false, eraseSectors, data, flashAddress, chunk, prefix, prefix2);
}

bool ReadQIVFlashRange(TQIVCall& call, std::uint16_t addr, QIVBytes& bytes, std::uint32_t length,
                       std::uint32_t flashAddress, bool showPercent, std::uint32_t chunk) {
    for (const QIVChunk& c : PlanChunks(flashAddress, length, chunk)) {
        if (showPercent)
            call.guard.ReportProgress(showPercent, c.offset + c.length, length, call.wnd, call.status);
        QIVBytes part;
        // The size test is needed because ReadQIVFlash can return true with part still empty;
        // without it a gap would shift all later bytes.
        if (!ReadQIVFlash(call, addr, c.address, c.length, false, part) || part.size() != c.length)
            return false;
        // Chunks are appended, so the caller must pass an empty vector to get exactly the range.
        // After a failure it keeps the chunks read so far.
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return true;
}

bool QueryQIVEdidFlash(TQIVCall& call, cfg::tag_QIVEDIDParas& out, std::uint16_t words,
                       std::uint32_t flashAddress, std::uint16_t addr) {
    const std::string prefix = TrFormat("Query %s EDID parameters", kDeviceWord);
    call.Say(prefix + Tr(kPleaseWait));
    QIVBytes bytes;
    // A word takes two bytes, so 33 words are read as 66 bytes.
    if (!ReadQIVFlash(call, addr, flashAddress, static_cast<std::uint32_t>(words) * 2, true, bytes)) {
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    const auto pairs = DecodeEdidFlash(bytes, words);
    if (!pairs) return false;
    // The old list is dropped only after the block has decoded, so a failed query leaves the
    // caller's record unchanged.
    out.Para.clear();
    for (const auto& p : *pairs)
        out.Para.push_back({p.index, p.value});
    // The first word is the mark and not a parameter, so 33 words give a count of 32.
    out.Paranum = static_cast<std::uint8_t>(words - 1);
    return true;
}

bool ReadQIVUserModeFlash(TQIVCall& call, const std::string& prefix, std::uint16_t addr,
                          std::uint32_t flashAddress, std::uint32_t length, std::uint8_t modePlusOne,
                          cfg::tag_UserParameters& out) {
    call.Say(prefix + Tr(kPleaseWait));
    call.packet.SetDst_addr(addr);
    QIVBytes bytes;
    if (!ReadQIVFlash(call, addr, flashAddress, length, true, bytes)) {
        // SendResult tells the two failures apart: seQIVReadErr for an exchange that failed,
        // seSequenceNumberError below for a block that arrived but is malformed.
        call.link.SendResult = cfg::seQIVReadErr;
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    // The caller counts modes from 1, so 3 is stored as mode 2. The number is set before decoding
    // and therefore also stands after a malformed block.
    out.Mode_Num = static_cast<std::uint8_t>(modePlusOne - 1);
    const QIVUserModeFlash mode = DecodeUserModeFlash(bytes);
    if (mode.result == QIVUserModeFlashResult::kMalformed) {
        call.link.SendResult = cfg::seSequenceNumberError;
        call.Say(prefix + Tr(kFailed));
        return false;
    }
    // A block that is neither malformed nor holding parameters is a valid outcome: the function
    // returns true with Mode_Status false.
    out.Mode_Status = mode.result == QIVUserModeFlashResult::kHoldsParameters;
    out.Para.clear();
    for (const auto& p : mode.params)
        out.Para.push_back({p.index, p.value});
    out.Paranum = static_cast<std::uint8_t>(out.Para.size());
    return true;
}

// The order protects the choice of image: the parameter sector is erased first, then the area is
// written and read back, and the new index is stored last. A failure in between thus never leaves
// the parameter sector naming an image that was not verified.
bool WriteQIVTxcFirmware(TQIVCall& call, std::uint16_t addr, std::span<const std::uint8_t> image,
                         std::uint32_t appIndex, const QIVTxcFlashLayout& layout, const std::string& prefix,
                         const std::string& prefix2) {
    // Shared exit for every failing step. A message already out is kept, since it may say more
    // than the general failure text.
    const auto fail = [&call, &prefix] {
        if (!call.status.bMessageExist) call.Say(prefix + Tr(kFailed));
        return false;
    };
    if (!EraseQIVFlashRange(call, addr, prefix2, layout.paramAddress, layout.paramSectors, false))
        return fail();
    // Guards the four-entry arrays: index 2 takes the layout's third area, while index 4 or above
    // takes the defaults.
    const bool known = appIndex < 4;
    const std::uint32_t area = known ? layout.appAddress[appIndex] : kDefaultAppAddress;
    const std::uint32_t sectors = known ? layout.appSectors[appIndex] : kDefaultAppSectors;

    call.status.nPercentValue = 0;
    call.Say(prefix + Tr(kPleaseWait));
    if (!WriteQIVFlashArea(call, addr, true, sectors, image, area, layout.chunk, prefix, prefix2))
        return fail();

    // Verification is a second pass over the same length, so its percentage starts from zero
    // again.
    call.status.nPercentValue = 0;
    call.Say(Tr("Verify the data written to the flash") + Tr(kPleaseWait));
    QIVBytes readBack;
    // The comparison runs only if the whole range was read. The four-iterator form of std::equal
    // also compares lengths, so a shorter read-back cannot pass as a match.
    if (!ReadQIVFlashRange(call, addr, readBack, static_cast<std::uint32_t>(image.size()), area, true,
                           layout.chunk) ||
        !std::equal(image.begin(), image.end(), readBack.begin(), readBack.end())) {
        return fail();
    }
    // Erases the parameter sectors once more, then writes the index as their first byte. Nothing
    // may be moved behind this step that could still reject the image.
    if (!WriteQIVFlashByte(call, addr, layout.paramSectors, layout.paramAddress,
                           static_cast<std::uint8_t>(appIndex), layout.chunk, prefix, prefix2)) {
        return fail();
    }
    return true;
}

}  // namespace kav::vp
