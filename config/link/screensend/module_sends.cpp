/*
 * Writes one small block, selected by TModuleSend, to the receiving cards of a screen.
 * SendModuleSend walks the ports, SendModuleSendToPort chooses between a broadcast and single
 * cards, and WriteModuleSendCard writes the block and saves it if asked. Each port ends with a
 * control write whose bits depend on the kind, and it comes after all of the port's blocks.
 * args.written carries the record of written blocks from card to card and decides what is saved.
 */
#include "config/link/screensend/module_sends.h"

#include <array>

#include "config/link/cardblocks/card_writers.h"
#include "config/link/commands/command_codes.h"
#include "config/link/frame/encoding_helpers.h"
#include "config/link/screensend/screen_ports.h"
#include "config/link/screensend/screen_walk.h"
#include "config/link/search/device_search.h"
#include "config/model/common/numbers.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint32_t kPolarityAddress = 3;
constexpr uint32_t kRgbMuxAddress = 16;

// The index is the bit number: the register block sets bits 4 and 5, the other two kinds set bit 0
// only.
std::array<bool, 6> ControlBits(TModuleSend kind) {
    if (kind == TModuleSend::Pwm) return {false, false, false, false, true, true};
    return {true, false, false, false, false, false};
}

bool WriteBlock(TCommandCall& call, TModuleSend kind, const TScreenSendArgs& args, uint16_t expectedSrc) {
    const cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
    switch (kind) {
        case TModuleSend::Pwm:
            return WritePwmBlock(call, expectedSrc, screen.DPara(), args.scan);
        case TModuleSend::DaOe: {
            // The order is the memory order: OE goes to address 3 and DA to address 4.
            const std::array<uint8_t, 2> bytes = {screen.OE, screen.DA};
            return WriteNamedBlock(call, expectedSrc, kPolarityAddress, bytes, "MPARA_DA_OE");
        }
        case TModuleSend::RgbMux: {
            const std::array<uint8_t, 1> bytes = {
                PackRgbMux(screen.Red_MUX, screen.Green_MUX, screen.Blue_MUX)};
            return WriteNamedBlock(call, expectedSrc, kRgbMuxAddress, bytes, "MPARA_RGB_MUX");
        }
    }
    // Reached only by a value outside the enumeration; a new kind needs its own case above, or its
    // send fails here.
    return false;
}

void Progress(TCommandCall& call, TModuleSend kind, bool show, uint32_t done, uint32_t total) {
    // The polarity and multiplexing sends always show their progress.
    call.guard.ReportProgress(show || kind != TModuleSend::Pwm, done, total, call.wnd, call.status);
}

}  // namespace

bool WriteModuleSendCard(TCommandCall& call, TModuleSend kind, const TScreenSendArgs& args,
                         uint16_t expectedSrc, bool showProgress) {
    // The total is needed before the write, so the flag is set on a snapshot and in the real
    // record only after success. If nothing else is marked, a save makes the total 2 + 1 = 3;
    // without a save it is 2.
    TBlockFlags saved = args.written.Snapshot();
    saved[Flag_MPARA] = true;
    const uint32_t total = 2 + (args.save ? static_cast<uint32_t>(CountTrueFlags(saved)) : 0);
    Progress(call, kind, showProgress, 1, total);
    if (!WriteBlock(call, kind, args, expectedSrc)) return false;
    Progress(call, kind, showProgress, 2, total);
    // Must come before SaveSelection, which draws on this record. Without a save the mark remains,
    // so a later save can pick the block up.
    args.written.Set(Flag_MPARA);
    if (!args.save) return true;
    return SaveBlocksToFlash(call, expectedSrc, args.written.SaveSelection(false), true, 2, total);
}

bool SendModuleSendToPort(TCommandCall& call, TModuleSend kind, const TScreenSendArgs& args,
                          const cfg::tag_PortCardInfo& port) {
    const TPlaceTexts place = PlaceTexts(call.link, args.screenIndex, port);
    const std::string portText = ScreenPortText(args.stepText, place);
    // On a broadcast only this card's reply is awaited; with start address 1 and 8 cards it is
    // card 8.
    const auto lastCard = static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1);
    const auto broadcast = static_cast<uint16_t>(port.StartAddr + kAllCardsOfPort);
    // A lone screen owns every card of the port, so one broadcast does. Otherwise only the cards
    // counted for this screen are written, each answering for itself.
    if (args.tx.ScreenCount() == 1) {
        PostStatusText(call, portText + win::_(",please wait ..."));
        call.packet.SetDst_addr(broadcast);
        call.link.nReadWaitTimeOut = port.RxcCount * kCardWriteWaitMs;
        if (!WriteModuleSendCard(call, kind, args, lastCard, true)) {
            ReportFailed(call, portText);
            return false;
        }
    } else {
        cfg::TScreen& screen = args.tx.GetScreen(args.screenIndex);
        const TScreenPortStart start = ScreenPortStart(args.screenIndex, static_cast<int>(port.TxcOrd),
                                                       static_cast<int>(port.PortOrd), args.tx, call.link);
        const uint32_t count =
            CountPortRxcs(static_cast<int>(port.TxcOrd), static_cast<int>(port.PortOrd), screen);
        for (uint32_t n = 1; n <= count; ++n) {
            const std::string cardText =
                ScreenCardText(args.stepText, place, static_cast<int>(start.cardsBefore + n));
            PostStatusText(call, cardText + win::_(",please wait ..."));
            // n is 1 for the first card, hence the minus 1: start address 9 and n = 3 give 11.
            const auto address = static_cast<uint16_t>(start.address + n - 1);
            call.packet.SetDst_addr(address);
            call.link.nReadWaitTimeOut = kCardWriteWaitMs;
            if (!WriteModuleSendCard(call, kind, args, address, false)) {
                ReportFailed(call, cardText);
                return false;
            }
        }
    }
    // Both ways meet here. The card loop has left a single address and a short wait in the call,
    // so both are set again for the whole port.
    PostStatusText(call, portText + win::_(",please wait ..."));
    call.packet.SetDst_addr(broadcast);
    call.link.nReadWaitTimeOut = port.RxcCount * kCardWriteWaitMs;
    // Sent once per port and only after every block was accepted, since each failure above returns
    // early.
    if (!SetControlBits(call, lastCard, ControlBits(kind))) {
        ReportFailed(call, portText);
        return false;
    }
    return true;
}

bool SendModuleSend(TCommandCall& call, const TControllerLookup& catalog, TModuleSend kind,
                    const TScreenSendArgs& args) {
    TScreenWalkOptions options;
    options.stepText = args.stepText;
    // The mark is cleared per finished device, not per card, so the cards still to come keep it in
    // their save selection. The register block keeps its mark even after a save.
    if (kind != TModuleSend::Pwm && args.save) {
        // The saved block 0 is in flash now: nothing of it waits for a save any more.
        options.afterDeviceSuccess = [&args] { args.written.Clear(Flag_MPARA); };
    }
    return WalkScreenPorts(call, catalog, args.tx, args.screenIndex, options,
                           [&](TCommandCall& c, const cfg::tag_PortCardInfo& port, uint16_t) {
                               return SendModuleSendToPort(c, kind, args, port);
                           });
}

}  // namespace kav::link
