#pragma once
// Test rig for video-processor code on the LAN or WiFi link: simulated devices in the device namespace
// of a veth pair (UDP on port 5008, and TCP on port 5009 when asked), and on the test's side a scaled
// clock, a link guard with a scripted prompter, the link set up for the LAN in direct (broadcast) mode
// or for the WiFi access point, the request frame, the status record and the shared state. Header
// only; the including test links kav_vp_exchange, kav_sim_videoproc and kav_testing.
#include <memory>
#include <optional>

#include "config/link/guard/link_guard.h"
#include "config/link/transport/net_transport.h"
#include "config/link/transport/tests/netns_device_peer.h"
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "platform/win/prompt.h"
#include "sim/controller/scaled_clock.h"
#include "sim/videoproc/sim_qiv_system.h"
#include "sim/videoproc/sim_qiv_tcp.h"
#include "sim/videoproc/sim_qiv_udp.h"

namespace kav::vp::testing {

class QIVNetnsTest : public link::testing::NetnsDevicePeerTest {
  protected:
    static constexpr std::uint16_t kTcpPort = 5009;

    // Starts `devices` simulated devices in the device namespace, on UDP and, with `stream`, on TCP,
    // then the guard and the link in `mode` (the WiFi settings point at the device's access point
    // when `stream`). The link is left closed.
    void StartDevices(std::size_t devices, bool stream = false, cfg::QIV_Comm_Mode mode = cfg::Net_connect) {
        system = std::make_unique<sim::SimQIVSystem>(devices);
        StartDevicePeer([this, stream](const Serve& serve) {
            sim::SimQIVUdpEndpoint endpoint(*system, "0.0.0.0", link::kNetDevicePort);
            std::optional<sim::SimQIVTcpEndpoint> tcp;
            if (stream) tcp.emplace(*system, "0.0.0.0", kTcpPort);
            serve([&endpoint, &tcp] { return endpoint.Busy() || (tcp && tcp->Busy()); });
        });
        if (HasFatalFailure()) return;
        clock.SetActivityProbe([this] { return DevicesBusy(); });
        guard = std::make_unique<link::TLinkGuard>(clock, &prompter);
        guard->QIVConsoleActive = true;
        link.Tx_Mode = cfg::QIV_Mode;
        link.QIV_Comm_Mode = mode;
        link.tagNetwork.AdapterID = kPcInterface;
        link.tagNetwork.Network_Mode = cfg::Net_connect_AP;
        if (stream) {
            link.tagWireless.AdapterID = kPcInterface;
            link.tagWireless.Wireless_Mode = cfg::Net_connect_AP;
            link.tagWireless.Wireless_AP_IP = kDeviceIp;
            link.tagWireless.Wireless_AP_Port = kTcpPort;
        }
        link.nReadWaitTimeOut = 300;
    }

    void TearDown() override {
        if (guard) guard->CloseLink(link, true);
        clock.SetActivityProbe({});
        NetnsDevicePeerTest::TearDown();
    }

    bool Open() { return guard->OpenLink(link); }
    TQIVCall Call(win::WindowHandle wnd = 0) { return TQIVCall{*guard, link, packet, status, state, wnd}; }

    std::unique_ptr<sim::SimQIVSystem> system;
    sim::ScaledClock clock;
    win::ScriptedPrompter prompter;
    std::unique_ptr<link::TLinkGuard> guard;
    link::TCommunication link;
    link::TPhy1Packet packet;
    cfg::tag_SendStatus status;
    TQIVSharedState state;
};

}  // namespace kav::vp::testing
