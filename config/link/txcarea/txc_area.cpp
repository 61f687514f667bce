/*
 * Turns a sending card's geometry into little-endian byte blocks and writes them to device memory.
 * WriteSendCardArea first applies the height limit for controller types marked in the catalog,
 * then builds the blocks and sends resolution, area and frame byte in that order, followed by the
 * resolution mode. WriteSendCardOutputControl uses the same catalog mark to choose one register
 * bit. Both return false when a write fails, and blocks written before the failure are not rolled
 * back.
 */
#include "config/link/txcarea/txc_area.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "config/link/commands/command_codes.h"
#include "config/link/edid3d/edid_3d.h"
#include "config/link/frame/little_endian.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint8_t kOutputControlRegister = 2;
// Tested in Version_Sub, and only for types with the port limit: when clear, heights above 1024
// are refused; when set, the output-control value gains 0x08.
constexpr uint8_t kOldFirmwareBit = 0x10;

// Stores the low 16 bits, low byte first, and drops anything higher. There is no bounds check: at
// + 1 must lie inside out.
void Put16(std::span<uint8_t> out, std::size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The offset of a port inside the card's picture; never negative.
uint16_t Offset(uint16_t port, uint16_t origin) {
    // Comparing first keeps 100 - 200 from wrapping round to 65436.
    return port > origin ? static_cast<uint16_t>(port - origin) : 0;
}

// Writes eight bytes from at: the position relative to the picture's origin, then the size
// unchanged.
void PutPort(std::span<uint8_t> out, std::size_t at, const cfg::TTxc& txc, uint16_t x, uint16_t y, uint16_t w,
             uint16_t h) {
    Put16(out, at, Offset(x, txc.Resolution_X));
    Put16(out, at + 2, Offset(y, txc.Resolution_Y));
    Put16(out, at + 4, w);
    Put16(out, at + 6, h);
}

// Stops at the first failed write, so the copy at the lower address can be new while the higher
// one is still old.
bool WriteTwice(TCommandCall& call, uint16_t src, uint32_t address, std::span<const uint8_t> bytes,
                bool both) {
    for (int copy = 0; copy < (both ? 2 : 1); ++copy) {
        if (!WriteMemoryBlock(call, src, address + copy * kSecondCopyOffset, bytes)) return false;
        // Follows every successful write, the last one included, so a call with both copies asks
        // for six pauses of 500 ms over its three blocks.
        call.guard.clock().SleepFor(std::chrono::milliseconds(kAreaWriteSettleMs));
    }
    return true;
}

}  // namespace

std::array<uint8_t, 8> ResolutionBytes(const cfg::TTxc& txc) {
    std::array<uint8_t, 8> out{};
    Put16(out, 0, txc.Resolution_X);
    Put16(out, 2, txc.Resolution_Y);
    Put16(out, 4, txc.LCD_W);
    Put16(out, 6, txc.LCD_H);
    return out;
}

std::array<uint8_t, 50> TxcAreaBytes(const cfg::TTxc& txc) {
    // Starts zeroed because the ports fill only 4-11, 15-22, 28-35 and 39-46; the three bytes
    // after each port are sent as 0.
    std::array<uint8_t, 50> out{};
    Put16(out, 0, static_cast<uint32_t>(txc.Pix_inc) * 3);
    Put16(out, 2, txc.Pix_inc);
    PutPort(out, 4, txc, txc.Port1_X, txc.Port1_Y, txc.Port1_W, txc.Port1_H);
    PutPort(out, 15, txc, txc.Port2_X, txc.Port2_Y, txc.Port2_W, txc.Port2_H);
    Put16(out, 26, 2);
    PutPort(out, 28, txc, txc.Port3_X, txc.Port3_Y, txc.Port3_W, txc.Port3_H);
    PutPort(out, 39, txc, txc.Port4_X, txc.Port4_Y, txc.Port4_W, txc.Port4_H);
    return out;
}

uint8_t OutputControlValue(bool flag1, bool flag0, bool oldVersionPortLimit, uint8_t versionSub) {
    uint8_t value = (flag0 ? 0x01 : 0) | (flag1 ? 0x02 : 0);
    if (oldVersionPortLimit && (versionSub & kOldFirmwareBit) != 0) value |= 0x08;
    return value;
}

bool OldVersionPortLimit(uint16_t controlType) {
    auto& catalogs = cfg::LibraryCatalogs();
    // Held until the attribute has been read, because match refers into the shared catalog.
    std::lock_guard lock(catalogs.mutex);
    const auto match = cfg::FindControllerByType(catalogs.controllers.list, controlType);
    return match.controller && cfg::ReadXmlIntAttr(match.controller, "OldVersionPortLimit", 0) == 1;
}

bool WriteSendCardArea(TCommandCall& call, uint16_t src, const cfg::tag_TxcInfo& info, bool both,
                       uint8_t frameByte, const cfg::TTxc& txc) {
    // Runs before any block is built or sent, so a refusal leaves the device untouched.
    if (OldVersionPortLimit(txc.Control_Type) && (info.Version_Sub & kOldFirmwareBit) == 0 &&
        txc.LCD_H > kOldFirmwareMaxHeight) {
        char text[512];
        // A translation must keep exactly one %d, since the height is the only argument.
        std::snprintf(
            text, sizeof text,
            win::_("Detect the send card firmware network port output height does not support %d points, "
                   "please upgrade to the latest version to send card firmware!")
                .c_str(),
            static_cast<int>(txc.LCD_H));
        // Without a prompter the refusal still reaches the caller through status and the false
        // result.
        if (call.guard.prompter() != nullptr) call.guard.prompter()->Error(text, win::_("Prompt"));
        call.status.bMessageExist = true;
        call.status.szMessagestr = text;
        return false;
    }
    const auto resolution = ResolutionBytes(txc);
    const auto area = TxcAreaBytes(txc);
    const std::array<uint8_t, 1> frame = {frameByte};
    return WriteTwice(call, src, kResolutionAddress, resolution, both) &&
           WriteTwice(call, src, kTxcAreaAddress, area, both) &&
           WriteTwice(call, src, kFrameByteAddress, frame, both) &&
           WriteTxcResolutionMode(call, src, txc, {});
}

bool WriteSendCardOutputControl(TCommandCall& call, uint16_t src, const cfg::tag_TxcInfo& info, bool flag1,
                                bool flag0) {
    // The type comes from the device info here, whereas the area check above takes it from the
    // card record.
    const uint8_t value =
        OutputControlValue(flag1, flag0, OldVersionPortLimit(info.Control_Type), info.Version_Sub);
    return WriteControlRegister(call, src, kOutputControlRegister, value, 1, value);
}

}  // namespace kav::link
