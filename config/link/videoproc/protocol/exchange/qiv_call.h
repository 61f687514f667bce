#pragma once
// What every video-processor building block and task is given: the link guard and link, the request
// frame, the status record of the reports, the shared state and the window that receives the
// reports. Used on the communication worker thread only.
#include <cstdint>
#include <string>

#include "config/link/frame/phy1_packet.h"
#include "config/link/guard/link_guard.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/common/records.h"
#include "config/model/linksettings/link_settings.h"
#include "platform/win/messages.h"

namespace kav::vp {

// Source address and controller class of every video-processor request.
inline constexpr std::uint16_t kQIVPcAddress = 0xF010;
inline constexpr std::uint8_t kQIVControllerClass = 8;
// Device n (1 = the device on the PC's link, 2 and up cascaded behind it) answers at 0xF100 + n.
inline constexpr std::uint16_t kQIVAddressBase = 0xF100;

inline constexpr std::uint16_t QIVDeviceAddress(std::uint8_t deviceNumber) {
    return static_cast<std::uint16_t>(kQIVAddressBase + deviceNumber);
}

struct TQIVCall {
    link::TLinkGuard& guard;
    link::TCommunication& link;
    link::TPhy1Packet& packet;
    cfg::tag_SendStatus& status;
    const TQIVSharedState& state;
    win::WindowHandle wnd = 0;

    // A status report of the record as it is now.
    void Report() { guard.PostStatus(wnd, status); }
    // Sets the status text and reports it.
    void Say(std::string text) {
        status.szMessagestr = std::move(text);
        Report();
    }
    // Addresses the request frame to device n (source 0xF010, class 8) and sets the link's reply wait
    // to the frame wait of the shared settings.
    void AddressDevice(std::uint8_t deviceNumber) {
        packet.SetSrc_addr(kQIVPcAddress);
        packet.SetDst_addr(QIVDeviceAddress(deviceNumber));
        packet.SetController_Class(kQIVControllerClass);
        link.nReadWaitTimeOut = state.QIVFrameWaitTimeout;
    }
};

}  // namespace kav::vp
