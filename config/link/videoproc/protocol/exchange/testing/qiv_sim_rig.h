#pragma once
// Test rig for video-processor code against the simulator on a serial line: simulated devices on a
// pseudo-terminal, a serial-port tree that lists it, a scaled clock, a link guard with a scripted
// prompter, a link in the video-processor serial mode with the port open, the shared state, the
// request frame and status record, and a window that collects the reports. Header only; the including
// test links kav_vp_exchange, kav_sim_videoproc and kav_testing.
#include <memory>
#include <string>
#include <vector>

#include "config/link/guard/link_guard.h"
#include "config/link/guard/link_messages.h"
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "platform/win/messages.h"
#include "platform/win/prompt.h"
#include "sim/controller/scaled_clock.h"
#include "sim/controller/sim_serial.h"
#include "sim/videoproc/sim_qiv_serial.h"
#include "sim/videoproc/sim_qiv_system.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::vp::testing {

// A window on the test's thread that keeps every report posted to it, in order.
class QIVReportWindow {
  public:
    explicit QIVReportWindow(link::TLinkGuard& guard) {
        window_.Bind(link::WM_SEND_STATUS, [this, &guard](win::WParam, win::LParam id) -> win::LResult {
            if (auto report = guard.TakeReport(id)) reports.push_back(std::move(*report));
            return 0;
        });
    }
    win::WindowHandle handle() const { return window_.handle(); }
    // Handles the reports posted so far.
    void Drain() { kav::testing::PumpPending(std::chrono::milliseconds(20)); }
    // The data reports of one kind.
    std::vector<link::TStatusReport> OfKind(std::uint8_t kind) const {
        std::vector<link::TStatusReport> out;
        for (const auto& r : reports)
            if (r.Record && r.Record->Kind == kind) out.push_back(r);
        return out;
    }

    std::vector<link::TStatusReport> reports;

  private:
    win::MessageWindow window_;
};

class QIVSerialSimRig {
  public:
    // `open`: the link's port is opened here (a test of the worker leaves that to the worker).
    explicit QIVSerialSimRig(std::size_t devices = 1, bool open = true)
        : clock(1000, std::chrono::microseconds(500)),
          system(devices),
          endpoint(system),
          guard(clock, &prompter, dir_ / "sys", dir_ / "dev") {
        link.Tx_Mode = cfg::QIV_Mode;
        link.QIV_Comm_Mode = cfg::Serial_connect;
        link.tagQIVPort.szComPort =
            sim::MakeSerialDeviceTree(dir_.path(), "ttySIM0", endpoint.DevicePath()).string();
        link.nReadWaitTimeOut = 800;
        clock.SetActivityProbe([this] { return endpoint.Busy(); });
        guard.QIVConsoleActive = true;
        if (open) opened = guard.OpenLink(link);
    }

    ~QIVSerialSimRig() {
        guard.CloseLink(link, true);
        clock.SetActivityProbe({});
    }

    // The call a task or building block is given, reporting to `wnd`.
    TQIVCall Call(win::WindowHandle wnd = 0) { return TQIVCall{guard, link, packet, status, state, wnd}; }

  private:
    kav::testing::TempDir dir_;

  public:
    sim::ScaledClock clock;
    sim::SimQIVSystem system;
    sim::SimQIVSerialEndpoint endpoint;
    win::ScriptedPrompter prompter;
    link::TLinkGuard guard;
    link::TCommunication link;
    link::TPhy1Packet packet;
    cfg::tag_SendStatus status;
    TQIVSharedState state;
    bool opened = false;
};

}  // namespace kav::vp::testing
