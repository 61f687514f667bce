// Saving and reloading parameter blocks, and restarting a controller.
#include "config/link/commands/command_primitives.h"
#include "config/link/commands/exchange.h"

#include <algorithm>
#include <chrono>

namespace kav::link {

using detail::Exchange;

namespace {

// Block codes in the order of the flags: MPARA, SPARA, DPARA, USER, GAM_R, GAM_G, GAM_B, STable, ETable,
// RSTable, RowOrder, then the four further blocks.
constexpr std::array<uint8_t, 15> kFlagBlockCodes = {0, 1, 2, 9, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14};

// Reload and save differ only in the command byte; the data is the block code followed by a zero.
// The reply's content is not passed on, just whether the exchange succeeded.
bool SendBlockCommand(TCommandCall& call, uint16_t expectedSrc, uint8_t command, uint8_t code) {
    const std::array<uint8_t, 2> data = {code, 0};
    TPhy1Packet reply;
    return Exchange(call, expectedSrc, command, data, reply);
}

}  // namespace

int CountTrueFlags(const TBlockFlags& flags) {
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

// The position of a flag selects the code, so flags 0 and 3 give the codes 0 and 9. The loop is
// bounded by both lengths: eleven flags never reach blocks 11 to 14, and flags beyond the
// fifteenth are ignored.
std::vector<uint8_t> ChosenBlockCodes(std::span<const bool> flags) {
    std::vector<uint8_t> codes;
    for (std::size_t i = 0; i < flags.size() && i < kFlagBlockCodes.size(); ++i) {
        if (flags[i]) codes.push_back(kFlagBlockCodes[i]);
    }
    return codes;
}

// With `all` the flags are not looked at. Without it and with no flag set, nothing is sent and the
// result is true.
bool ReloadBlocksFromFlash(TCommandCall& call, uint16_t expectedSrc, const TBlockFlags& flags, bool all) {
    if (all) return SendBlockCommand(call, expectedSrc, kCmdBlockReload, Block_All);
    for (uint8_t code : ChosenBlockCodes(flags)) {
        if (!SendBlockCommand(call, expectedSrc, kCmdBlockReload, code)) return false;
    }
    return true;
}

bool ReloadBlock0FromFlash(TCommandCall& call, uint16_t expectedSrc) {
    return SendBlockCommand(call, expectedSrc, kCmdBlockReload, Block_MPARA);
}

bool SaveBlocksToFlash(TCommandCall& call, uint16_t expectedSrc, const std::array<bool, 15>& flags,
                       bool showProgress, uint32_t progressStart, uint32_t progressTotal) {
    uint32_t sent = 0;
    for (uint8_t code : ChosenBlockCodes(flags)) {
        ++sent;
        // Reported before the command goes out, so a block that then fails has already been
        // counted. With a start of 11 and a total of 17, the third chosen block shows 14 of 17.
        call.guard.ReportProgress(showProgress, progressStart + sent, progressTotal, call.wnd, call.status);
        // Blocks saved before the failure stay saved; nothing is rolled back.
        if (!SendBlockCommand(call, expectedSrc, kCmdBlockSave, code)) return false;
    }
    return true;
}

bool SaveBlock0ToFlash(TCommandCall& call, uint16_t expectedSrc) {
    return SendBlockCommand(call, expectedSrc, kCmdBlockSave, Block_MPARA);
}

bool RestartController(TCommandCall& call, uint16_t expectedSrc, int dataKind, bool alternative,
                       uint32_t waitMs, uint16_t routeAddress, bool clearRoute,
                       const ReceiverSearch& searchReceivers) {
    std::vector<uint8_t> data;
    if (dataKind == 1) data.push_back(alternative ? 3 : 2);
    TPhy1Packet reply;
    // Returns before the packet is changed, so the caller's destination and class need no
    // restoring here.
    if (!Exchange(call, expectedSrc, kCmdRestart, data, reply)) return false;

    const bool console = call.guard.QIVConsoleActive;
    const bool serialMode = call.link.Tx_Mode == cfg::Sync_Mode || call.link.Tx_Mode == cfg::QIV_Mode;
    const bool routeHandling = clearRoute && serialMode && !console;
    // Both the route handling and the receiver search readdress the caller's packet, so its class
    // and destination are kept before either of them runs.
    const uint8_t savedClass = call.packet.Controller_Class();
    const uint16_t savedDst = call.packet.Dst_addr();
    if (routeHandling) {
        call.packet.SetController_Class(0);
        call.packet.SetDst_addr(routeAddress);
        SetRouteBit(call, true, false);
    }
    // A wait of 0 skips the search as well, so on the network card the result is then true without
    // any check for the cards.
    if (waitMs != 0) {
        call.guard.clock().SleepFor(std::chrono::milliseconds(waitMs));
        if (call.link.Tx_Mode == cfg::Nic_Mode && !console) {
            // Without a search nothing confirms that the cards came back: the restart fails.
            // The search leaves the packet addressed to the receiving cards: the caller's card again.
            const bool found = searchReceivers && searchReceivers(call);
            call.packet.SetDst_addr(savedDst);
            call.packet.SetController_Class(savedClass);
            // This return cannot leave the route bit cleared: route handling needs a serial mode,
            // and this branch runs in network card mode only.
            if (!found) return false;
        }
    }
    if (routeHandling) {
        // Sent while the packet still has class 0 and the route address; the caller's values are
        // put back only afterwards.
        SetRouteBit(call, false, true);
        call.packet.SetController_Class(savedClass);
        call.packet.SetDst_addr(savedDst);
    }
    return true;
}

}  // namespace kav::link
