/*
 * Switches frame counting on and off over a link and turns the counters into records for the
 * window. Start and stop share SwitchCounting, which goes straight to one port's cards in Nic_Mode
 * and otherwise walks the send devices found, treating the device and then its ports. Reading
 * takes the device's record first, because its counter is the reference for the loss stored in the
 * records of the cards behind it. The TCommandCall is shared by these steps: helpers leave their
 * controller class, destination address and read timeout in it, so code that changes target must
 * set them again.
 */
#include "config/link/statistics/comm_statistics.h"

#include "config/link/commands/command_codes.h"
#include "config/link/commands/exchange.h"
#include "config/link/guard/fault_target.h"
#include "config/link/opsupport/op_support.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/link/search/device_search.h"
#include "config/link/worker/worker_request.h"
#include "config/model/common/numbers.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// Low byte first: 0x0102 is stored as 0x02, 0x01. The caller must leave room for two bytes, as the
// index is not checked.
void Put16(TStatisticsRecord& r, std::size_t at, uint16_t v) {
    r[at] = static_cast<uint8_t>(v);
    r[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Copies reply bytes [from, from + count) to the record where the reply has them.
void CopyReply(TStatisticsRecord& r, std::size_t at, std::span<const uint8_t> reply, std::size_t from,
               std::size_t count) {
    // The bound is tested against the reply, not the record, so a short reply leaves the rest of
    // the target bytes as they were, which is zero in the builders below.
    for (std::size_t i = 0; i < count && from + i < reply.size(); ++i)
        r[at + i] = reply[from + i];
}

// Replaces the contents of reply on success and leaves them untouched when the exchange fails.
bool ReadStatistics(TCommandCall& call, uint16_t expectedSrc, std::vector<uint8_t>& reply) {
    TPhy1Packet answer;
    if (!detail::Exchange(call, expectedSrc, kCmdStatistics, {}, answer)) return false;
    reply.assign(answer.Data().begin(), answer.Data().end());
    return true;
}

void SendRecord(TCommandCall& call, const TStatisticsRecord& record) {
    call.status.bReadData = true;
    call.guard.PostStatus(call.wnd, call.status, TReportRecord{kReportStatistics, record});
    call.status.bReadData = false;
}

// The ordinals count from 0 and the shown numbers from 1, so TxcOrd 0 with PortOrd 1 reads as
// device 1, Port 2.
std::string PortPlace(const TCommunication& link, const cfg::tag_PortCardInfo& port) {
    return "( " + DeviceText(link, port.TxcOrd + 1) + ", " + NumberedText("Port %d", port.PortOrd + 1) + " )";
}

// Counting bits of every card of a port: stop and clear, or start.
bool SetPortStatisticsBits(TCommandCall& call, bool pulse, bool count, bool pulseBit1, uint8_t countValue,
                           const cfg::tag_PortCardInfo& port, const std::string& text) {
    call.packet.SetController_Class(kClassReceivingCard);
    call.packet.SetDst_addr(PortGroupAddress(port));
    // One write is addressed to the whole port group, so the wait grows with the number of cards
    // on the port.
    call.link.nReadWaitTimeOut = port.RxcCount * kPortWriteWaitPerCardMs;
    bool ok = true;
    // The count write goes before the pulse, so counting has stopped by the time the counters are
    // cleared. If it fails, the pulse is not sent. countValue has no effect without count, nor
    // pulseBit1 without pulse.
    if (count) ok = WriteRegister3Bits(call, LastCardAddress(port), false, true, false, countValue);
    if (ok && pulse) ok = WriteRegister3Bits(call, LastCardAddress(port), true, false, pulseBit1, 0);
    if (!ok) {
        const std::string place = call.link.Tx_Mode == cfg::Nic_Mode ? "" : PortPlace(call.link, port);
        PostFailureOnce(call, text + place + win::_(" failed!"));
    }
    return ok;
}

// Reads the cards of one port in address order, sending a record for each card that answers and
// ending at the first that does not. Records sent before the failure stay sent. A port with no
// cards sends nothing and succeeds.
bool ReadPortCommStatistics(TCommandCall& call, const std::string& text, uint32_t sendCounter,
                            const cfg::tag_PortCardInfo& port) {
    call.packet.SetController_Class(kClassReceivingCard);
    for (uint16_t b = 1; b <= port.RxcCount; ++b) {
        const std::string cardText = NumberedText("receiver card %d", b);
        const std::string step = call.link.Tx_Mode == cfg::Nic_Mode
                                     ? text + "( " + cardText + " )"
                                     : text + "( " + DeviceText(call.link, port.TxcOrd + 1) + ", " +
                                           NumberedText("Port %d", port.PortOrd + 1) + ", " + cardText + " )";
        // b counts from 1 while StartAddr is the first card's own address: with StartAddr 10, card
        // 3 is at 12.
        const auto address = static_cast<uint16_t>(port.StartAddr + b - 1);
        call.packet.SetDst_addr(address);
        // Progress is per port and starts afresh on the next one. 100.0 keeps the fraction for the
        // rounding: of eight cards, the first gives 12.5 and the fourth 50.
        call.status.nPercentValue = static_cast<uint32_t>(cfg::RoundHalfUp(b * 100.0 / port.RxcCount));
        PostStatusText(call, step + win::_(",please wait ..."));
        std::vector<uint8_t> reply;
        if (!ReadStatistics(call, address, reply)) return PostFailureOnce(call, step + win::_(" failed!"));
        // The record must be built before SetCardPlace runs, since the loss is computed from the
        // card counter already stored in it.
        TStatisticsRecord record = ReceivingCardStatistics(reply);
        SetCardPlace(record, static_cast<uint16_t>(port.TxcOrd + 1), static_cast<uint16_t>(port.PortOrd + 1),
                     b, sendCounter);
        PostStatusText(call, step + win::_(" successfully!"));
        SendRecord(call, record);
    }
    return true;
}

enum class Switch { Start, Stop };

// Nic_Mode variant: there is no send device to switch, just the one port that the search fills in.
bool SwitchOnGigabit(TCommandCall& call, const TControllerLookup& catalog, const std::string& text,
                     Switch how) {
    cfg::tag_PortCardInfo port;
    if (!SearchReceiverCards(call, catalog, false, false, true, port) || port.RxcCount == 0) {
        // A search error returns without the text below, which is meant for a search that ran but
        // found no cards.
        if (call.link.SendResult == cfg::seSearchError) return false;
        return PostFailureOnce(call, win::_("Did not search the receiver card!"));
    }
    PostStatusText(call, text + win::_(",please wait ..."));
    // Start needs two rounds: the first writes count 0 and pulses the clear, the second writes
    // count 1. Stop needs just the count 0 write, and its pulseBit1 argument is ignored because
    // pulse is false.
    bool ok = SetPortStatisticsBits(call, how == Switch::Start, true, true, 0, port, text);
    if (ok && how == Switch::Start) ok = SetPortStatisticsBits(call, false, true, false, 1, port, text);
    if (!ok) return PostFailureOnce(call, text + win::_(" failed!"));
    PostStatusText(call, text + win::_(" successfully!"));
    return true;
}

// Switches one send device and the cards behind it. Start first stops and clears the device and
// its ports, waits, and then sets the count bits; stop skips the clearing and writes 0 to those
// bits after the same wait. A failed step returns at once, leaving the device's closing register
// writes to SwitchCounting.
bool SwitchOnDevice(TCommandCall& call, const cfg::tag_TxcInfo& device, const std::string& text, Switch how) {
    const auto onDevice = [&] {
        call.packet.SetController_Class(kClassSendCard);
        call.packet.SetDst_addr(device.Addr);
    };
    onDevice();
    if (!SetRouteBit(call, false, false)) return false;
    if (how == Switch::Start) {
        if (!WriteRegister3Bits(call, kSendDeviceAddress, false, true, false, 0) ||
            !WriteRegister3Bits(call, kSendDeviceAddress, true, false, true, 0))
            return false;
        for (const auto& port : device.ary_tagPortCardInfo)
            if (port.RxcCount > 0 && !SetPortStatisticsBits(call, true, true, true, 0, port, text))
                return false;
        // The port writes above left the packet addressed to receiving cards. Without this, the
        // register 0 and register 3 writes that follow would go to the last port instead of the
        // device.
        onDevice();
    }
    if (!SetRegister0Bit4(call, false, false)) return false;
    // Gives the device and cards two seconds between the register 0 change and the new count bit,
    // for stop as well as start.
    call.guard.clock().SleepFor(std::chrono::milliseconds(kStatisticsSettleMs));
    if (!WriteRegister3Bits(call, kSendDeviceAddress, false, true, false, how == Switch::Start ? 1 : 0))
        return false;
    for (const auto& port : device.ary_tagPortCardInfo) {
        if (port.RxcCount == 0) continue;
        const bool ok = how == Switch::Start ? SetPortStatisticsBits(call, false, true, false, 1, port, text)
                                             : SetPortStatisticsBits(call, false, true, false, 0, port, text);
        if (!ok) return false;
    }
    return true;
}

bool SwitchCounting(TCommandCall& call, const TControllerLookup& catalog, const std::string& text,
                    Switch how) {
    call.packet.SetSrc_addr(kPcAddress);
    if (call.link.Tx_Mode == cfg::Nic_Mode) return SwitchOnGigabit(call, catalog, text, how);
    TDeviceSearch search;
    // The search counts as failed only when it returns false and has found nothing; with Found
    // set, the devices it did collect are still handled.
    if (!SearchSendDevices(call, catalog, false, false, true, search) && !search.Found) {
        return PostFailureOnce(call, NoSendDeviceText(call.link));
    }
    // The first device that fails ends the loop, after its own closing writes; the devices after
    // it are not touched.
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        bool ok = SelectSendDevice(call, device, search.CascadeFound);
        if (ok) {
            SetLinkTarget(static_cast<uint32_t>(i), 0, call.link);
            ok = SwitchOnDevice(call, device, text, how);
        }
        // The device's route bit and bit 4 of register 0 go off at the end of its turn, always.
        call.packet.SetController_Class(kClassSendCard);
        // Needed again because SwitchOnDevice may have returned while the packet was addressed to
        // a port's cards. The results of the two writes are ignored, so ok still tells how the
        // switching itself went.
        call.packet.SetDst_addr(device.Addr);
        SetRouteBit(call, true, false);
        SetRegister0Bit4(call, true, false);
        if (!ok) return PostFailureOnce(call, text + win::_(" failed!"));
    }
    PostStatusText(call, text + win::_(" successfully!"));
    return true;
}

}  // namespace

// Moves reply bytes 5-20 to record bytes 3-18, in two halves because a reply may end after the
// first two counters. A 13-byte reply has indexes 0-12, so it fills offsets 3 and 7 and leaves 11
// and 15 zero.
TStatisticsRecord SendDeviceStatistics(std::span<const uint8_t> reply) {
    TStatisticsRecord r{};
    r[StatKind] = 0;
    CopyReply(r, StatId, reply, 1, 2);
    CopyReply(r, StatSendCounter, reply, 5, 8);
    if (reply.size() > 13) CopyReply(r, StatSendCounter + 8, reply, 13, 8);
    return r;
}

// Moves reply bytes 5-20 to record bytes 25-40. The place and the loss stay zero until
// SetCardPlace fills them.
TStatisticsRecord ReceivingCardStatistics(std::span<const uint8_t> reply) {
    TStatisticsRecord r{};
    r[StatKind] = 1;
    CopyReply(r, StatId, reply, 1, 2);
    CopyReply(r, StatCardCounter, reply, 5, 16);
    return r;
}

// Reads four bytes, low one first, so at must not exceed 41 in the 45-byte record. The top byte is
// widened to uint32_t before the shift, because a value of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t RecordCounter(const TStatisticsRecord& r, std::size_t at) {
    return static_cast<uint32_t>(r[at] | (r[at + 1] << 8) | (r[at + 2] << 16) | (uint32_t{r[at + 3]} << 24));
}

void SetCardPlace(TStatisticsRecord& r, uint16_t device, uint16_t port, uint16_t card, uint32_t sendCounter) {
    Put16(r, StatDevice, device);
    Put16(r, StatPort, port);
    Put16(r, StatCard, card);
    // Unsigned subtraction stays right when the device's counter has wrapped: 1000 - 998 gives 2,
    // and 5 - 0xFFFFFFFE gives 7.
    const uint32_t lost = sendCounter - RecordCounter(r, StatCardCounter);
    for (int i = 0; i < 4; ++i)
        r[StatLost + i] = static_cast<uint8_t>(lost >> (8 * i));
}

bool StartCommStatistics(TCommandCall& call, const TControllerLookup& catalog, const std::string& text) {
    call.status.bMessageExist = false;
    return SwitchCounting(call, catalog, text, Switch::Start);
}

bool StopCommStatistics(TCommandCall& call, const TControllerLookup& catalog, const std::string& text) {
    call.status.bMessageExist = false;
    return SwitchCounting(call, catalog, text, Switch::Stop);
}

bool ReadAllCommStatistics(TCommandCall& call, const TControllerLookup& catalog, const std::string& text) {
    call.status.bMessageExist = false;
    call.packet.SetSrc_addr(kPcAddress);
    const std::string cardsText = win::_("Read receiver card communication statistics status");
    if (call.link.Tx_Mode == cfg::Nic_Mode) {
        cfg::tag_PortCardInfo port;
        const bool found = SearchReceiverCards(call, catalog, true, true, true, port);
        if (!found || port.RxcCount == 0) {
            if (call.link.SendResult != cfg::seSearchError) {
                call.status.bShowString = true;
                PostFailureOnce(call, win::_("Did not search the receiver card!"));
                call.status.bShowString = false;
            }
            if (!found) return false;
        }
        if (!ReadPortCommStatistics(call, cardsText, 0, port)) return false;
        PostStatusText(call, text + win::_(" successfully!"));
        return true;
    }
    TDeviceSearch search;
    if (!SearchSendDevices(call, catalog, true, true, true, search) && !search.Found) {
        call.status.bShowString = true;
        PostFailureOnce(call, NoSendDeviceText(call.link));
        call.status.bShowString = false;
        return false;
    }
    const bool qiv = call.link.Tx_Mode == cfg::QIV_Mode;
    PostStatusText(call, NumberedText(qiv ? "Search %d video processors!" : "Search %d send cards!",
                                      static_cast<int>(search.Devices.size())));
    // The device is read before its ports because sendCounter, taken from its record, goes into
    // the loss of the cards behind it.
    for (std::size_t i = 0; i < search.Devices.size(); ++i) {
        const cfg::tag_TxcInfo& device = search.Devices[i];
        if (!SelectSendDevice(call, device, search.CascadeFound))
            return PostFailureOnce(call, text + win::_(" failed!"));
        EnterSendDevice(call, device, i, kClassSendCard);
        const std::string step = NumberedText(qiv ? "Read video processor %d communication statistics status"
                                                  : "Read send card %d communication statistics status",
                                              static_cast<int>(i + 1));
        PostStatusText(call, step + win::_(",please wait ..."));
        std::vector<uint8_t> reply;
        bool ok = ReadStatistics(call, kSendDeviceAddress, reply);
        uint32_t sendCounter = 0;
        if (ok) {
            const TStatisticsRecord record = SendDeviceStatistics(reply);
            sendCounter = RecordCounter(record, StatSendCounter);
            SendRecord(call, record);
            // Cards are addressed singly here, so the wait is that of one card, not multiplied by
            // RxcCount as for a group write.
            call.link.nReadWaitTimeOut = kPortWriteWaitPerCardMs;
            for (const auto& port : device.ary_tagPortCardInfo) {
                if (port.RxcCount > 0 && !ReadPortCommStatistics(call, cardsText, sendCounter, port)) {
                    // Leaves the port loop instead of returning, so that LeaveSendDevice still
                    // runs for the device entered above. ReadPortCommStatistics has already
                    // reported the card, so no further text is posted.
                    ok = false;
                    break;
                }
            }
        } else {
            PostFailureOnce(call, step + win::_(" failed!"));
        }
        LeaveSendDevice(call, device);
        if (!ok) return false;
    }
    PostStatusText(call, text + win::_(" successfully!"));
    return true;
}

// The three Run functions adapt a worker job to the calls above; the request's MessageStr becomes
// the leading text of the status messages.
bool RunStartStatisticsRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    auto call = job.Call();
    return StartCommStatistics(call, catalog, job.request.MessageStr);
}

bool RunStopStatisticsRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    auto call = job.Call();
    return StopCommStatistics(call, catalog, job.request.MessageStr);
}

bool RunReadStatisticsRequest(TWorkerJob& job, const TControllerLookup& catalog) {
    auto call = job.Call();
    return ReadAllCommStatistics(call, catalog, job.request.MessageStr);
}

}  // namespace kav::link
