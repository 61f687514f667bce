#pragma once
// Test rig for the network requests: simulated video processors on the LAN (UDP port 5008 in the
// device namespace of a veth pair), the PC's LAN link in direct (broadcast) mode, a scaled clock, a
// link guard, the shared state with a small catalog of three models, and a window that keeps the
// reports. Header only; the including test links kav_sim_videoproc and kav_testing.
#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include <pugixml.hpp>

#include "config/link/transport/net_transport.h"
#include "config/link/transport/tests/netns_fixture.h"
#include "config/videoproc/exchange/qiv_call.h"
#include "config/videoproc/exchange/testing/qiv_sim_rig.h"
#include "sim/controller/scaled_clock.h"
#include "sim/videoproc/sim_qiv_system.h"
#include "sim/videoproc/sim_qiv_udp.h"

namespace kav::vp::testing {

// Models of the catalog: IP configuration on, off, and on with firmware function bit 1 required.
inline constexpr std::uint16_t kIPConfigModel = 0x6101;
inline constexpr std::uint16_t kNoIPConfigModel = 0x6102;
inline constexpr std::uint16_t kFunctionModel = 0x6103;
inline constexpr std::uint16_t kUnknownModel = 0x6199;

class QIVLanTest : public link::testing::NetnsTest {
  protected:
    void SetUp() override {
        NetnsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        catalog_.load_string(R"(<Class_List>
              <Group QIV_Class="1"><QIV_List>
                <QIV QIV_Type="24833" Enable_IPConfig="1" FunCode_IPConfig="0"/>
                <QIV QIV_Type="24834" Enable_IPConfig="0"/>
                <QIV QIV_Type="24835" Enable_IPConfig="1" FunCode_IPConfig="129"/>
              </QIV_List></Group></Class_List>)");
        state.QIVCatalogClassList = catalog_.child("Class_List");
        state.QIVFrameWaitTimeout = 300;
        std::promise<bool> listening;
        auto started = listening.get_future();
        peer_ = StartPeer([this, &listening] {
            try {
                sim::SimQIVUdpEndpoint endpoint(system, "0.0.0.0", link::kNetDevicePort);
                busy_ = [&endpoint] { return endpoint.Busy(); };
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
        clock.SetActivityProbe([this] { return ready_ && busy_(); });
        guard = std::make_unique<link::TLinkGuard>(clock, &prompter);
        guard->QIVConsoleActive = true;
        link.Tx_Mode = cfg::QIV_Mode;
        link.QIV_Comm_Mode = cfg::Net_connect;
        link.tagNetwork.AdapterID = kPcInterface;
        link.tagNetwork.Network_Mode = cfg::Net_connect_AP;
        link.nReadWaitTimeOut = 300;
        window = std::make_unique<QIVReportWindow>(*guard);
        SetModel(kIPConfigModel, 0x81);
    }

    void TearDown() override {
        window.reset();
        if (guard) guard->CloseLink(link, true);
        clock.SetActivityProbe({});
        done_ = true;
        if (peer_.joinable()) peer_.join();
        NetnsTest::TearDown();
    }

    void SetModel(std::uint16_t type, std::uint8_t function) {
        system.WithDevices([&](auto& devices) {
            devices[0].identity.type = type;
            devices[0].identity.function = function;
        });
    }
    sim::SimQIVNetwork DeviceNetwork() {
        return system.WithDevices([](auto& devices) { return devices[0].network; });
    }
    bool Open() { return guard->OpenLink(link); }
    TQIVCall Call() { return TQIVCall{*guard, link, packet, status, state, window->handle()}; }

    sim::SimQIVSystem system{1};
    sim::ScaledClock clock;
    win::ScriptedPrompter prompter;
    std::unique_ptr<link::TLinkGuard> guard;
    link::TCommunication link;
    link::TPhy1Packet packet;
    cfg::tag_SendStatus status;
    TQIVSharedState state;
    std::unique_ptr<QIVReportWindow> window;

  private:
    pugi::xml_document catalog_;
    std::thread peer_;
    std::atomic<bool> ready_ = false;
    std::atomic<bool> done_ = false;
    std::function<bool()> busy_;
};

}  // namespace kav::vp::testing
