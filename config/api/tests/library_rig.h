#pragma once
// A configuration library started as a host starts it, in a temporary program folder, whose one
// serial port is the controller simulator on a pseudo-terminal, with a scaled clock, scripted
// answers to its questions and the operations a test gives it. Host callbacks are recorded.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "config/api/config_library.h"
#include "config/api/library_state.h"
#include "platform/win/prompt.h"
#include "sim/controller/scaled_clock.h"
#include "sim/controller/sim_controller.h"
#include "sim/controller/sim_serial.h"
#include "testing/temp_program_folder.h"

namespace kav::api::testing {

// What the host's callbacks received. The callbacks carry no context: one recorder per process.
struct HostRecord {
    std::mutex mutex;
    std::vector<std::int32_t> connectStates;
    std::vector<std::int32_t> frameRates;

    static HostRecord& Get() {
        static HostRecord record;
        return record;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        connectStates.clear();
        frameRates.clear();
    }
    std::vector<std::int32_t> ConnectStates() {
        std::lock_guard lock(mutex);
        return connectStates;
    }
    std::vector<std::int32_t> FrameRates() {
        std::lock_guard lock(mutex);
        return frameRates;
    }
    static void OnConnectState(std::int32_t state) {
        std::lock_guard lock(Get().mutex);
        Get().connectStates.push_back(state);
    }
    static void OnFrameRate(std::int32_t rate) {
        std::lock_guard lock(Get().mutex);
        Get().frameRates.push_back(rate);
    }
    static std::int32_t OnLinkUse(std::int32_t, std::int32_t, std::int32_t, const char16_t*, std::int32_t) {
        return 0;
    }
};

class LibraryRig {
  public:
    explicit LibraryRig(ExportOperations operations = {}, const sim::SimConfig& config = OneDevice())
        : controller(config), endpoint(controller), prompter(std::make_shared<win::ScriptedPrompter>()) {
        port = sim::MakeSerialDeviceTree(dir_ / "tree", "ttySIM0", endpoint.DevicePath()).string();
        controller.AttachClock(&clock);
        clock.SetActivityProbe([this] { return endpoint.Busy(); });
        environment.clock = &clock;
        environment.prompter = prompter;
        environment.programFolder = home_.path();
        environment.roots = {dir_ / "tree" / "sys", dir_ / "tree" / "dev", dir_ / "net"};
        environment.operations = std::move(operations);
        HostRecord::Get().Clear();
    }
    ~LibraryRig() {
        library.Unload();
        clock.SetActivityProbe({});
    }

    static sim::SimConfig OneDevice() {
        sim::SimConfig config;
        config.sendDevices[0].ports[0] = sim::SimPortConfig{4, 1};
        return config;
    }

    void Start() {
        library.InitResource(
            {&HostRecord::OnLinkUse, nullptr, nullptr, &HostRecord::OnConnectState, &HostRecord::OnFrameRate},
            environment);
    }

    // Starts the library with its link on the simulator's serial port in send-card mode, and gives
    // its state for a test that drives it from its own thread (null when the start failed).
    LibraryState* StartOnSerialLink() {
        Start();
        LibraryState* state = nullptr;
        With([&](LibraryState& s) { state = &s; });
        if (state == nullptr) return nullptr;
        state->link->Tx_Mode = cfg::Sync_Mode;
        state->link->tagSerialPort.szComPort = port;
        return state;
    }

    // Runs f(state) under the library's lock.
    template <class F>
    void With(F&& f) {
        ASSERT_TRUE(library.WithState(std::forward<F>(f)));
    }

    std::filesystem::path ScreenListPath() const { return home_.path() / "Config" / "ScreenList.sc"; }
    const std::filesystem::path& home() const { return home_.path(); }

  private:
    kav::testing::TempDir dir_;
    kav::testing::TempDir home_;

  public:
    sim::ScaledClock clock;
    sim::SimController controller;
    sim::SimSerialEndpoint endpoint;
    std::string port;  // the simulator's serial port as the library lists it
    std::shared_ptr<win::ScriptedPrompter> prompter;
    LibraryEnvironment environment;
    ConfigLibrary library;
};

}  // namespace kav::api::testing
