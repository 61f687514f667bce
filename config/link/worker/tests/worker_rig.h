#pragma once
// A worker on the simulator with a window on the test's thread that collects what it is sent.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <optional>
#include <vector>

#include "config/link/worker/communicate_thread.h"
#include "sim/controller/testing/serial_sim_rig.h"

namespace kav::link::testing {

// One message the window received; reports are taken from the mailbox at once.
struct Received {
    uint32_t message = 0;
    std::optional<TStatusReport> report;
};

class WorkerRig {
  public:
    explicit WorkerRig(const sim::SimConfig& config = sim::testing::SerialSimRig::OneDeviceWithCards(4, 2))
        : sim(config), worker(sim.guard, sim.link) {
        window.Bind(WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
            received.push_back({WM_SEND_STATUS, sim.guard.TakeReport(id)});
            return 0;
        });
        window.Bind(WM_SMART_SCAN_DONE, [this](win::WParam, win::LParam) {
            received.push_back({WM_SMART_SCAN_DONE, std::nullopt});
            return 0;
        });
    }

    void Send(cfg::TSendType kind) {
        sim.link.SendType = kind;
        worker.SendCommand(sim.link, "Step", window.handle());
    }

    // Runs the event loop until `count` requests have finished and their messages are in (bounded).
    bool WaitFinished(uint64_t count, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            if (worker.FinishedCount() >= count) {
                QCoreApplication::processEvents();
                return true;
            }
        }
        return false;
    }

    // The final reports (those that carry a result and no report record).
    std::vector<cfg::TSendResult> FinalResults() const {
        std::vector<cfg::TSendResult> out;
        for (const auto& r : received) {
            if (r.report && r.report->Result && !r.report->Record) out.push_back(*r.report->Result);
        }
        return out;
    }

    sim::testing::SerialSimRig sim;
    TCommunicateThread worker;
    win::MessageWindow window;
    std::vector<Received> received;
};

}  // namespace kav::link::testing
