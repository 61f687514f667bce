#pragma once
// How a console control turns one user action into one request of the communication worker: the busy
// guard, the device the request addresses (the working copy of the current device), the parameter
// address chosen by the model's protocol generation, the status text and the queueing itself.
#include <cstdint>
#include <optional>
#include <string>

#include "config/link/guard/link_guard.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/common/send_type.h"
#include "config/model/qiv/qiv_para.h"
#include "platform/win/messages.h"

namespace kav::vp {

// The two values that address every device request (the working copy's QIV_Type and Address_No).
struct TQIVDeviceAddress {
    std::uint16_t qivType = 0;
    std::uint8_t addressNo = 0;  // cascade address 1-6
};
TQIVDeviceAddress QIVDeviceAddressOf(const cfg::TQIV_para& workingCopy);

// A control's parameter address, one column per register map: protocol 0, protocols 1-2 and
// protocol 3. A missing column means the control sends nothing on that generation.
struct TQIVParamColumns {
    std::optional<std::uint8_t> protocol0;
    std::optional<std::uint8_t> protocol12;
    std::optional<std::uint8_t> protocol3;
};
std::optional<std::uint8_t> QIVParamAddress(const TQIVParamColumns& columns, std::uint16_t protocol);

// The translated status text of a request: `format` with "%s" filled by "video processor"; a caption
// given in front of it is translated too.
std::string QIVRequestText(const char* format, const char* caption = nullptr);

// The console's link to the worker. All calls on the user-interface thread.
class TQIVDispatcher {
  public:
    // `worker` may be null (a console without a worker queues nothing and says so).
    TQIVDispatcher(link::TLinkGuard& guard, link::TCommunication& link, link::TCommunicateThread* worker,
                   win::WindowHandle window);

    // The busy guard of every request: true when the link is busy (the guard has shown its box).
    bool LinkBusy();

    // The queueing calls: set the link's request kind and hand the request to the worker; reports go
    // to the console's window. False when there is no worker. None of them passes the busy guard:
    // the handler does that first, before it changes anything.
    bool QueueConnect(const std::string& text);
    bool QueueAddressed(cfg::TSendType kind, const std::string& text, TQIVDeviceAddress device,
                        bool applyAll);
    bool QueueOneValue(cfg::TSendType kind, const std::string& text, std::uint8_t paramAddress,
                       std::uint16_t value, TQIVDeviceAddress device, bool applyAll,
                       std::uint16_t specialSign = 0);
    bool QueueParameterRecord(cfg::TSendType kind, const std::string& text, const cfg::TQIV_para& record,
                              bool applyAll, std::uint16_t specialSign = 0);

    win::WindowHandle window() const { return window_; }
    void SetWindow(win::WindowHandle window) { window_ = window; }

  private:
    bool Queue(cfg::TSendType kind, const std::string& text, link::TRequestArgs args);

    // User-interface thread.
    link::TLinkGuard& guard_;
    link::TCommunication& link_;
    link::TCommunicateThread* worker_;
    win::WindowHandle window_;
};

}  // namespace kav::vp
