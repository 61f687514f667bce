/*
 * Finds the device that answers on the computer's ports and adapters and brings the configuration
 * in line with it. The full search tries trial settings in the live link and gathers what is to be
 * kept in a copy, which replaces the link's settings at the end. The first device that answers
 * goes through Adopt, which asks the user before a change of mode and then saves. The two narrower
 * checks test only the configured connection and may answer from the last search. Probing happens
 * only while the link is held, and a link held elsewhere gives TUNORA_BUSY.
 */
#include "config/api/controller_search.h"

#include "config/api/include/tunora.h"

#include <exception>
#include <functional>
#include <string>

#include <spdlog/spdlog.h>

#include "config/api/guarded_send.h"
#include "config/model/common/host_callbacks.h"
#include "config/model/common/mode_switch_questions.h"
#include "platform/win/gettext.h"

namespace kav::api {
namespace {

// True when the user agrees to switch.
bool AskSwitch(LibraryState& state, cfg::TModeSwitchQuestion box, win::PromptIcon icon) {
    const win::PromptRequest request{cfg::ModeSwitchText(box), win::_("Prompt"), win::PromptButtons::OkCancel,
                                     icon};
    // The prompter may be absent. The default answer for an OK/Cancel box then stands in for the
    // user, so the search does not need a window to finish.
    win::Prompter* prompter = state.environment.prompter.get();
    const win::PromptResult answer =
        prompter != nullptr ? prompter->Ask(request) : win::DefaultAnswer(request.buttons);
    // Closing or cancelling the prompt counts as declining, since only Ok agrees.
    return answer == win::PromptResult::Ok;
}

// The search's hold on the link, let go on every way out.
class LinkHold {
  public:
    // Takes over a hold that already exists; it does not acquire one. Create it only after
    // AcquireLink has succeeded, or its destructor would release a link that belongs to another
    // holder.
    LinkHold(link::TLinkGuard& guard, link::TCommunication& link) : guard_(guard), link_(link) {}
    ~LinkHold() { guard_.ReleaseLink(link_); }
    // A copy would release the same hold a second time.
    LinkHold(const LinkHold&) = delete;
    LinkHold& operator=(const LinkHold&) = delete;

  private:
    link::TLinkGuard& guard_;
    link::TCommunication& link_;
};

bool Detect(const DetectController& detect, LibraryState& state, link::TCommunication& link,
            bool& videoProcessorMode, std::int32_t& vsm) {
    // Cleared before each probe so that a true left by an earlier one cannot make a sending card
    // look like a video processor. An operation that is not set counts as nothing found.
    videoProcessorMode = false;
    return detect && detect(*state.guard, link, videoProcessorMode, vsm);
}

bool Detect(const DetectCards& detect, LibraryState& state, link::TCommunication& link) {
    return detect && detect(*state.guard, link);
}

// Changes the cards in memory only; the callers run it inside `adopt`, and Adopt saves afterwards.
void SetAllFrameRates60(cfg::TTx& tx) {
    for (std::int32_t i = 0; i < tx.TxcCount(); ++i)
        tx.GetTxc(i).DVI_Frame = 60;
}

// The link settings to save are passed in because during a full search the live link may hold
// trial values that must not reach the file.
std::int32_t Saved(LibraryState& state, const link::TCommunication& linkForFile) {
    return state.SaveConfiguration(linkForFile) ? TUNORA_DONE : TUNORA_REFUSED;
}

// What was found and what taking it over means.
struct Adoption {
    cfg::Tx_Mode kind;                  // the configuration's mode for the device found
    bool configuredAlready;             // the configuration names that very device
    cfg::TModeSwitchQuestion question;  // asked before the configuration changes its mode
    std::int32_t declined;              // the result when the user declines
    // Changes the configuration and `copy`; `switched` when the configuration came from another mode.
    std::function<void(bool switched)> adopt;
};

// In the configuration's own mode the device is taken over unless it is the configured one already;
// from another mode only when the user agrees. Every change is saved.
std::int32_t Adopt(LibraryState& state, const link::TCommunication& copy, const Adoption& adoption) {
    cfg::TTx& tx = *state.tx;
    // Within the same mode no question is asked. A device that is already configured ends here
    // without a save; a different port or adapter is adopted and saved.
    if (tx.Tx_Mode == adoption.kind) {
        if (adoption.configuredAlready) return TUNORA_DONE;
        adoption.adopt(false);
        return Saved(state, copy);
    }
    // Nothing in the configuration or the copy has changed yet, so declining needs no undo. The
    // mode reported to the caller was set before this and still names the device found.
    if (!AskSwitch(state, adoption.question, win::PromptIcon::Question)) return adoption.declined;
    tx.Tx_Mode = adoption.kind;
    adoption.adopt(true);
    return Saved(state, copy);
}

// A controller answered on serial port `number` (1-based position in the port list), named `port`.
std::int32_t AdoptSerial(LibraryState& state, link::TCommunication& copy, std::uint32_t number,
                         const std::string& port, bool videoProcessor, std::int32_t& mode) {
    cfg::TTx& tx = *state.tx;
    cfg::Tqiv& qiv = *state.qiv;
    if (videoProcessor) {
        mode = TUNORA_MODE_VIDEO_PROCESSOR;
        // The question is chosen from the mode before the change. If that mode is already QIV_Mode
        // the choice has no effect, because Adopt does not ask then. Both port number and
        // connection type must match to count as configured: port 3 stored beside a network
        // connection is still adopted.
        return Adopt(state, copy,
                     {cfg::QIV_Mode, qiv.SerialPort == number && qiv.QIV_Comm_mode == cfg::Serial_connect,
                      tx.Tx_Mode == cfg::Sync_Mode ? cfg::TModeSwitchQuestion::VideoProcessorOverSendCard
                                                   : cfg::TModeSwitchQuestion::VideoProcessorOverGigabit,
                      TUNORA_DECLINED_VIDEO_PROCESSOR, [&](bool) {
                          qiv.QIV_Comm_mode = cfg::Serial_connect;
                          // The configuration keeps the port's number while the copy keeps its
                          // name, so both have to be set together to mean the same port.
                          qiv.SerialPort = number;
                          SetAllFrameRates60(tx);
                          copy.Tx_Mode = cfg::QIV_Mode;
                          copy.QIV_Comm_Mode = cfg::Serial_connect;
                          copy.tagQIVPort.szComPort = port;
                      }});
    }
    mode = TUNORA_MODE_SEND_CARD;
    return Adopt(state, copy,
                 {cfg::Sync_Mode, tx.SerialPort == number,
                  tx.Tx_Mode == cfg::QIV_Mode ? cfg::TModeSwitchQuestion::SendCardOverVideoProcessor
                                              : cfg::TModeSwitchQuestion::SendCardOverGigabit,
                  TUNORA_DECLINED_SEND_CARD, [&](bool switched) {
                      tx.SerialPort = number;
                      // Without a switch the copy keeps the mode it took over from the link.
                      if (switched) copy.Tx_Mode = cfg::Sync_Mode;
                      SetAllFrameRates60(tx);
                      copy.tagSerialPort.szComPort = port;
                  }});
}

// Receiving cards answered behind wired adapter `position` (from 0).
std::int32_t AdoptGigabit(LibraryState& state, link::TCommunication& copy, std::size_t position,
                          const std::string& adapter, std::int32_t& mode) {
    cfg::TTx& tx = *state.tx;
    mode = TUNORA_MODE_NETWORK_ADAPTER;
    const auto ord = static_cast<std::uint8_t>(position);
    return Adopt(state, copy,
                 {cfg::Nic_Mode, tx.Nic_Ord == ord,
                  tx.Tx_Mode == cfg::Sync_Mode ? cfg::TModeSwitchQuestion::GigabitOverSendCard
                                               : cfg::TModeSwitchQuestion::GigabitOverVideoProcessor,
                  TUNORA_DECLINED_GIGABIT, [&](bool switched) {
                      tx.Nic_Ord = ord;
                      // Only a change of mode rebuilds the card list. Moving to another adapter
                      // within Nic_Mode keeps the existing cards and their frame rates.
                      if (switched) {
                          // A new system behind the network card starts from one default sending card.
                          tx.TxcClear();
                          auto card = std::make_unique<cfg::TTxc>();
                          card->DVI_Frame = 60;
                          tx.AddTxc(std::move(card));
                          // The host is told the same rate the new card was given, so the two
                          // numbers must be changed together.
                          cfg::NotifyHostFrameRate(60);
                      }
                      copy.Tx_Mode = cfg::Nic_Mode;
                      copy.tagPcap.AdapterID = adapter;
                  }});
}

// A video processor answered on wired (Net_connect) or wireless (WIFI_connect) adapter `position`.
std::int32_t AdoptNetworkVideoProcessor(LibraryState& state, link::TCommunication& copy, std::size_t position,
                                        const std::string& adapter, cfg::QIV_Comm_Mode commMode,
                                        std::int32_t& mode) {
    cfg::TTx& tx = *state.tx;
    cfg::Tqiv& qiv = *state.qiv;
    mode = TUNORA_MODE_VIDEO_PROCESSOR;
    const auto ord = static_cast<std::uint8_t>(position);
    // A reference to the field that belongs to this kind of adapter, so the same code compares and
    // later writes the right one and leaves the other alone. The lambda below captures it by
    // reference, which holds because Adopt runs the lambda before it returns.
    std::uint8_t& storedOrd = commMode == cfg::Net_connect ? qiv.Nic_Ord : qiv.Wifi_Ord;
    // The stored position counts only together with the connection type: wired position 0 does not
    // match wireless position 0.
    return Adopt(state, copy,
                 {cfg::QIV_Mode, storedOrd == ord && qiv.QIV_Comm_mode == commMode,
                  tx.Tx_Mode == cfg::Sync_Mode ? cfg::TModeSwitchQuestion::VideoProcessorOverSendCard
                                               : cfg::TModeSwitchQuestion::VideoProcessorOverGigabit,
                  TUNORA_DECLINED_VIDEO_PROCESSOR, [&](bool) {
                      qiv.QIV_Comm_mode = commMode;
                      storedOrd = ord;
                      SetAllFrameRates60(tx);
                      copy.Tx_Mode = cfg::QIV_Mode;
                      copy.QIV_Comm_Mode = commMode;
                      (commMode == cfg::Net_connect ? copy.tagNetwork.AdapterID
                                                    : copy.tagWireless.AdapterID) = adapter;
                  }});
}

// Tries the configured link, then every serial port, wired and wireless adapter; trial settings go
// into `link`, what is adopted into `copy`.
std::int32_t Walk(LibraryState& state, link::TCommunication& link, link::TCommunication& copy,
                  std::int32_t& mode, std::int32_t& vsm) {
    const ExportOperations& ops = state.environment.operations;
    bool videoProcessor = false;
    // The configured connection is tried first with the link's settings as they are. A hit here
    // reports the kind of device and adopts and saves nothing.
    if (link.Tx_Mode == cfg::Sync_Mode || link.Tx_Mode == cfg::QIV_Mode) {
        if (Detect(ops.DetectFirstController, state, link, videoProcessor, vsm)) {
            mode = videoProcessor ? TUNORA_MODE_VIDEO_PROCESSOR : TUNORA_MODE_SEND_CARD;
            return TUNORA_DONE;
        }
    } else if (Detect(ops.DetectReceiverCards, state, link)) {
        mode = TUNORA_MODE_NETWORK_ADAPTER;
        return TUNORA_DONE;
    }

    // Works on its own copy of the port names, and a missing list simply means no serial ports to
    // try.
    const std::vector<std::string> ports = state.comPorts ? *state.comPorts : std::vector<std::string>{};
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const std::string& port = ports[i];
        // The skip tests compare with `copy`, because `link` is overwritten by each trial and no
        // longer tells what was configured. The configured port was already tried above.
        if (copy.Tx_Mode == cfg::Sync_Mode && port == copy.tagSerialPort.szComPort) continue;
        if (copy.Tx_Mode == cfg::QIV_Mode && copy.QIV_Comm_Mode == cfg::Serial_connect &&
            port == copy.tagQIVPort.szComPort) {
            continue;
        }
        // The mode is set again for each port since it selects how the link is used. One probe
        // covers both kinds of device, and `videoProcessor` tells which one answered.
        link.Tx_Mode = cfg::Sync_Mode;
        link.tagSerialPort.szComPort = port;
        if (Detect(ops.DetectFirstController, state, link, videoProcessor, vsm)) {
            // Stored port numbers start at 1, so the first port, i = 0, becomes number 1. The
            // search ends with this device even if the user declines it; later ports and adapters
            // are not tried.
            return AdoptSerial(state, copy, static_cast<std::uint32_t>(i + 1), port, videoProcessor, mode);
        }
    }

    for (std::size_t i = 0; i < state.wiredAdapters.size(); ++i) {
        const std::string& adapter = state.wiredAdapters[i].AdapterID;
        // A skip passes over both probes below for this adapter.
        if (copy.Tx_Mode == cfg::Nic_Mode && copy.tagPcap.AdapterID == adapter) continue;
        if (copy.Tx_Mode == cfg::QIV_Mode && copy.QIV_Comm_Mode == cfg::Net_connect &&
            copy.tagNetwork.AdapterID == adapter) {
            continue;
        }
        // Each wired adapter is tried for receiving cards first and for a video processor second.
        // The mode has to be set back here because the second probe of the previous adapter left
        // it at QIV_Mode.
        link.Tx_Mode = cfg::Nic_Mode;
        link.tagPcap.AdapterID = adapter;
        // Adapter positions are passed on counting from 0, unlike the serial port numbers.
        if (Detect(ops.DetectReceiverCards, state, link)) return AdoptGigabit(state, copy, i, adapter, mode);
        link.tagNetwork.AdapterID = adapter;
        link.Tx_Mode = cfg::QIV_Mode;
        link.QIV_Comm_Mode = cfg::Net_connect;
        if (Detect(ops.DetectQIVController, state, link, videoProcessor, vsm)) {
            return AdoptNetworkVideoProcessor(state, copy, i, adapter, cfg::Net_connect, mode);
        }
    }

    // Wireless adapters are tried only for a video processor, not for receiving cards.
    for (std::size_t i = 0; i < state.wirelessAdapters.size(); ++i) {
        const std::string& adapter = state.wirelessAdapters[i].AdapterID;
        if (copy.Tx_Mode == cfg::QIV_Mode && copy.QIV_Comm_Mode == cfg::WIFI_connect &&
            copy.tagWireless.AdapterID == adapter) {
            continue;
        }
        link.tagWireless.AdapterID = adapter;
        link.Tx_Mode = cfg::QIV_Mode;
        link.QIV_Comm_Mode = cfg::WIFI_connect;
        if (Detect(ops.DetectQIVController, state, link, videoProcessor, vsm)) {
            return AdoptNetworkVideoProcessor(state, copy, i, adapter, cfg::WIFI_connect, mode);
        }
    }
    // On this path `mode` still holds the link's mode that SearchController put there before the
    // walk.
    return TUNORA_NOT_FOUND;
}

// Force 0 answers from the last search while there was one.
bool QuickAnswer(const LibraryState& state, std::int32_t force, std::int32_t& result) {
    // 0 means no search result yet, 1 found, and other values not found. With force 0 and a state
    // of 2 the answer is TUNORA_NOT_FOUND. The link is not touched and the caller's `vsm` is not
    // written in a quick answer.
    const int searched = state.guard->ControllerSearchState;
    if (force != 0 || searched == 0) return false;
    result = searched == 1 ? TUNORA_DONE : TUNORA_NOT_FOUND;
    return true;
}

// Runs `body` with the link taken for the export (busy while another holder has it); an exception is
// logged under `what` and answers as a refusal.
template <typename Body>
std::int32_t WithHeldLink(LibraryState& state, const char* what, Body&& body) {
    link::TLinkGuard& guard = *state.guard;
    link::TCommunication& link = *state.link;
    // Returns before LinkHold exists, so the other holder's link is not released.
    if (guard.AcquireLink(link, 0, cfg::ptNormal, true) == link::AcquireResult::Busy) return TUNORA_BUSY;
    ExportBusyScope busy(state.exportBusy);
    // Declared after the busy scope and therefore destroyed first: the link is released before the
    // export stops counting as busy. An exception that the handler below does not catch still
    // releases it.
    LinkHold hold(guard, link);
    try {
        return body(link);
    } catch (const std::exception& e) {
        spdlog::error("{} failed: {}", what, e.what());
        return TUNORA_REFUSED;
    }
}

}  // namespace

std::int32_t SearchController(LibraryState& state, std::int32_t& mode, std::int32_t& vsm) {
    link::TLinkGuard& guard = *state.guard;
    link::TCommunication& link = *state.link;
    if (guard.AcquireLink(link, 0, cfg::ptNormal, true) == link::AcquireResult::Busy) return TUNORA_BUSY;
    ExportBusyScope busy(state.exportBusy);
    LinkHold hold(guard, link);
    // Records the settings before the first trial. From here on `link` is for trying and `copy`
    // for keeping.
    link::TCommunication copy;
    copy.Assign(link);
    // Gives the caller a defined mode when nothing is found; a device that answers replaces it.
    mode = link.Tx_Mode;
    std::int32_t result = TUNORA_NOT_FOUND;
    try {
        result = Walk(state, link, copy, mode, vsm);
    } catch (const std::exception& e) {
        spdlog::error("controller search failed: {}", e.what());
        // Falls through instead of returning, because the trial settings in the link still have to
        // be undone below.
        result = TUNORA_REFUSED;
    }
    // The link keeps only what was adopted; every trial setting is undone.
    link.Assign(copy);
    return result;
}

std::int32_t SearchSendDevice(LibraryState& state, std::int32_t force, std::int32_t& vsm) {
    std::int32_t result = TUNORA_NOT_FOUND;
    if (QuickAnswer(state, force, result)) return result;
    return WithHeldLink(state, "send device check", [&](link::TCommunication& link) -> std::int32_t {
        // The roles differ from the full search: the probe runs on the copy, and the live link
        // changes only when the user agrees to switch. There is nothing to undo afterwards.
        link::TCommunication copy;
        copy.Assign(link);
        // Network adapter mode has no sending device to check, so the answer comes without a
        // probe.
        if (copy.Tx_Mode != cfg::Sync_Mode && copy.Tx_Mode != cfg::QIV_Mode) return TUNORA_NOT_FOUND;
        bool videoProcessor = false;
        if (!Detect(state.environment.operations.DetectFirstController, state, copy, videoProcessor, vsm)) {
            return TUNORA_NOT_FOUND;
        }
        cfg::TTx& tx = *state.tx;
        cfg::Tqiv& qiv = *state.qiv;
        // The device kind differs from the configured one. Declining answers TUNORA_REFUSED here,
        // not one of the declined codes of the full search.
        if (videoProcessor && link.Tx_Mode == cfg::Sync_Mode) {
            if (!AskSwitch(state, cfg::TModeSwitchQuestion::VideoProcessorOverSendCard,
                           win::PromptIcon::Warning))
                return TUNORA_REFUSED;
            tx.Tx_Mode = cfg::QIV_Mode;
            link.Tx_Mode = cfg::QIV_Mode;
            link.QIV_Comm_Mode = cfg::Serial_connect;
            // The device answered on the connection in use, so the port is carried over to the new
            // mode: its name in the link and its number in the configuration. Saving only one of
            // them would leave the two naming different ports.
            link.tagQIVPort.szComPort = link.tagSerialPort.szComPort;
            qiv.SerialPort = tx.SerialPort;
            return Saved(state, link);
        }
        // The reverse case moves the port from the video processor's settings to the sending
        // card's in the same way.
        if (!videoProcessor && link.Tx_Mode == cfg::QIV_Mode) {
            if (!AskSwitch(state, cfg::TModeSwitchQuestion::SendCardOverVideoProcessor,
                           win::PromptIcon::Warning))
                return TUNORA_REFUSED;
            tx.Tx_Mode = cfg::Sync_Mode;
            link.Tx_Mode = cfg::Sync_Mode;
            link.tagSerialPort.szComPort = link.tagQIVPort.szComPort;
            tx.SerialPort = qiv.SerialPort;
            return Saved(state, link);
        }
        // The device found is of the configured kind, so nothing changes and nothing is saved.
        return TUNORA_DONE;
    });
}

std::int32_t SearchReceiverCards(LibraryState& state, std::int32_t force) {
    std::int32_t result = TUNORA_NOT_FOUND;
    if (QuickAnswer(state, force, result)) return result;
    return WithHeldLink(state, "receiving card check", [&](link::TCommunication& link) -> std::int32_t {
        // Checked only after the link is held, so another holder cannot change the mode between
        // this test and the probe.
        if (link.Tx_Mode != cfg::Nic_Mode) return TUNORA_NOT_FOUND;
        // Probes with the live link as configured. This check asks no question and neither adopts
        // nor saves anything.
        return Detect(state.environment.operations.DetectReceiverCards, state, link) ? TUNORA_DONE
                                                                                     : TUNORA_NOT_FOUND;
    });
}

}  // namespace kav::api
