#pragma once
// What the send-device page and its dialogs are tested with: a library state whose serial port is the
// controller simulator on a pseudo-terminal (listed through a serial-port tree of the test's own),
// whose network adapters come from a fake network-class folder, with a running worker, scripted
// answers to every question and a window host that records what the page asked of it. Header only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/api/library_state.h"
#include "config/link/guard/link_messages.h"
#include "config/link/operations/operation_table.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/common/shared_data.h"
#include "config/windows/pages/config_page.h"
#include "platform/win/messages.h"
#include "platform/win/prompt.h"
#include "sim/controller/scaled_clock.h"
#include "sim/controller/sim_controller.h"
#include "sim/controller/sim_serial.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::cfgwin::testing {

// Records what the page asks of the window; reports arriving at its window go to `onReport`.
class FakeHost final : public TConfigWindowHost {
  public:
    FakeHost() {
        window_.Bind(link::WM_SEND_STATUS, [this](win::WParam kind, win::LParam id) {
            if (kind == link::kReportReadingFinished) ++finishedReports;
            if (onReport) onReport(id);
            return win::LResult{0};
        });
    }
    void InitTreeviewNodes() override { ++treeBuilds; }
    void RefreshScreenNodes() override { ++treeRefreshes; }
    void SetScreenCountEnabled(bool enabled) override { screenCountEnabled = enabled; }
    void SetScreenCount(int count) override { screenCount = count; }
    win::WindowHandle ReportWindow() const override { return window_.handle(); }
    void ShowStatus(const std::string& text, int) override { status = text; }
    int LanguageId() const override { return 1; }

    std::function<void(win::LParam)> onReport;
    int treeBuilds = 0;
    int treeRefreshes = 0;
    bool screenCountEnabled = false;
    int screenCount = 0;
    int finishedReports = 0;
    std::string status;

  private:
    win::MessageWindow window_;
};

// The library state around the simulator. Serial ports: the simulator's port "ttySIM0"; network
// adapters: those named in `wired` and `wireless`.
class PageRig {
  public:
    explicit PageRig(const sim::SimConfig& config, std::vector<std::string> wired = {},
                     std::vector<std::string> wireless = {})
        : clock(1000, std::chrono::milliseconds(2)), controller(config), endpoint(controller) {
        const auto tree = dir_.path() / "tree";
        port = sim::MakeSerialDeviceTree(tree, "ttySIM0", endpoint.DevicePath()).string();
        controller.AttachClock(&clock);
        clock.SetActivityProbe([this] { return endpoint.Busy(); });
        const auto net = dir_.path() / "net";
        for (const std::string& name : wired)
            AddAdapter(net, name, false);
        for (const std::string& name : wireless)
            AddAdapter(net, name, true);
        std::filesystem::create_directories(net);

        cfg::OpenLibraryCatalogs();
        state.environment.clock = &clock;
        state.environment.prompter = prompter;
        state.environment.roots = {tree / "sys", tree / "dev", net};
        state.environment.programFolder = dir_.path() / "home";
        state.paths = cfg::MakeSharedPaths(state.environment.programFolder);
        state.link = std::make_unique<link::TCommunication>();
        state.link->tagSerialPort.szComPort = port;
        state.link->tagQIVPort.szComPort = port;
        state.guard = std::make_unique<link::TLinkGuard>(clock, prompter.get(), tree / "sys", tree / "dev");
        state.comPorts = std::make_unique<std::vector<std::string>>(std::vector<std::string>{port});
        state.tx = std::make_unique<cfg::TTx>();
        state.qiv = std::make_unique<cfg::Tqiv>();
        state.tx->SerialPort = 1;
        state.qiv->SerialPort = 1;
        state.worker = std::make_unique<link::TCommunicateThread>(*state.guard, *state.link);
        link::RegisterLinkOperations(*state.worker, link::TControllerLookup::Library());
        cfg::SharedData().SearchedTxcInfos.clear();
    }

    ~PageRig() {
        state.worker.reset();
        clock.SetActivityProbe({});
        cfg::SharedData().Clear();
        cfg::CloseLibraryCatalogs();
    }

    // The configuration and the link set to video processors reached over the LAN.
    void UseVideoProcessorsOnLan() {
        state.tx->Tx_Mode = cfg::QIV_Mode;
        state.link->Tx_Mode = cfg::QIV_Mode;
        state.link->QIV_Comm_Mode = cfg::Net_connect;
        state.qiv->QIV_Comm_mode = cfg::Net_connect;
    }

    // Waits until the worker's current request has ended and its last report has been handled.
    bool WaitForRequestEnd(int finishedBefore) {
        return kav::testing::PumpUntil([&] { return host.finishedReports > finishedBefore; },
                                       std::chrono::seconds(30));
    }

    std::vector<std::string> AskedTexts() const {
        std::vector<std::string> texts;
        for (const auto& request : prompter->asked())
            texts.push_back(request.text);
        return texts;
    }

  private:
    static void AddAdapter(const std::filesystem::path& net, const std::string& name, bool wireless) {
        const auto dir = net / name;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "type") << "1\n";
        if (wireless) std::filesystem::create_directories(dir / "wireless");
    }

    kav::testing::TempDir dir_;

  public:
    sim::ScaledClock clock;
    sim::SimController controller;
    sim::SimSerialEndpoint endpoint;
    std::string port;
    std::shared_ptr<win::ScriptedPrompter> prompter = std::make_shared<win::ScriptedPrompter>();
    FakeHost host;
    api::LibraryState state;
};

// One sending device of `type` whose first port carries `cards` receiving cards.
inline sim::SimConfig Devices(std::vector<uint16_t> types, uint16_t cards = 2) {
    sim::SimConfig config;
    config.sendDevices.resize(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        config.sendDevices[i].controllerType = types[i];
        config.sendDevices[i].ports[0] = sim::SimPortConfig{cards, 0};
    }
    config.cascade = types.size() > 1;
    return config;
}

}  // namespace kav::cfgwin::testing
