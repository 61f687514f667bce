/*
 * Builds the payloads of the loader commands, sends them and decodes what the card returns. The
 * command senders lay out their arguments low byte first and pass through one helper to the shared
 * exchange, while the two decoders are pure and work on bytes already read. The chunked write
 * combines the data frames into a sequence of one opening frame, the data pieces and one closing
 * frame. Link settings, status text and guard all travel in the caller's `call`, so a change made
 * to them here is seen by the caller.
 */
#include "config/link/firmware/loader_commands.h"

#include <cstdio>

#include "config/link/commands/exchange.h"
#include "config/model/catalogs/xml_attr.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// Drops the reply's contents; the senders below need only the success of the exchange.
bool Command(TCommandCall& call, uint16_t expectedSrc, uint8_t command, std::span<const uint8_t> data) {
    TPhy1Packet reply;
    return detail::Exchange(call, expectedSrc, command, data, reply);
}

void PostFailed(TCommandCall& call, const std::string& label) {
    call.status.szMessagestr = label + win::_(" failed!");
    call.status.bMessageExist = true;
    call.guard.PostStatus(call.wnd, call.status);
}

// Always two digits, so 0x0A gives "0A"; DecodeRomParams indexes both characters and relies on
// that.
std::string HexDigits(uint8_t b) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

}  // namespace

// The record is cleared before the checks, so a refused area leaves it empty. The length test
// comes first because it protects the indexing after it.
bool DecodeRomParams(std::span<const uint8_t> area, cfg::tag_RxcROMInfo& rom) {
    rom = {};
    if (area.size() != kRomParamsLength || area[0] != 0xAA || area[1] != 0x55) return false;
    const std::string hi = HexDigits(area[10]), lo = HexDigits(area[9]);
    rom.MCU_Version = std::string{hi[0]} + "." + hi[1] + "." + lo[0] + "." + lo[1];
    const std::string ord = std::string{hi[1]} + lo;
    rom.MCU_VersionOrd = 0;
    // A digit from A to F leaves the ordinal at 0. Without this test std::stoul would throw on
    // "A34" and would read "2A3" as 2.
    if (ord.find_first_not_of("0123456789") == std::string::npos)
        rom.MCU_VersionOrd = static_cast<uint32_t>(std::stoul(ord));
    rom.Function_Code = static_cast<uint32_t>(area[11] | (area[12] << 8));
    rom.RouteSeq = area[13];
    rom.Link_Frm_Config = area[14];
    return true;
}

// Entries are collected in a local vector, so a refused reply leaves the caller's list untouched.
// A count of 0 with exactly 2 bytes is valid and empties the list.
bool DecodeFirmwareList(std::span<const uint8_t> reply, std::vector<cfg::tag_FirmwareInfo>& list) {
    if (reply.size() < 2) return false;
    const std::size_t n = reply[1];
    if (reply.size() != 16 * n + 2) return false;
    std::vector<cfg::tag_FirmwareInfo> out;
    for (std::size_t i = 0; i < n; ++i) {
        const auto e = reply.subspan(2 + 16 * i, 16);
        cfg::tag_FirmwareInfo info;
        info.Firmware_Type = e[0];
        info.Firmware_Location = e[1];
        info.Function_Code = static_cast<uint32_t>(e[2] | (e[3] << 8));
        // The top byte is widened to unsigned before the shift, since as a promoted int a value of
        // 0x80 or more would reach the sign bit.
        info.Firmware_Address = e[4] | (e[5] << 8) | (e[6] << 16) | (static_cast<uint32_t>(e[7]) << 24);
        // Stored low byte first: bytes 04 03 02 01 at 8 to 11 give "V01020304".
        info.Firmware_Version = "V" + HexDigits(e[11]) + HexDigits(e[10]) + HexDigits(e[9]) + HexDigits(e[8]);
        out.push_back(std::move(info));
    }
    list = std::move(out);
    return true;
}

// A 14-byte head followed by the data; bytes 12 and 13 stay zero. Offset 0x00012345 is laid out as
// 45 23 01 00, and a length of 512 as 00 02. The length field has 16 bits, so the data must stay
// below 65536 bytes.
std::vector<uint8_t> LoaderDataFrame(uint8_t a, uint8_t b, uint8_t c, uint16_t d, uint8_t phase,
                                     uint32_t offset, std::span<const uint8_t> data) {
    std::vector<uint8_t> frame(14 + data.size(), 0);
    frame[0] = a;
    frame[1] = b;
    frame[2] = c;
    frame[3] = static_cast<uint8_t>(d);
    frame[4] = static_cast<uint8_t>(d >> 8);
    frame[5] = phase;
    for (int i = 0; i < 4; ++i)
        frame[6 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(offset >> (8 * i));
    frame[10] = static_cast<uint8_t>(data.size());
    frame[11] = static_cast<uint8_t>(data.size() >> 8);
    std::copy(data.begin(), data.end(), frame.begin() + 14);
    return frame;
}

bool ReadRomParams(TCommandCall& call, uint16_t expectedSrc, uint16_t attempts, bool countResends,
                   cfg::tag_RxcROMInfo& rom, pugi::xml_node controller) {
    rom = {};
    const auto address =
        static_cast<uint32_t>(cfg::ReadXmlIntAttr(controller, "ROMParas_Addr", kRomParamsDefaultAddress));
    return ReadRomParams(call, expectedSrc, attempts, countResends, rom, address);
}

// False covers both a failed read and an area without a valid signature; the record is empty in
// either case.
bool ReadRomParams(TCommandCall& call, uint16_t expectedSrc, uint16_t attempts, bool countResends,
                   cfg::tag_RxcROMInfo& rom, uint32_t address) {
    rom = {};
    std::vector<uint8_t> area;
    if (!ReadMemory(call, expectedSrc, address, kRomParamsLength, area, attempts, countResends)) return false;
    return DecodeRomParams(area, rom);
}

// The result tells only whether the exchange succeeded. A reply of the wrong length still gives
// true and leaves the list as it was, so pass an empty list to notice that case.
bool ReadFirmwareList(TCommandCall& call, uint16_t expectedSrc, std::vector<cfg::tag_FirmwareInfo>& list,
                      const std::string& label) {
    detail::SetWaitMessage(call.status, label);
    call.guard.PostStatus(call.wnd, call.status);
    const std::array<uint8_t, 1> data = {0};
    TPhy1Packet reply;
    if (!detail::Exchange(call, expectedSrc, kCmdFirmwareList, data, reply)) {
        PostFailed(call, label);
        return false;
    }
    DecodeFirmwareList(reply.Data(), list);
    return true;
}

bool SendFirmwareCmdB1(TCommandCall& call, uint16_t expectedSrc, uint8_t v) {
    const std::array<uint8_t, 4> data = {v, 0, 0, 0};
    return Command(call, expectedSrc, kCmdLoaderOpen, data);
}

bool SendFirmwareCmdB2(TCommandCall& call, uint16_t expectedSrc, uint8_t a, uint8_t b, uint8_t c,
                       uint16_t w) {
    const std::array<uint8_t, 7> data = {a, b, c, static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                                         0, 0};
    return Command(call, expectedSrc, kCmdLoaderErase, data);
}

bool SendFirmwareCmdB4(TCommandCall& call, uint16_t expectedSrc, uint8_t a, uint8_t b, uint16_t w) {
    const std::array<uint8_t, 6> data = {a, b, static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), 0, 0};
    return Command(call, expectedSrc, kCmdLoaderBoot, data);
}

// The parameters run d, c, b, a but the frame takes a, b, c, d. Three of them share one type, so
// the compiler does not catch a swap.
bool SendFirmwareDataB3(TCommandCall& call, uint16_t expectedSrc, std::span<const uint8_t> data,
                        uint32_t offset, uint8_t phase, uint16_t d, uint8_t c, uint8_t b, uint8_t a) {
    return Command(call, expectedSrc, kCmdLoaderData, LoaderDataFrame(a, b, c, d, phase, offset, data));
}

bool WriteFirmwareChunks(TCommandCall& call, uint16_t expectedSrc, std::span<const uint8_t> data, uint16_t d,
                         uint8_t c, uint32_t openingWaitMs, uint8_t b, uint8_t a, const std::string& label) {
    const uint32_t kept = call.link.nReadWaitTimeOut;
    call.link.nReadWaitTimeOut = openingWaitMs;
    const bool opened = SendFirmwareDataB3(call, expectedSrc, {}, 0, kLoaderPhaseOpen, d, c, b, a);
    // Restored before the result is tested, so the early return cannot leave the link with the
    // opening's wait.
    call.link.nReadWaitTimeOut = kept;
    if (!opened) return false;
    detail::SetWaitMessage(call.status, label);
    bool ok = true;
    for (std::size_t offset = 0; offset < data.size();) {
        // An image of 1300 bytes goes out as 512, 512 and 276 bytes at offsets 0, 512 and 1024.
        // Empty data skips the loop and sends just the opening and closing frames.
        const std::size_t piece = std::min<std::size_t>(kPieceSize, data.size() - offset);
        // Reported before the piece is sent, so the figure already counts the piece under way.
        call.guard.ReportProgress(true, static_cast<uint32_t>(offset + piece),
                                  static_cast<uint32_t>(data.size()), call.wnd, call.status);
        if (!SendFirmwareDataB3(call, expectedSrc, data.subspan(offset, piece), static_cast<uint32_t>(offset),
                                kLoaderPhaseData, d, c, b, a)) {
            ok = false;
            break;
        }
        offset += piece;
    }
    // Sent after a failed piece too, so that an opened loader is not left open. Its result is
    // stored first because `ok && closed` with the call written inline would skip the frame when
    // `ok` is false.
    const bool closed = SendFirmwareDataB3(call, expectedSrc, {}, 0, kLoaderPhaseClose, d, c, b, a);
    return ok && closed;
}

}  // namespace kav::link
