#pragma once
// Test rig for the network requests: simulated video processors on the LAN (UDP port 5008 in the
// device namespace of a veth pair), the PC's LAN link in direct (broadcast) mode, a scaled clock, a
// link guard, the shared state with a small catalog of three models, and a window that keeps the
// reports. Header only; the including test links kav_sim_videoproc and kav_testing.
#include <cstdint>
#include <memory>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_netns_rig.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "sim/videoproc/sim_qiv_system.h"

namespace kav::vp::testing {

// Models of the catalog: IP configuration on, off, and on with firmware function bit 1 required.
inline constexpr std::uint16_t kIPConfigModel = 0x6101;
inline constexpr std::uint16_t kNoIPConfigModel = 0x6102;
inline constexpr std::uint16_t kFunctionModel = 0x6103;
inline constexpr std::uint16_t kUnknownModel = 0x6199;

class QIVLanTest : public QIVNetnsTest {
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
        StartDevices(1);
        if (HasFatalFailure()) return;
        window = std::make_unique<QIVReportWindow>(*guard);
        SetModel(kIPConfigModel, 0x81);
    }

    void TearDown() override {
        window.reset();
        QIVNetnsTest::TearDown();
    }

    void SetModel(std::uint16_t type, std::uint8_t function) {
        system->WithDevices([&](auto& devices) {
            devices[0].identity.type = type;
            devices[0].identity.function = function;
        });
    }
    sim::SimQIVNetwork DeviceNetwork() {
        return system->WithDevices([](auto& devices) { return devices[0].network; });
    }
    TQIVCall Call() { return QIVNetnsTest::Call(window->handle()); }

    std::unique_ptr<QIVReportWindow> window;

  private:
    pugi::xml_document catalog_;
};

}  // namespace kav::vp::testing
