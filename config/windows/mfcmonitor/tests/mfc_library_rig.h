#pragma once
// The library started against the simulator (one sending device whose first port has receiving and
// multi-function cards), reached by the windows as the exports reach it, and a window for reports.
#include <memory>

#include "config/api/tests/library_rig.h"
#include "config/model/screen/mfc.h"
#include "config/windows/mfcmonitor/library_access.h"
#include "platform/win/messages.h"
#include "testing/pump_until.h"

namespace kav::cfgwin::testing {

inline sim::SimConfig Cards(uint16_t cards, uint16_t mfcs) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = sim::SimPortConfig{cards, mfcs};
    return config;
}

class MfcLibraryRig {
  public:
    explicit MfcLibraryRig(uint16_t mfcs = 2) : rig({}, Cards(2, mfcs)) {
        rig.Start();
        window.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
            if (onReport) onReport(id);
            return win::LResult{0};
        });
    }

    TLibraryAccess Access() {
        return [this](const std::function<void(api::LibraryState&)>& f) { return rig.library.WithState(f); };
    }

    uint64_t Finished() {
        uint64_t n = 0;
        rig.With([&](api::LibraryState& s) { n = s.worker->FinishedCount(); });
        return n;
    }
    // Pumps events until the worker finished more than `before` requests and the reports arrived.
    bool WaitFinished(uint64_t before) {
        const bool done =
            kav::testing::PumpUntil([&] { return Finished() > before; }, std::chrono::seconds(60));
        kav::testing::PumpPending(std::chrono::milliseconds(50));
        return done;
    }
    void AddMfcRecords(int count) {
        rig.With([&](api::LibraryState& s) {
            for (int i = 0; i < count; ++i)
                s.tx->GetScreen(0).AddMfc(std::make_unique<cfg::TMfc>());
        });
    }

    api::testing::LibraryRig rig;
    win::MessageWindow window;
    std::function<void(win::LParam)> onReport;
};

}  // namespace kav::cfgwin::testing
