// Memory and flash reads and writes in pieces, and flash erasing in the largest aligned steps.
#include <algorithm>

#include "config/link/commands/command_primitives.h"
#include "config/link/commands/exchange.h"
#include "config/link/frame/encoding_helpers.h"
#include "config/model/common/addr_data_block.h"

namespace kav::link {

using detail::AddressBlock;
using detail::Exchange;

namespace {

// True means the command was accepted, not that bytes arrived: a reply of unexpected length still
// returns true. Callers that need the bytes must check the size of data themselves.
bool ReadPiece(TCommandCall& call, uint16_t expectedSrc, uint8_t command, uint32_t address, uint16_t length,
               std::vector<uint8_t>& data, const TSendOptions& options) {
    TPhy1Packet reply;
    const auto block = AddressBlock(address, length);
    if (!Exchange(call, expectedSrc, command, block, reply, options)) return false;
    // One byte precedes the payload, so a read of 4 bytes must give a DataLen of 5. With another
    // length data keeps what the caller had in it.
    if (reply.DataLen() == static_cast<std::size_t>(length) + 1) {
        const auto bytes = reply.Data().subspan(1);
        data.assign(bytes.begin(), bytes.end());
    }
    return true;
}

}  // namespace

bool ReadMemory(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint16_t length,
                std::vector<uint8_t>& data, uint16_t attempts, bool countResends) {
    return ReadPiece(call, expectedSrc, kCmdMemoryRead, address, length, data,
                     {.attempts = attempts, .countResends = countResends});
}

bool ReadFlash(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint16_t length,
               std::vector<uint8_t>& data, bool staleRetry) {
    return ReadPiece(call, expectedSrc, kCmdFlashRead, address, length, data, {.staleRetry = staleRetry});
}

namespace {

// Splits a read into pieces of at most kPieceSize and appends them to data, which is not cleared
// first. After a failure data still holds the pieces read before it. A length of 0 reads nothing
// and returns true.
template <typename ReadOne, typename BeforePiece>
bool ReadInPieces(uint32_t address, uint32_t length, std::vector<uint8_t>& data, ReadOne readOne,
                  BeforePiece beforePiece) {
    for (uint32_t offset = 0; offset < length;) {
        // The minimum keeps the value within kPieceSize, so the cast loses nothing: 1300 bytes go
        // as 512, 512 and 276.
        const auto piece = static_cast<uint16_t>(std::min(kPieceSize, length - offset));
        // Gets the total that will be reached once this piece is in, so progress shows the full
        // length while the last piece is still being read.
        beforePiece(offset + piece);
        std::vector<uint8_t> bytes;
        // The size check is needed because readOne also returns true for a reply of the wrong
        // length. bytes is new for each piece, so such a reply leaves it empty and the transfer
        // ends here instead of leaving a gap.
        if (!readOne(address + offset, piece, bytes) || bytes.size() != piece) return false;
        data.insert(data.end(), bytes.begin(), bytes.end());
        offset += piece;
    }
    return true;
}

}  // namespace

// Each piece may be tried three times, and its resends are counted; the first piece that still
// fails ends the read.
bool ReadMemoryBlock(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint32_t length,
                     std::vector<uint8_t>& data) {
    return ReadInPieces(
        address, length, data,
        [&](uint32_t at, uint16_t n, std::vector<uint8_t>& bytes) {
            return ReadMemory(call, expectedSrc, at, n, bytes, 3, true);
        },
        [](uint32_t) {});
}

bool ReadFlashBlock(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint32_t length,
                    std::vector<uint8_t>& data, bool showProgress) {
    return ReadInPieces(
        address, length, data,
        [&](uint32_t at, uint16_t n, std::vector<uint8_t>& bytes) {
            return ReadFlash(call, expectedSrc, at, n, bytes, false);
        },
        [&](uint32_t done) { call.guard.ReportProgress(showProgress, done, length, call.wnd, call.status); });
}

// A failed piece ends the transfer, and the pieces before it are already in the device's memory.
// Empty data sends nothing and returns true.
bool WriteMemoryBlock(TCommandCall& call, uint16_t expectedSrc, uint32_t address,
                      std::span<const uint8_t> data, bool staleRetry) {
    for (std::size_t offset = 0; offset < data.size();) {
        const std::size_t piece = std::min<std::size_t>(kPieceSize, data.size() - offset);
        // Each piece carries its own target address, so the device needs no state from the piece
        // before.
        const auto block =
            cfg::BuildAddrDataBlock(address + static_cast<uint32_t>(offset), data.subspan(offset, piece));
        TPhy1Packet reply;
        if (!Exchange(call, expectedSrc, kCmdMemoryWrite, block, reply, {.staleRetry = staleRetry}))
            return false;
        offset += piece;
    }
    return true;
}

// The address goes low byte first, then the size code and three zero bytes: a 4 KB erase at
// 0x13000 sends 00 30 01 00 01 00 00 00.
bool EraseFlash(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint8_t sizeCode,
                bool staleRetry) {
    const std::array<uint8_t, 8> data = {static_cast<uint8_t>(address),
                                         static_cast<uint8_t>(address >> 8),
                                         static_cast<uint8_t>(address >> 16),
                                         static_cast<uint8_t>(address >> 24),
                                         sizeCode,
                                         0,
                                         0,
                                         0};
    TPhy1Packet reply;
    return Exchange(call, expectedSrc, kCmdFlashErase, data, reply, {.staleRetry = staleRetry});
}

// Walks the range from the front, taking the largest block that fits at each point. For 40 sectors
// from 0x13000 that is five 4 KB steps up to 0x18000, then 32 KB, 64 KB at 0x20000, 32 KB at
// 0x30000 and three 4 KB steps. A count of 0 gives an empty plan.
std::vector<EraseStep> PlanEraseSteps(uint32_t startAddress, uint32_t sectorCount) {
    std::vector<EraseStep> steps;
    uint32_t address = startAddress;
    for (uint32_t count = sectorCount; count > 0;) {
        // Alignment is judged by the absolute sector number, not by the distance from
        // startAddress.
        const uint32_t sector = address / kFlashSectorSize;
        EraseStep step{address, kErase4K, 1};
        // A block must both fit in what is left and start on its own boundary, or it would erase
        // sectors outside the range. The 64 KB test comes first because whatever passes it passes
        // the 32 KB test too.
        if (count >= 16 && sector % 16 == 0) {
            step = {address, kErase64K, 16};
        } else if (count >= 8 && sector % 8 == 0) {
            step = {address, kErase32K, 8};
        }
        steps.push_back(step);
        count -= step.sectors;
        address += step.sectors * kFlashSectorSize;
    }
    return steps;
}

// Stops at the first failed step, with the earlier steps already erased. With no sectors it only
// sets the message and returns true.
bool EraseFlashRange(TCommandCall& call, uint16_t expectedSrc, const std::string& text, uint32_t startAddress,
                     uint32_t sectorCount, bool showProgress) {
    detail::SetWaitMessage(call.status, text);
    uint32_t remaining = sectorCount;
    for (const EraseStep& step : PlanEraseSteps(startAddress, sectorCount)) {
        // Counts the step about to run as done: for the first 4 KB step of 40 sectors this is 40 -
        // (40 - 1) = 1.
        call.guard.ReportProgress(showProgress, sectorCount - (remaining - step.sectors), sectorCount,
                                  call.wnd, call.status);
        if (!EraseFlash(call, expectedSrc, step.address, step.sizeCode)) return false;
        remaining -= step.sectors;
    }
    return true;
}

// The whole erase must succeed before the first byte is written, since flash is written onto
// erased sectors. The caller must choose eraseAddress and sectorCount to cover the data; nothing
// here compares the two ranges.
bool EraseWriteFlashEx(TCommandCall& call, uint16_t expectedSrc, const std::string& eraseText,
                       const std::string& writeText, uint32_t eraseAddress, uint32_t sectorCount,
                       uint32_t writeAddress, std::span<const uint8_t> data, bool showProgress,
                       uint32_t writeWaitMs, bool staleRetry) {
    detail::SetWaitMessage(call.status, eraseText);
    if (!EraseFlashRange(call, expectedSrc, eraseText, eraseAddress, sectorCount, true)) return false;
    detail::SetWaitMessage(call.status, writeText);
    const auto total = static_cast<uint32_t>(data.size());
    for (uint32_t offset = 0; offset < total;) {
        const uint32_t piece = std::min(kPieceSize, total - offset);
        call.guard.ReportProgress(showProgress, offset + piece, total, call.wnd, call.status);
        // Set only now, so the erase ran with the wait time the caller had on the link. The new
        // value stays on the link after the return.
        call.link.nReadWaitTimeOut = writeWaitMs;
        const auto block = BuildFlashWriteBlock(writeAddress + offset, data.subspan(offset, piece));
        TPhy1Packet reply;
        if (!Exchange(call, expectedSrc, kCmdFlashWrite, block, reply, {.staleRetry = staleRetry}))
            return false;
        offset += piece;
    }
    return true;
}

// Erase and write start at the same address. Passing the link's current wait time makes the
// assignment in EraseWriteFlashEx leave it unchanged.
bool EraseWriteFlash(TCommandCall& call, uint16_t expectedSrc, const std::string& eraseText,
                     const std::string& writeText, uint32_t address, uint32_t sectorCount,
                     std::span<const uint8_t> data, bool showProgress) {
    return EraseWriteFlashEx(call, expectedSrc, eraseText, writeText, address, sectorCount, address, data,
                             showProgress, call.link.nReadWaitTimeOut, false);
}

}  // namespace kav::link
