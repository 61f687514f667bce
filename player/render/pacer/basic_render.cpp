/*
 * Signals the renderers in the form list at a steady rate. The work of one step is all in Tick,
 * which checks the pacer's own device first, so it can be called directly without the thread; Run
 * only adds the timing around it.
 */
#include "player/render/pacer/basic_render.h"

#include "platform/d3d/software_device.h"
#include "player/render/renderer/play_d3d_render.h"

namespace kav::render {

TBasicRender::TBasicRender(const TPlayFormList& forms, PacerSettings settings, kav::win::Clock& clock,
                           std::shared_ptr<kav::d3d::Device> device)
    : forms_(forms), settings_(settings), clock_(clock), device_(std::move(device)) {
    if (!device_) device_ = kav::d3d::SoftwareDevice::Create({1, 1, kav::d3d::Format::X8R8G8B8, nullptr});
}

TBasicRender::~TBasicRender() {
    Stop();
}

void TBasicRender::Start() {
    // Assigning over a running jthread would stop and join it, so a second Start does nothing;
    // after Stop it works again.
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void TBasicRender::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

int TBasicRender::Tick() {
    ++ticks_;
    if (device_) {
        const kav::d3d::HResult hr = device_->TestCooperativeLevel();
        // A successful reset lets this same tick go on to signal; a failed one ends it with 0,
        // though it was counted.
        if (hr == kav::d3d::kDeviceNotReset) {
            if (kav::d3d::Failed(device_->Reset({1, 1, kav::d3d::Format::X8R8G8B8, nullptr}))) return 0;
        } else if (hr != kav::d3d::kOk) {
            return 0;
        }
    }
    int signalled = 0;
    forms_.ForEachForm([&](TPlayD3DRender& r) {
        r.setrenderevent();
        ++signalled;
    });
    return signalled;
}

void TBasicRender::Run(std::stop_token stop) {
    auto next = clock_.Steady();
    while (!stop.stop_requested()) {
        Tick();
        // Deadlines build on the previous deadline, so a 10 ms tick in a 30 ms period is followed
        // by 20 ms of sleep.
        next += settings_.period;
        const auto now = clock_.Steady();
        if (next < now) next = now;  // a late tick does not cause a burst
        if (!clock_.SleepFor(next - now, stop)) break;
    }
}

}  // namespace kav::render
