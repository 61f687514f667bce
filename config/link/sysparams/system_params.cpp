/*
 * Writes the connection parameters that tell receiving cards their place in the screen, either for
 * one chosen port or for all screens on all devices. Both ways search the link, compare the cards
 * found with the cards needed, and hand the number that may be written to the same port writer.
 * That writer goes card by card and ends with one control write for the whole port. The
 * whole-system send also locks the screen on links with sending devices, writes the device areas
 * unless they are custom, and finishes with the configuration backup.
 */
#include "config/link/sysparams/system_params.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "config/link/backup/config_backup.h"
#include "config/link/cardblocks/card_writers.h"
#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/screencheck/screen_validation.h"
#include "config/link/screensend/screen_ports.h"
#include "config/link/screensend/screen_walk.h"
#include "config/link/screenstate/bright_lock.h"
#include "config/link/search/device_search.h"
#include "config/link/sysparams/card_count.h"
#include "config/link/txcarea/txc_area.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// The wait for one card; the write to a whole port multiplies it by the number of cards found.
constexpr uint32_t kCardWaitMs = 3600;
// Bits 0 and 1 of control register 1.
constexpr std::array<bool, 6> kSparaControlBits = {true, true, false, false, false, false};
// The number of port indexes tried when looking for screens on a device, before its real port list
// is walked.
constexpr int kPortsPerDevice = 4;

bool Vertical(const cfg::TScreen& screen) {
    return screen.RouteSeq == 2 || screen.RouteSeq == 3;
}

// The screen's size along its route: routes up to 1 take the width, 2 and 3 the height, and others
// 0. Route 2 on a screen 1920 wide and 1080 high gives 1080.
uint16_t SizeValue(cfg::TScreen& screen) {
    if (screen.RouteSeq <= 1) return static_cast<uint16_t>(screen.GetMaxWidth());
    return Vertical(screen) ? static_cast<uint16_t>(screen.GetMaxHeight()) : 0;
}

// The same choice for a single card; it must follow the same route rule as the screen's size, or
// the two would measure different directions.
uint16_t CardExtent(const cfg::TScreen& screen, const cfg::TRxc& card) {
    if (screen.RouteSeq <= 1) return static_cast<uint16_t>(card.Width);
    return Vertical(screen) ? static_cast<uint16_t>(card.Height) : 0;
}

void ReConfirm(TCommandCall& call, const std::string& message) {
    // An earlier message is kept, and the post below then shows that one instead.
    if (!call.status.bMessageExist) {
        call.status.szMessagestr = message + win::_(" please re-confirm!");
        call.status.bMessageExist = true;
    }
    call.status.bShowString = true;
    call.guard.PostStatus(call.wnd, call.status);
    call.status.bShowString = false;
}

bool OperatorGoesOn(TCommandCall& call, const std::string& message) {
    win::Prompter* prompter = call.guard.prompter();
    const win::PromptRequest request{message + win::_(" continue?"), win::_("Prompt"),
                                     win::PromptButtons::OkCancel, win::PromptIcon::Warning};
    // Without a prompter nobody can be asked, so the default answer for these buttons decides.
    const win::PromptResult answer =
        prompter != nullptr ? prompter->Ask(request) : win::DefaultAnswer(request.buttons);
    return answer == win::PromptResult::Ok;
}

// The cards of the port to write under the card-count rule; nothing when the send must stop.
// `consent`: the operator already agreed to go on with short ports in this operation.
std::optional<uint32_t> CardsToWrite(TCommandCall& call, uint32_t count, uint32_t needed,
                                     const cfg::tag_PortCardInfo& port, bool askOnce, bool& consent) {
    // With count 4, needed 10 and found 8, two cards may be written after the operator agrees.
    // With enough cards, all of count is returned and nothing is asked.
    const TCardCount judged = JudgeCardCount(count, needed, port.RxcCount);
    if (!judged.shortOfCards) return count;
    const std::string message =
        CardCountMessage(call.link, static_cast<int>(port.TxcOrd) + 1, static_cast<int>(port.PortOrd) + 1);
    // When not even one card could be written, the send of a single port stops without a question.
    // The whole-system send still asks, because other ports may have work to do.
    if (judged.writable < 1 && !askOnce) {
        ReConfirm(call, message);
        return std::nullopt;
    }
    // With askOnce, a consent given for one short port holds for the later ones, so the operator
    // is not asked at each port.
    if (!(askOnce && consent)) {
        if (!OperatorGoesOn(call, message)) {
            ReConfirm(call, message);
            return std::nullopt;
        }
        consent = true;
    }
    // An agreed port with nothing writable gives 0, which is not the same as no value: 0 lets the
    // walk go on, no value ends it.
    return judged.writable < 1 ? 0u : static_cast<uint32_t>(judged.writable);
}

void PostResult(TCommandCall& call, const std::string& prefix, bool ok) {
    if (ok) {
        call.status.szMessagestr = prefix + win::_(" successfully!");
    } else if (!call.status.bMessageExist) {
        call.status.szMessagestr = prefix + win::_(" failed!");
    }
    call.guard.PostStatus(call.wnd, call.status);
}

void NoCardsSet(TCommandCall& call) {
    ReportMessage(call, win::_("The software is not set receiver card, please re-confirm!"));
}

uint32_t ScreenCardsOnPort(cfg::TTx& tx, int screenIndex, int device, int port) {
    return CountPortRxcs(device, port, tx.GetScreen(screenIndex));
}

// The cards that must be on the cable up to the screen's last card on the port.
uint32_t NeededCards(const cfg::TTx& tx, int screenIndex, int device, const cfg::tag_PortCardInfo& port,
                     uint32_t count) {
    // The screen's first address on this port. Cards of other screens may sit before it on the
    // same cable, so count alone would be too low.
    const uint16_t first =
        PortFirstRxcAddress(screenIndex, device, static_cast<int>(port.PortOrd), tx, 0, false, false);
    // With StartAddr 1, first address 5 and count 4, eight cards must be on the cable. The signed
    // 64-bit sum allows a negative result, which becomes 0.
    const int64_t needed = static_cast<int64_t>(first) + count - port.StartAddr;
    return needed > 0 ? static_cast<uint32_t>(needed) : 0;
}

// The Nic_Mode half of both sends: the one port of the gigabit card.
bool SendGigabitPort(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                     cfg::TTx& tx, int screenIndex, bool wholeSystem) {
    const uint32_t count = ScreenCardsOnPort(tx, screenIndex, 0, 0);
    if (count == 0) {
        NoCardsSet(call);
        return false;
    }
    cfg::tag_PortCardInfo port;
    // An empty port is refused here, so the last card's address computed below cannot fall before
    // StartAddr.
    if (!SearchReceiverCards(call, catalog, false, false, true, port) || port.RxcCount == 0) {
        ReportMessage(call, win::_("Did not search the receiver card!"));
        return false;
    }
    // The whole-system send works out the cards before this screen from the addresses. The
    // single-port send takes them from the link's SkipRxcCount: 4 cards with 2 skipped need 6.
    const uint32_t needed =
        wholeSystem ? NeededCards(tx, screenIndex, 0, port, count) : count + call.link.SkipRxcCount;
    bool consent = false;
    const auto write = CardsToWrite(call, count, needed, port, false, consent);
    if (!write) return false;
    call.packet.SetController_Class(kClassReceivingCard);
    // The last card's address is StartAddr + RxcCount - 1, so StartAddr 1 with 8 cards gives 8.
    return SendSparaToPortCards(call, tx, screenIndex, prefix,
                                static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1), port,
                                SizeValue(tx.GetScreen(screenIndex)), *write);
}

// Locks the screen for the life of the send and unlocks it however the send ends, keeping the message.
class TScreenLockScope {
  public:
    TScreenLockScope(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix)
        : call_(call), catalog_(catalog), prefix_(prefix) {
        // Taken only after the caller's device search, since locking needs the link in use for the
        // send.
        SendScreenLock(call_, catalog_, prefix_, true);
    }
    ~TScreenLockScope() {
        // Unlocking works on the same status, so the result message set before the end of the
        // scope is kept and posted again after it.
        const cfg::tag_SendStatus kept = call_.status;
        SendScreenLock(call_, catalog_, prefix_, false);
        call_.status.szMessagestr = kept.szMessagestr;
        call_.status.bMessageExist = kept.bMessageExist;
        call_.guard.PostStatus(call_.wnd, call_.status);
    }
    TScreenLockScope(const TScreenLockScope&) = delete;
    TScreenLockScope& operator=(const TScreenLockScope&) = delete;

  private:
    // A stack object of the thread that holds the link for the send.
    TCommandCall& call_;
    // Held by reference like the call, so both must outlive the scope; the prefix is a copy.
    const TControllerLookup& catalog_;
    std::string prefix_;
};

// One sending device of one screen: its area (unless set by hand), then the screen's ports.
bool SendDeviceOfScreen(TCommandCall& call, cfg::TTx& tx, int screen, int sizeScreen,
                        const std::string& prefix, const TDeviceSearch& search, std::size_t i,
                        bool& consent) {
    const cfg::tag_TxcInfo& device = search.Devices[i];
    // This returns before anything was selected, so there is no device to leave, and true lets the
    // walk go on with the next one.
    if (!SelectSendDevice(call, device, search.CascadeFound)) return true;  // passed over
    SetLinkTarget(static_cast<uint32_t>(i), 0, call.link);
    bool result = true;
    // Areas set by hand are left as they are, and a device beyond the configuration's records has
    // no area to be given.
    if (!tx.TxcArea_Custom && static_cast<int>(i) < tx.TxcCount()) {
        call.packet.SetDst_addr(device.Addr);
        result = WriteSendCardArea(call, kSendDeviceAddress, device, false, tx.FPS_Half_Flag,
                                   tx.GetTxc(static_cast<int>(i))) &&
                 WriteSendCardOutputControl(call, kSendDeviceAddress, device, false, true);
        if (result) SaveBlock0ToFlash(call, kSendDeviceAddress);
    }
    // After a failed area write the ports are skipped, but the device is still left properly at
    // the end.
    if (result) {
        call.packet.SetDst_addr(device.Addr);
        // The route bit is set while the packet is addressed to the sending device; afterwards the
        // class changes so that the port writes reach receiving cards.
        SetRouteBit(call, false, true);
        call.packet.SetController_Class(kClassReceivingCard);
        call.link.nReadWaitTimeOut = kCardWaitMs;
        for (std::size_t j = 0; result && j < device.ary_tagPortCardInfo.size(); ++j) {
            const uint32_t count = ScreenCardsOnPort(tx, screen, static_cast<int>(i), static_cast<int>(j));
            // A port without cards of this screen is passed over, so it causes no question about
            // missing cards.
            if (count == 0) continue;
            const cfg::tag_PortCardInfo& port = device.ary_tagPortCardInfo[j];
            const auto write = CardsToWrite(
                call, count, NeededCards(tx, screen, static_cast<int>(i), port, count), port, true, consent);
            if (!write) {
                result = false;
                break;
            }
            // Points the link at the port that is about to be written; until now it named port 0
            // of this device.
            SetLinkTarget(static_cast<uint32_t>(i), static_cast<uint32_t>(j), call.link);
            result = SendSparaToPortCards(call, tx, screen, prefix,
                                          static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1), port,
                                          SizeValue(tx.GetScreen(sizeScreen)), *write);
        }
    }
    // Reached with good and bad results alike, so that a selected device is not left routing when
    // the next one is taken.
    LeaveSendDevice(call, device);
    return result;
}

}  // namespace

// Writes card numbers 1 to count on one port and then sets control bits for the port as a whole.
// The caller must already have selected the sending device and set up its route, where the link
// has one. It stops at the first card that fails, and then the port's control bits are not
// written.
bool SendSparaToPortCards(TCommandCall& call, cfg::TTx& tx, int screenIndex, const std::string& prefix,
                          uint16_t lastCard, const cfg::tag_PortCardInfo& port, uint16_t sizeValue,
                          uint32_t count) {
    const cfg::TScreen& screen = tx.GetScreen(screenIndex);
    const TPlaceTexts place = PlaceTexts(call.link, screenIndex, port);
    call.packet.SetSrc_addr(kPcAddress);
    call.packet.SetController_Class(kClassReceivingCard);
    call.link.nReadWaitTimeOut = kCardWaitMs;
    // Card positions in the configuration belong to the screen, while the card needs them relative
    // to its port.
    const TPortOrigin origin =
        PortOrigin(tx, call.link, static_cast<int>(port.TxcOrd), static_cast<int>(port.PortOrd));
    // The walk goes by number, not by list position, so a reduced count leaves out the highest
    // numbers. A count of 0 skips the loop and with it the division by count.
    for (uint32_t k = 1; k <= count; ++k) {
        const cfg::TRxc* card =
            FindNumberedRxc(k, static_cast<int>(port.TxcOrd), static_cast<int>(port.PortOrd), screen);
        // A gap in the numbering is no error.
        if (card == nullptr) continue;
        const std::string text = ScreenCardText(prefix, place, static_cast<int>(k));
        // Progress starts anew for each port: card 1 of 4 shows 25, card 4 shows 100.
        call.status.nPercentValue =
            static_cast<uint32_t>(std::lround(static_cast<double>(k) / count * 100.0));
        PostStatusText(call, text + win::_(",please wait ..."));
        const auto address = static_cast<uint16_t>(card->RealOrd);
        call.packet.SetDst_addr(address);
        TSparaValues values;
        values.flagA = static_cast<uint8_t>(port.TxcOrd);
        values.flagB = static_cast<uint8_t>(port.PortOrd);
        values.wordC = static_cast<uint16_t>(screenIndex);
        values.realOrd = static_cast<uint16_t>(card->RealOrd);
        // A card at X 640 on a port with origin 512 is written as 128. On the gigabit link the
        // origin is 0, so X goes out unchanged.
        values.offsetX = static_cast<uint16_t>(card->X - origin.x);
        values.offsetY = static_cast<uint16_t>(card->Y - origin.y);
        values.width = static_cast<uint16_t>(card->Width);
        values.height = static_cast<uint16_t>(card->Height);
        values.maxExtent = sizeValue;
        if (!WriteSparaBlock(call, address, values) || !WriteChMux(call, address, card->Rxc_ChMux())) {
            ReportFailed(call, text);
            return false;
        }
        if (!WriteDataOffsetTable(call, address, card->Data_Offset_Ch, card->Data_Offset) ||
            !WriteDoors(call, address, screen, CardExtent(screen, *card), *card))
            return false;
        // The flags choose the blocks to save; the ones left false are not asked to be saved.
        // Saving per card keeps what was just written over a power loss.
        std::array<bool, 15> blocks{};
        blocks[0] = blocks[1] = true;  // MPARA and SPARA
        if (!SaveBlocksToFlash(call, address, blocks, false, 0, 2)) {
            ReportFailed(call, text);
            return false;
        }
    }
    const std::string text = ScreenPortText(prefix, place);
    PostStatusText(call, text + win::_(",please wait ..."));
    // The packet now goes to the address that stands for all cards of the port, while the call
    // below is given the address of the last card.
    call.packet.SetDst_addr(static_cast<uint16_t>(port.StartAddr + kAllCardsOfPort));
    // The wait grows with the cable: 8 found cards give 8 * 3600 = 28800 ms. It counts the cards
    // found, not the cards written.
    call.link.nReadWaitTimeOut = port.RxcCount * kCardWaitMs;
    if (!SetControlBits(call, lastCard, kSparaControlBits)) {
        ReportFailed(call, text);
        return false;
    }
    return true;
}

// Sends the screen's cards on the one port chosen in the link, without a screen lock, area write
// or backup. Link modes other than the three handled here return true with nothing sent.
bool SendPortSystemParameters(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                              cfg::TTx& tx, int screenIndex) {
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    if (screenIndex < 0 || screenIndex >= tx.ScreenCount()) return false;
    bool ok = false;
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        ok = SendGigabitPort(call, catalog, prefix, tx, screenIndex, false);
    } else if (call.link.Tx_Mode == cfg::Sync_Mode || call.link.Tx_Mode == cfg::QIV_Mode) {
        cfg::TScreen& screen = tx.GetScreen(screenIndex);
        if (screen.RxcCount() == 0) {
            NoCardsSet(call);
            return false;
        }
        TDeviceSearch search;
        // False with Found set means that there are still devices to work with, so the chosen one
        // is looked up below.
        if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) return false;
        const auto deviceIndex = static_cast<int>(call.link.CurTxcOrd);
        const auto portIndex = static_cast<int>(call.link.CurPortOrd);
        const uint32_t count = CountPortRxcs(deviceIndex, portIndex, screen);
        // The device index is checked before its port list is read, so these conditions must keep
        // their order.
        if (count == 0 || static_cast<std::size_t>(deviceIndex) >= search.Devices.size() ||
            static_cast<std::size_t>(portIndex) >= search.Devices[deviceIndex].ary_tagPortCardInfo.size()) {
            char text[512];
            std::snprintf(text, sizeof text,
                          win::_("Send card %d port %d did not find the corresponding receiver card, please "
                                 "re-confirm.")
                              .c_str(),
                          deviceIndex + 1, portIndex + 1);
            ReportMessage(call, text);
            return false;
        }
        const cfg::tag_TxcInfo& device = search.Devices[deviceIndex];
        if (!SelectSendDevice(call, device, search.CascadeFound)) return false;
        call.packet.SetController_Class(kClassReceivingCard);
        call.link.nReadWaitTimeOut = kCardWaitMs;
        const cfg::tag_PortCardInfo& port = device.ary_tagPortCardInfo[portIndex];
        bool consent = false;
        // The cards skipped on the cable are part of the need: with 4 cards and 2 skipped, 6 must
        // be found. A single port has no later question to save, so askOnce is off.
        const auto write = CardsToWrite(call, count, count + call.link.SkipRxcCount, port, false, consent);
        // Without a value, ok stays false and the message already set is the one that gets posted.
        if (write) {
            SetLinkTarget(call.link.CurTxcOrd, call.link.CurPortOrd, call.link);
            ok = SendSparaToPortCards(call, tx, screenIndex, prefix,
                                      static_cast<uint16_t>(port.StartAddr + port.RxcCount - 1), port,
                                      SizeValue(screen), *write);
        }
    } else {
        return true;
    }
    PostResult(call, prefix, ok);
    return ok;
}

// Walks all screens over all found devices, though the index given must name an existing screen.
// The first failure ends both loops, and the backup is written only when all of them went well.
bool SendSystemParameters(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                          cfg::TTx& tx, int screenIndex) {
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    if (screenIndex < 0 || screenIndex >= tx.ScreenCount()) return false;
    bool ok = true;
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        ok = SendGigabitPort(call, catalog, prefix, tx, screenIndex, true);
    } else if (call.link.Tx_Mode == cfg::Sync_Mode || call.link.Tx_Mode == cfg::QIV_Mode) {
        if (tx.GetScreen(screenIndex).RxcCount() == 0) {
            NoCardsSet(call);
            return false;
        }
        TDeviceSearch search;
        if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) return false;
        // Lives to the end of this branch, so the backup and the result post still happen under
        // the lock. The unlock then runs on return and keeps that result message.
        TScreenLockScope lock(call, catalog, prefix);
        // Declared outside both loops, so one consent covers the short ports of all screens and
        // devices.
        bool consent = false;
        for (int s = 0; ok && s < tx.ScreenCount(); ++s) {
            for (std::size_t i = 0; ok && i < search.Devices.size(); ++i) {
                bool carries = false;
                // Devices that carry nothing of this screen are not selected at all, so neither
                // their area nor their cards are written in this pass.
                for (int j = 0; j < kPortsPerDevice; ++j)
                    carries = ScreenCardsOnPort(tx, s, static_cast<int>(i), j) > 0 || carries;
                if (!carries) continue;
                ok = SendDeviceOfScreen(call, tx, s, screenIndex, prefix, search, i, consent);
            }
        }
        if (ok) ok = BackupConfigToFlash(call, catalog, prefix, tx);
        PostResult(call, prefix, ok);
        return ok;
    } else {
        return true;
    }
    // Only the gigabit link gets here, as the branch above returns by itself. The backup again
    // depends on a successful port write.
    if (ok) ok = BackupConfigToFlash(call, catalog, prefix, tx);
    PostResult(call, prefix, ok);
    return ok;
}

}  // namespace kav::link
