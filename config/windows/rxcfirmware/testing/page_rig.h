#pragma once
// A small stand-in for the parameter-setting window around one firmware page: the library started
// against the simulator, a host that receives message 1124 and hands each report to the page, and
// records what the page shows in the window's status bar. Header only.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/api/tests/library_rig.h"
#include "config/link/guard/link_messages.h"
#include "config/windows/pages/config_page.h"
#include "platform/win/messages.h"
#include "testing/pump_until.h"

namespace kav::cfgwin::testing {

class FakeConfigHost final : public TConfigWindowHost {
  public:
    FakeConfigHost() {
        window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
            if (onReport) onReport(id);
            return win::LResult{0};
        });
    }
    void InitTreeviewNodes() override {}
    void RefreshScreenNodes() override {}
    void SetScreenCountEnabled(bool) override {}
    void SetScreenCount(int) override {}
    win::WindowHandle ReportWindow() const override { return window_.handle(); }
    void ShowStatus(const std::string& text, int percent) override {
        statuses.push_back(text);
        percents.push_back(percent);
    }
    int LanguageId() const override { return 1; }
    void OnPageRequestFinished() override { ++finishedRequests; }

    std::function<void(win::LParam)> onReport;
    std::vector<std::string> statuses;
    std::vector<int> percents;
    int finishedRequests = 0;

  private:
    win::MessageWindow window_;
};

inline sim::SimConfig PageSimConfig(uint16_t cards, uint16_t mfcs) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = sim::SimPortConfig{cards, mfcs};
    return config;
}

class PageRig {
  public:
    explicit PageRig(uint16_t cards = 3, uint16_t mfcs = 1) : rig({}, PageSimConfig(cards, mfcs)) {
        rig.Start();
        rig.With([this](api::LibraryState& s) { state = &s; });
    }

    TConfigPageContext Context() { return {*state, host}; }
    uint64_t Finished() const { return state->worker->FinishedCount(); }
    // Pumps events until the worker finished more than `before` requests and its last report (the
    // host's finished count or the status bar) arrived.
    bool WaitFinished(uint64_t before) {
        const bool done =
            kav::testing::PumpUntil([&] { return Finished() > before; }, std::chrono::seconds(120));
        kav::testing::PumpPending(std::chrono::milliseconds(100));
        return done;
    }
    std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const auto path = rig.home() / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::vector<std::string> Asked() const {
        std::vector<std::string> texts;
        for (const auto& request : rig.prompter->asked())
            texts.push_back(request.text);
        return texts;
    }

    api::testing::LibraryRig rig;
    FakeConfigHost host;
    api::LibraryState* state = nullptr;  // the library's, used on this thread only
};

}  // namespace kav::cfgwin::testing
