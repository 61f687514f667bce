#pragma once
// Test rig for the console's settings pages against the simulator: one simulated device of catalog
// model `type` on a serial line, the worker with every task of the table on the simulator's building
// blocks, and the console's state half over them, connected as "Connect" connects it. A request runs
// to its end through RunRequest; the console handles its reports as the window would. Header only;
// the including test links kav_vp_console, kav_vp_tasks, kav_sim_videoproc, kav_testing and GoogleTest.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/console/qiv_console.h"
#include "config/videoproc/ui/console/testing/qiv_console_sim_environment.h"
#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

namespace kav::vp::testing {

// The two ways a device fails a write: it refuses it, or it does not answer.
inline const std::vector<std::pair<const char*, std::optional<std::vector<std::uint8_t>>>> kRefusingOrSilent =
    {{"refuses", std::vector<std::uint8_t>{1}}, {"is silent", std::nullopt}};

class QIVConsoleSimRig {
  public:
    // `type` and `protocol`: the catalog model the simulated device reports.
    QIVConsoleSimRig(std::uint16_t type, std::uint16_t protocol)
        : catalog(LoadQIVListCatalog()),
          worker(rig.guard, rig.link),
          console(QIVSimConsoleEnvironment(rig, worker, qiv, catalog.list, prompter, ports), 0) {
        rig.state.QIVCatalogClassList = catalog.list;
        rig.state.QIVIdlePollCount = 3;
        rig.system.WithDevices([type](auto& devices) { devices[0].identity.type = type; });
        settings.model.type = type;
        settings.model.protocol = protocol;
        settings.profile.protocol = protocol;
        RegisterQIVTasks(worker, rig.state, SimTaskBlocks(settings));
        window.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) -> win::LResult {
            if (auto report = rig.guard.TakeReport(id)) console.HandleReport(*report);
            return 0;
        });
        // The worker's feature switching reaches the console on this thread, as the window's does.
        window.Bind(kEnableMessage, [this](win::WParam state, win::LParam) -> win::LResult {
            const auto enable = static_cast<link::ConsoleEnable>(state);
            console.WorkerEnable(enable);
            if (enable != link::ConsoleEnable::Disable) ++ends;
            return 0;
        });
        console.SetWindow(window.handle());
        worker.SetConsoleEnabler([handle = window.handle()](link::ConsoleEnable state) {
            win::SendMessage(handle, kEnableMessage, static_cast<win::WParam>(state));
        });
    }

    ~QIVConsoleSimRig() {
        worker.SetConsoleEnabler({});
        worker.TerminateThread();
    }

    // Runs what `queue` queues to its end; false when nothing was queued or it did not end in time.
    bool RunRequest(const std::function<bool()>& queue) {
        const int before = ends.load();
        if (!queue()) return false;
        const bool ended =
            kav::testing::PumpUntil([&] { return ends.load() > before; }, std::chrono::seconds(30));
        kav::testing::PumpPending(std::chrono::milliseconds(50));
        return ended;
    }
    // "Connect" from the console's show handler.
    bool Connect() {
        console.InitConsoleOnShow();
        return RunRequest([this] { return console.Connect(); }) && rig.link.SendResult == cfg::seOK;
    }
    // The environment of a page on this console; the page is enabled by `enabled` (on when empty).
    TQIVPageEnvironment Page(std::function<bool()> enabled = {}) {
        return {console.dispatcher(),        qiv,     rig.state,
                [this] { return applyAll; }, nullptr, std::move(enabled)};
    }
    // The requests of one command (and sub-command, data byte 0, when given) the device received.
    std::vector<sim::SimQIVRequest> Sent(std::uint8_t command, int sub = -1) const {
        std::vector<sim::SimQIVRequest> out;
        for (const auto& r : rig.system.Requests())
            if (r.command == command && (sub < 0 || (!r.data.empty() && r.data[0] == sub))) out.push_back(r);
        return out;
    }
    std::uint16_t DeviceParam(std::uint8_t index) {
        return rig.system.WithDevices([index](auto& devices) { return devices[0].params[index]; });
    }
    void SetDeviceParam(std::uint8_t index, std::uint16_t value) {
        rig.system.WithDevices([index, value](auto& devices) { devices[0].params[index] = value; });
    }
    // From now on the device answers `command` (sub-command `sub`, -1 any) with `reply`, or not at all.
    void Answer(std::uint8_t command, int sub, std::optional<std::vector<std::uint8_t>> reply) {
        rig.system.AddHandler(
            command, sub,
            [reply = std::move(reply)](sim::SimQIVDevice&, const sim::SimQIVRequest&) { return reply; });
    }
    // True when the request `queue` queues ends failed with a failure in the console's status text.
    ::testing::AssertionResult EndsFailedWithAMessage(const std::function<bool()>& queue) {
        if (!RunRequest(queue)) return ::testing::AssertionFailure() << "no request ran to its end";
        const std::string& text = console.view().statusText;
        if (rig.link.SendResult == cfg::seOK) return ::testing::AssertionFailure() << "succeeded: " << text;
        if (text.find("failed") == std::string::npos)
            return ::testing::AssertionFailure() << "said: " << text;
        return ::testing::AssertionSuccess();
    }
    cfg::TQIV_para& DeviceRecord() { return qiv.GetQIV_para(0); }
    cfg::TQIV_para& WorkingCopy() { return qiv.GetQIV_filepara(0); }

    static constexpr std::uint32_t kEnableMessage = win::WM_USER + 77;

    QIVSerialSimRig rig{1, false};
    cfg::TCatalog catalog;
    SimTaskBlocksSettings settings;
    cfg::Tqiv qiv;
    win::ScriptedPrompter prompter;
    std::vector<std::string> ports{rig.link.tagQIVPort.szComPort};
    win::MessageWindow window;
    link::TCommunicateThread worker;
    TQIVConsole console;
    bool applyAll = false;
    std::atomic<int> ends = 0;
};

}  // namespace kav::vp::testing
