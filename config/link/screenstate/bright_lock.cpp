/*
 * Sets the brightness level or the lock state of receiving cards, one port at a time. The two
 * outer sends let WalkReceiverPorts find the ports and pass each one to a port function, which
 * addresses all its cards at once and awaits the reply of the last card. Brightness takes a memory
 * write, a save to flash if asked for, and then a control write that applies it; the lock is one
 * masked register write. The call object is shared by all steps and carries the target address,
 * the reply wait and the status text, so these are set before an exchange.
 */
#include "config/link/screenstate/bright_lock.h"

#include <array>

#include "config/link/commands/command_codes.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/link/search/device_search.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr std::size_t kUserBlockFlag = 3;  // USER is the fourth of the block flags (block code 9)
constexpr std::size_t kApplyBit = 3;       // register 1, bit 3

// The wait grows with the number of cards on the port, so address and wait are set together for
// the same port.
void AddressPort(TCommandCall& call, const cfg::tag_PortCardInfo& port) {
    call.packet.SetDst_addr(PortGroupAddress(port));
    call.link.nReadWaitTimeOut = port.RxcCount * kPortWriteWaitPerCardMs;
}

}  // namespace

bool WriteBrightLevel(TCommandCall& call, uint16_t replyAddr, const std::string& /*prefix*/, uint8_t level,
                      bool save) {
    call.guard.ReportProgress(true, 1, 2, call.wnd, call.status);
    // Two bytes are written, the level first and a zero after it.
    const std::array<uint8_t, 2> data = {level, 0};
    if (!WriteMemoryBlock(call, replyAddr, kBrightLevelAddress, data)) return false;
    call.guard.ReportProgress(true, 2, 2, call.wnd, call.status);
    if (!save) return true;
    std::array<bool, 15> blocks{};
    // Only the USER block is marked, so saving the level leaves the other blocks in flash as they
    // are.
    blocks[kUserBlockFlag] = true;
    return SaveBlocksToFlash(call, replyAddr, blocks, false, 0, 1);
}

bool WriteScreenLockFlag(TCommandCall& call, uint16_t replyAddr, bool lock) {
    // The mask 0x06 limits the change to bits 1 and 2. Locking writes 0x02 there; unlocking writes
    // 0 and so clears both bits.
    return WriteControlRegister(call, replyAddr, kRouteRegister, kLockMask, 0, lock ? kLockValue : 0);
}

bool SendBrightLevelToPort(TCommandCall& call, uint16_t lastCard, const std::string& prefix,
                           const cfg::tag_PortCardInfo& port, uint8_t level, bool save) {
    const std::string text = PortProgressText(call.link, prefix, port);
    const auto fail = [&] {
        // A message already recorded by a lower step is kept, as it says more than the general
        // text.
        if (!call.status.bMessageExist) call.status.szMessagestr = text + win::_(" failed!");
        call.guard.PostStatus(call.wnd, call.status);
        return false;
    };
    call.status.szMessagestr = text + win::_(",please wait ...");
    AddressPort(call, port);
    if (!WriteBrightLevel(call, lastCard, prefix, level, save)) return fail();
    call.status.szMessagestr = text + win::_(",please wait ...");
    // Set again for the apply command, so that it does not depend on what the write and the save
    // left in the call.
    AddressPort(call, port);
    std::array<bool, 6> apply{};
    // Only bit 3 is requested, and only after the write succeeded, so a failed write is never
    // followed by an apply.
    apply[kApplyBit] = true;
    if (!SetControlBits(call, lastCard, apply)) return fail();
    return true;
}

bool SendScreenLockToPort(TCommandCall& call, uint16_t lastCard, const std::string& prefix,
                          const cfg::tag_PortCardInfo& port, bool lock) {
    const std::string text = PortProgressText(call.link, prefix, port);
    call.packet.SetController_Class(kClassReceivingCard);
    call.link.nReadWaitTimeOut = port.RxcCount * kPortWriteWaitPerCardMs;
    PostStatusText(call, text + win::_(",please wait ..."));
    call.packet.SetDst_addr(PortGroupAddress(port));
    // There is no apply step here: the register write is the whole change.
    if (!WriteScreenLockFlag(call, lastCard, lock)) {
        PostStatusText(call, text + win::_(" failed!"));
        return false;
    }
    return true;
}

bool SendBrightLevel(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                     uint8_t level) {
    return WalkReceiverPorts(
        call, catalog, {prefix, true}, [&](TCommandCall& c, const cfg::tag_PortCardInfo& port) {
            // Save is always true on this path, so the level goes to flash on every port that is
            // written.
            return SendBrightLevelToPort(c, LastCardAddress(port), prefix, port, level, true);
        });
}

bool SendScreenLock(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                    bool lock) {
    return WalkReceiverPorts(call, catalog, {prefix, false},
                             [&](TCommandCall& c, const cfg::tag_PortCardInfo& port) {
                                 return SendScreenLockToPort(c, LastCardAddress(port), prefix, port, lock);
                             });
}

}  // namespace kav::link
