#pragma once
// TBasicRender: the render pacer. Its thread ticks at the frame period and signals the render event of
// every renderer once per tick; while its own device is lost it signals nothing.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/d3d/device.h"
#include "platform/win/clock.h"

namespace kav::render {

class TPlayFormList;

struct PacerSettings {
    std::chrono::nanoseconds period = std::chrono::milliseconds(30);
    int32_t showmode = 0;
};

class TBasicRender {
  public:
    // Signals every renderer the list holds at the time of each tick. `device` is the pacer's own
    // device (null: a small software device).
    TBasicRender(const TPlayFormList& forms, PacerSettings settings,
                 kav::win::Clock& clock = kav::win::SystemClock(),
                 std::shared_ptr<kav::d3d::Device> device = nullptr);
    // Stops and joins the thread.
    ~TBasicRender();
    TBasicRender(const TBasicRender&) = delete;
    TBasicRender& operator=(const TBasicRender&) = delete;

    void Start();
    void Stop();
    // One tick: signals every renderer unless the device is lost, and resets the device when it may.
    // Returns the number of renderers signalled.
    int Tick();
    uint64_t Ticks() const { return ticks_; }
    const std::shared_ptr<kav::d3d::Device>& device() const { return device_; }

  private:
    void Run(std::stop_token stop);

    const TPlayFormList& forms_;
    PacerSettings settings_;
    kav::win::Clock& clock_;
    std::shared_ptr<kav::d3d::Device> device_;
    std::atomic<uint64_t> ticks_{0};
    std::jthread thread_;
};

}  // namespace kav::render
