#pragma once
// Test rig for the console window on the library's own tasks against the simulated video processor:
// one simulated device of catalog model `type` holding the given parameters on a serial line, the
// worker with every task of the library, and the window over them (QIVConsoleFormRig). Header only;
// the including test links kav_vp_console_form, kav_vp_tasks, kav_sim_videoproc, kav_testing and
// Qt6::Test.
#include <QTest>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/tasks/tasks/qiv_library_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/videoproc/ui/console/testing/qiv_console_form_rig.h"
#include "testing/pump_until.h"

namespace kav::vp::testing {

class QIVConsoleWindowRig {
  public:
    // `blocks`: the tasks' building blocks; the library's own when none are given.
    QIVConsoleWindowRig(std::uint16_t type, const std::map<std::uint8_t, std::uint16_t>& params,
                        std::optional<TQIVTaskBlocks> blocks = std::nullopt) {
        rig.system.WithDevices([&](auto& devices) {
            devices[0].identity.type = type;
            for (const auto& [index, value] : params)
                devices[0].params[index] = value;
        });
        rig.state.QIVCatalogClassList = QIVListCatalog().list;
        rig.state.QIVIdlePollCount = 3;
        RegisterQIVTasks(fixture.worker, rig.state,
                         blocks ? std::move(*blocks) : QIVLibraryBlocks(rig.state));
    }

    // The window shown and connected, as the console connects each time it is shown.
    TFQIV_Main& OpenConnected() {
        TFQIV_Main& form = fixture.Open();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; },
                                            std::chrono::seconds(30)));
        return form;
    }
    // Runs `act` and waits until the worker has finished the request it queued and the window has
    // shown its reports; the device's record of requests starts afresh.
    ::testing::AssertionResult RunRequest(const std::function<void()>& act) {
        const auto before = fixture.worker.FinishedCount();
        rig.system.ClearRequests();
        act();
        if (!kav::testing::PumpUntil([&] { return fixture.worker.FinishedCount() > before; },
                                     std::chrono::seconds(30)))
            return ::testing::AssertionFailure() << "no request ended";
        kav::testing::PumpPending(std::chrono::milliseconds(50));
        return ::testing::AssertionSuccess();
    }
    std::uint16_t Device(std::uint8_t index) {
        return rig.system.WithDevices([&](auto& devices) { return devices[0].params[index]; });
    }
    void Set(std::uint8_t index, std::uint16_t value) {
        rig.system.WithDevices([&](auto& devices) { devices[0].params[index] = value; });
    }

    QIVConsoleFormRig fixture;
    QIVSerialSimRig& rig = fixture.rig;
};

}  // namespace kav::vp::testing
