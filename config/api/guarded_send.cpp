/*
 * Runs one controller operation between taking the link and giving it back, and turns the outcome
 * into a TUNORA code. The operation reports through its bool and link.SendResult, both read before
 * closing. Once the link is taken, a failed opening, a failed operation and a throwing one all
 * lead to the same closing step.
 */
#include "config/api/guarded_send.h"

#include "config/api/include/tunora.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "config/link/frame/phy1_packet.h"
#include "config/model/common/host_callbacks.h"

namespace kav::api {
namespace {

constexpr std::uint16_t kPcAddress = 0xF010;

void CloseQuietly(link::TLinkGuard& guard, link::TCommunication& link) {
    try {
        guard.CloseLink(link, true);
    } catch (const std::exception& e) {
        spdlog::error("closing the controller link: {}", e.what());
        guard.ReleaseLink(link);
    }
}

}  // namespace

std::int32_t RunGuardedSend(LibraryState& state, const SendOperation& operation, const ExportArgs& args,
                            FailureCodes codes) {
    link::TLinkGuard& guard = *state.guard;
    link::TCommunication& link = *state.link;
    // Returns ahead of the busy flag and the closing step, because a link held by another user
    // must not be closed here.
    if (guard.AcquireLink(link, 0, cfg::ptNormal, true) == link::AcquireResult::Busy) return TUNORA_BUSY;
    ExportBusyScope busy(state.exportBusy);
    std::int32_t result = TUNORA_SEND_ERROR;
    try {
        link::TPhy1Packet packet;
        packet.SetSrc_addr(kPcAddress);
        cfg::tag_SendStatus status{};
        status.bShowProgress = false;
        // Replaces the result of an earlier call. With an old seNoSupport left in place, an
        // operation that fails without setting a code could answer TUNORA_NOT_SUPPORTED; with
        // seBusy it ends as TUNORA_SEND_ERROR.
        link.SendResult = cfg::seBusy;
        if (!guard.OpenLink(link)) {
            if (link.Tx_Mode == cfg::Sync_Mode || link.Tx_Mode == cfg::QIV_Mode)
                cfg::NotifyHostConnectState(0);
            link.SendResult = cfg::seOpenCommError;
            result = TUNORA_OPEN_FAILED;
        } else {
            link::TCommandCall call{guard, link, packet, status, 0};
            // Calling an empty std::function would throw and answer TUNORA_REFUSED, so the slot is
            // tested first.
            const bool ok = operation ? operation(call, *state.tx, args) : false;
            if (ok) {
                link.SendResult = cfg::seOK;
                result = TUNORA_DONE;
            } else if (codes == FailureCodes::WithSupport && operation &&
                       link.SendResult == cfg::seNoSupport) {
                result = TUNORA_NOT_SUPPORTED;
            } else if (codes == FailureCodes::WithSupport && operation && link.SendResult == cfg::seOnlyPC) {
                result = TUNORA_ONLY_PC;
            } else {
                link.SendResult = cfg::seSendError;
                result = TUNORA_SEND_ERROR;
            }
        }
    } catch (const std::exception& e) {
        spdlog::error("controller operation failed: {}", e.what());
        link.SendResult = cfg::seSendError;
        result = TUNORA_REFUSED;
    } catch (...) {
        link.SendResult = cfg::seSendError;
        result = TUNORA_REFUSED;
    }
    // The busy scope is still alive here, so the flag drops only after closing.
    CloseQuietly(guard, link);
    return result;
}

}  // namespace kav::api
