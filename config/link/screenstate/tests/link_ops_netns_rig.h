#pragma once
// The simulator behind a gigabit network card (raw Ethernet) or on the LAN (UDP), in a network
// namespace of the test's own, with a link guard, link, request packet and status record on the test's
// side. Header only; the including test links kav_link_search, kav_sim_controller and the pcap library.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/link/transport/net_transport.h"
#include "config/link/transport/tests/netns_device_peer.h"
#include "config/model/catalogs/catalog_document.h"
#include "sim/controller/scaled_clock.h"
#include "sim/controller/sim_controller.h"
#include "sim/controller/sim_raw_ethernet.h"
#include "sim/controller/sim_udp.h"

namespace kav::link::testing {

class LinkOpsNetnsTest : public NetnsDevicePeerTest {
  protected:
    // Starts the simulator's endpoint in the device namespace: raw Ethernet or UDP.
    void Start(const sim::SimConfig& config, bool rawEthernet) {
        controller_ = std::make_unique<sim::SimController>(config);
        StartDevicePeer([this, rawEthernet](const Serve& serve) {
            if (rawEthernet) {
                sim::SimRawEthernetEndpoint raw(*controller_, kDeviceInterface);
                serve([&raw] { return raw.Busy(); });
            } else {
                sim::SimUdpEndpoint udp(*controller_, "0.0.0.0", kNetDevicePort);
                serve([&udp] { return udp.Busy(); });
            }
        });
        if (HasFatalFailure()) return;
        clock_.SetActivityProbe([this] { return DevicesBusy(); });
        guard_ = std::make_unique<TLinkGuard>(clock_);
        if (rawEthernet) {
            link_.Tx_Mode = cfg::Nic_Mode;
            link_.tagPcap.AdapterID = kPcInterface;
        } else {
            link_.Tx_Mode = cfg::QIV_Mode;
            link_.QIV_Comm_Mode = cfg::Net_connect;
            link_.tagNetwork.AdapterID = kPcInterface;
        }
        packet_.SetSrc_addr(kPcAddress);
    }

    void TearDown() override {
        if (guard_) guard_->CloseLink(link_, true);
        clock_.SetActivityProbe({});
        NetnsDevicePeerTest::TearDown();
    }

    TCommandCall Call() { return TCommandCall{*guard_, link_, packet_, status_, 0}; }

    cfg::TCatalog catalogs_ = cfg::LoadControllerList();
    std::mutex catalogMutex_;
    TControllerLookup catalog_{catalogs_.list, catalogMutex_};
    std::unique_ptr<sim::SimController> controller_;
    sim::ScaledClock clock_;
    std::unique_ptr<TLinkGuard> guard_;
    TCommunication link_;
    TPhy1Packet packet_;
    cfg::tag_SendStatus status_;
};

}  // namespace kav::link::testing
