#pragma once
// The simulator behind a gigabit network card (raw Ethernet) or on the LAN (UDP), in a network
// namespace of the test's own, with a link guard, link, request packet and status record on the test's
// side. Header only; the including test links kav_link_search, kav_sim_controller and the pcap library.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/link/transport/net_transport.h"
#include "config/link/transport/tests/netns_fixture.h"
#include "config/model/catalogs/catalog_document.h"
#include "sim/controller/scaled_clock.h"
#include "sim/controller/sim_controller.h"
#include "sim/controller/sim_raw_ethernet.h"
#include "sim/controller/sim_udp.h"

namespace kav::link::testing {

class LinkOpsNetnsTest : public NetnsTest {
  protected:
    // Starts the simulator's endpoint in the device namespace: raw Ethernet or UDP.
    void Start(const sim::SimConfig& config, bool rawEthernet) {
        controller_ = std::make_unique<sim::SimController>(config);
        std::promise<bool> listening;
        auto started = listening.get_future();
        peer_ = StartPeer([this, rawEthernet, &listening] {
            try {
                std::unique_ptr<sim::SimRawEthernetEndpoint> raw;
                std::unique_ptr<sim::SimUdpEndpoint> udp;
                if (rawEthernet) {
                    raw = std::make_unique<sim::SimRawEthernetEndpoint>(*controller_, kDeviceInterface);
                    busy_ = [e = raw.get()] { return e->Busy(); };
                } else {
                    udp = std::make_unique<sim::SimUdpEndpoint>(*controller_, "0.0.0.0", kNetDevicePort);
                    busy_ = [e = udp.get()] { return e->Busy(); };
                }
                ready_ = true;
                listening.set_value(true);
                while (!done_)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ready_ = false;
            } catch (const std::exception&) {
                listening.set_value(false);
            }
        });
        ASSERT_EQ(started.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        ASSERT_TRUE(started.get());
        clock_.SetActivityProbe([this] { return ready_ && busy_(); });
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
        done_ = true;
        if (peer_.joinable()) peer_.join();
        NetnsTest::TearDown();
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

  private:
    std::thread peer_;
    std::atomic<bool> done_ = false;
    std::atomic<bool> ready_ = false;
    std::function<bool()> busy_;
};

}  // namespace kav::link::testing
