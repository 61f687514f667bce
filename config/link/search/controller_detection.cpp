/*
 * Runs short yes-or-no probes on a link that is opened for the probe and closed again afterwards.
 * A session object is created once the link is open; its destructor closes the link and posts the
 * last status, so early returns and exceptions need no clean-up of their own. The two controller
 * probes share one routine that reads the version, checks the catalog entry and then reads a
 * status register, while the receiver probe relies on the card count.
 */
#include "config/link/search/controller_detection.h"

#include <exception>

#include "config/link/commands/command_codes.h"
#include "config/link/search/device_search.h"
#include "config/model/catalogs/controller_catalog.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr uint32_t kDetectReadWaitMs = 800;
constexpr uint8_t kDetectStatusRegister = 2;

// Closes the link and sends the closing report on every way out of a probe.
class ProbeSession {
  public:
    ProbeSession(TLinkGuard& guard, TCommunication& link, win::WindowHandle wnd)
        : guard_(guard), link_(link), call{guard, link, packet, status, wnd} {
        packet.SetSrc_addr(kPcAddress);
    }
    // The members still exist while this body runs, so the closing report can use them. After a
    // success it is a second report, following the one with the record.
    ~ProbeSession() {
        guard_.CloseLink(link_, false);
        status.bShowProgress = false;
        guard_.PostStatus(call.wnd, status);
    }
    // call refers to this object's own packet and status, so a copy would work on the members of
    // the original.
    ProbeSession(const ProbeSession&) = delete;
    ProbeSession& operator=(const ProbeSession&) = delete;

    // The success report: " successfully!" with the report record.
    void ReportSuccess(TReportRecord record) {
        status.szMessagestr = win::_(" successfully!");
        status.bShowString = false;
        guard_.PostStatus(call.wnd, status, std::move(record));
        link_.SendResult = cfg::seOK;
    }

  private:
    TLinkGuard& guard_;
    TCommunication& link_;

  public:
    // packet and status stand before call because members are built in this order and call is
    // bound to both.
    TPhy1Packet packet;
    cfg::tag_SendStatus status;
    TCommandCall call;
};

void AddressFirstDevice(TCommandCall& call) {
    call.packet.SetDst_addr(kSendDeviceAddress);
    call.packet.SetController_Class(0);
    call.link.nReadWaitTimeOut = kDetectReadWaitMs;
}

bool DetectController(TLinkGuard& guard, TCommunication& link, win::WindowHandle wnd,
                      const TControllerLookup& catalog, bool videoProcessorOnly, bool& qivEnable,
                      int32_t& vsm) {
    // Cleared first, so a silent link gives false and 0; a controller that answers but is not
    // eligible still leaves its own values here.
    qivEnable = false;
    vsm = 0;
    link.SendResult = cfg::seBusy;
    if (!guard.OpenLink(link)) {
        link.SendResult = cfg::seOpenCommError;
        return false;
    }
    ProbeSession session(guard, link, wnd);
    try {
        session.status.bShowProgress = false;
        AddressFirstDevice(session.call);
        cfg::tag_ReadVersion version;
        const std::string text = win::_("Search send card");
        if (!ReadCardVersion(session.call, catalog, kSendDeviceAddress, true, true, 3, version, text))
            return false;
        vsm = version.VSM_Support;
        const auto entry = catalog.Find(version.Controller_Type);
        if (!entry) return false;
        qivEnable = entry->QIVEnable;
        // With videoProcessorOnly, a video processor without the QIV flag is turned down;
        // otherwise the flag does not matter and sending cards pass too.
        const bool eligible =
            videoProcessorOnly
                ? entry->ControllerClass == cfg::kControllerClassVideoProcessor && entry->QIVEnable
                : entry->ControllerClass == cfg::kControllerClassSendCard ||
                      entry->ControllerClass == cfg::kControllerClassVideoProcessor;
        if (!eligible) return false;
        AddressFirstDevice(session.call);
        uint8_t value = 0;
        // The version alone is not enough: this register has to be readable too, though its value
        // is not used.
        if (!ReadStatusRegister(session.call, kSendDeviceAddress, kDetectStatusRegister, value, 3)) {
            link.SendResult = cfg::seSendError;
            return false;
        }
        session.ReportSuccess(TReportRecord{kReportVersion, version});
        return true;
    } catch (const std::exception&) {
        link.SendResult = cfg::seSendError;
        return false;
    }
}

}  // namespace

bool DetectFirstController(TLinkGuard& guard, TCommunication& link, win::WindowHandle wnd,
                           const TControllerLookup& catalog, bool& qivEnable, int32_t& vsm) {
    return DetectController(guard, link, wnd, catalog, false, qivEnable, vsm);
}

bool DetectQIVController(TLinkGuard& guard, TCommunication& link, win::WindowHandle wnd,
                         const TControllerLookup& catalog, int32_t& vsm) {
    bool qivEnable = false;
    return DetectController(guard, link, wnd, catalog, true, qivEnable, vsm);
}

bool DetectReceiverCards(TLinkGuard& guard, TCommunication& link, win::WindowHandle wnd,
                         const TControllerLookup& catalog) {
    link.SendResult = cfg::seBusy;
    if (!guard.OpenLink(link)) {
        link.SendResult = cfg::seSendError;
        return false;
    }
    ProbeSession session(guard, link, wnd);
    try {
        session.status.bShowProgress = false;
        cfg::tag_PortCardInfo port;
        // Probing on silence is off, so a port that does not answer the count ends the probe
        // without prompting the user.
        if (!SearchReceiverCards(session.call, catalog, false, false, true, port)) {
            link.SendResult = cfg::seSendError;
            return false;
        }
        session.ReportSuccess(TReportRecord{kReportDetection, {}});
        return true;
    } catch (const std::exception&) {
        link.SendResult = cfg::seSendError;
        return false;
    }
}

}  // namespace kav::link
