#include "player/output/gigabit/gigabit_sender.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "player/foundation/binding/window_messages.h"

namespace kav::output {

GigabitSender::GigabitSender(foundation::HostState& host, GigabitTransport& transport,
                             win::WindowHandle mainWindow, win::Clock& clock)
    : host_(host),
      transport_(transport),
      mainWindow_(mainWindow),
      wake_(false, false, clock),
      cycleOpened_(false, false, clock) {}

GigabitSender::~GigabitSender() {
    Stop();
}

bool GigabitSender::Start(const std::string& adapterName, std::span<const GigabitScreenSize> screens,
                          std::int32_t maxPacket, std::int32_t minPacket) {
    if (thread_) {
        std::lock_guard lock(mutex_);
        deliveryActive_ = true;
        run_ = host_.connected.load();
        return true;
    }
    if (!OpenGigabitAdapter(adapterName)) return false;
    try {
        BuildGigabitSendPlan(screens, maxPacket, minPacket);
    } catch (const std::invalid_argument&) {
        FreeGigabitSendPlan();
        return false;
    }
    SendGigabitStartFrame();
    run_ = host_.connected.load();
    wake_.Reset();
    thread_.emplace([this](std::stop_token stop) { Run(stop); });
    std::lock_guard lock(mutex_);
    deliveryActive_ = true;
    return true;
}

void GigabitSender::Stop() {
    {
        std::lock_guard lock(mutex_);
        deliveryActive_ = false;
    }
    if (thread_) {
        // The thread's waits end on the stop request, also the wait for the main window's handler, so
        // stopping from the main window's own thread cannot deadlock.
        thread_->request_stop();
        wake_.Set();
        thread_.reset();  // joins
    }
    FreeGigabitSendPlan();
}

bool GigabitSender::IsDeliveryActive() const {
    std::lock_guard lock(mutex_);
    return deliveryActive_;
}

void GigabitSender::SetRun(bool run) {
    run_ = run;
    if (!run) {
        // A cycle the thread has begun ends before this returns, and one it has yet to begin sees the
        // cleared flag under the same lock: nothing reaches the adapter once the output is paused.
        std::lock_guard lock(transmitMutex_);
        return;
    }
    if (!thread_) return;
    std::lock_guard lock(mutex_);
    if (plan_.plannedScreens > 0 && std::all_of(plan_.screens.begin(), plan_.screens.end(),
                                                [](const sgibitscreeninfo& s) { return s.gibit_send; }))
        wake_.Set();
}

bool GigabitSender::OpenGigabitAdapter(const std::string& adapterName) {
    std::lock_guard lock(transmitMutex_);
    return transport_.Open(adapterName);
}

void GigabitSender::BuildGigabitSendPlan(std::span<const GigabitScreenSize> screens, std::int32_t maxPacket,
                                         std::int32_t minPacket) {
    GigabitSendPlan plan = output::BuildGigabitSendPlan(screens, maxPacket, minPacket);
    std::lock_guard lock(mutex_);
    plan_ = std::move(plan);
    queue_.emplace(static_cast<std::size_t>(plan_.totalQueueBytes));
    minPacket_ = minPacket;
    delivered_.clear();
    deliveredCount_ = 0;
}

void GigabitSender::FreeGigabitSendPlan() {
    std::lock_guard lock(mutex_);
    plan_ = GigabitSendPlan{};
    queue_.reset();
    delivered_.clear();
    deliveredCount_ = 0;
}

void GigabitSender::SendGigabitStartFrame() {
    common::SendQueue queue(common::kControlFrameQueueBytes);
    queue.Queue(common::MakeResetFrame());
    std::lock_guard lock(transmitMutex_);
    if (transport_.IsOpen()) transport_.Transmit(queue);
}

bool GigabitSender::PutGigabitScreenFrame(std::int32_t screen, std::span<const std::uint8_t> pixels) {
    std::lock_guard lock(mutex_);
    return DeliverLocked(screen, pixels.size(), [&](std::span<std::uint8_t> buffer) {
        std::memcpy(buffer.data(), pixels.data(), pixels.size());
    });
}

bool GigabitSender::PutGigabitScreenFrame(std::int32_t screen, const BgraFrame& frame) {
    if (!frame.Usable()) return false;
    std::lock_guard lock(mutex_);
    if (screen < 0 || screen >= plan_.plannedScreens ||
        plan_.screens[static_cast<std::size_t>(screen)].gibit_width != frame.width) {
        return false;
    }
    return DeliverLocked(screen, frame.RgbBytes(),
                         [&](std::span<std::uint8_t> buffer) { PackRgb(frame, buffer); });
}

bool GigabitSender::RepeatGigabitScreenFrame(std::int32_t screen) {
    std::lock_guard lock(mutex_);
    if (screen < 0 || screen >= plan_.plannedScreens) return false;
    const sgibitscreeninfo& info = plan_.screens[static_cast<std::size_t>(screen)];
    return DeliverLocked(
        screen, static_cast<std::size_t>(info.gibit_len) - static_cast<std::size_t>(info.gibit_width) * 3,
        nullptr);
}

bool GigabitSender::DeliverLocked(std::int32_t screen, std::size_t frameBytes,
                                  const std::function<void(std::span<std::uint8_t> buffer)>& fill) {
    if (screen < 0 || screen >= plan_.plannedScreens) return false;
    sgibitscreeninfo& info = plan_.screens[static_cast<std::size_t>(screen)];
    const std::size_t rowBytes = static_cast<std::size_t>(info.gibit_width) * 3;
    // Without the black row.
    const std::size_t expected = static_cast<std::size_t>(info.gibit_len) - rowBytes;
    // A frame of another size would run past the buffer or leave stale rows: it is refused.
    if (frameBytes != expected) return false;
    const bool cycleComplete = std::all_of(plan_.screens.begin(), plan_.screens.end(),
                                           [](const sgibitscreeninfo& s) { return s.gibit_send; });
    if (cycleComplete || info.gibit_send) return false;

    std::vector<std::uint8_t>& buffer = plan_.buffers[static_cast<std::size_t>(screen)].buf;
    if (fill) {
        fill(std::span(buffer.data(), expected));
        std::memset(buffer.data() + expected, 0, rowBytes);
    }
    delivered_.push_back(screen);
    info.gibit_send = true;
    ++deliveredCount_;

    if (host_.connected && deliveredCount_ >= plan_.plannedScreens) {
        deliveredCount_ = 0;
        if (std::all_of(plan_.screens.begin(), plan_.screens.end(),
                        [](const sgibitscreeninfo& s) { return s.gibit_send; })) {
            wake_.Set();
        }
    }
    return true;
}

void GigabitSender::OpenNextCycle() {
    {
        std::lock_guard lock(mutex_);
        delivered_.clear();
        for (sgibitscreeninfo& screen : plan_.screens)
            screen.gibit_send = false;
    }
    cycleOpened_.Set();
}

void GigabitSender::SendBlankFrame() {
    if (!host_.gigabitMode || host_.gigabitAdapterName().empty()) return;
    std::optional<common::SendQueue> queue;
    {
        std::lock_guard lock(mutex_);
        if (plan_.plannedScreens == 0) return;
        queue.emplace(static_cast<std::size_t>(plan_.totalQueueBytes));
        QueueGigabitCycle(*queue, plan_, minPacket_, true);
    }
    std::lock_guard lock(transmitMutex_);
    if (transport_.IsOpen()) transport_.Transmit(*queue);
}

void GigabitSender::Run(std::stop_token stop) {
    while (wake_.Wait(stop)) {
        if (stop.stop_requested()) break;
        if (run_) TransmitCycle(stop);
    }
}

void GigabitSender::TransmitCycle(std::stop_token stop) {
    // Every screen has delivered and no renderer writes its buffer until the next cycle opens, so the
    // buffers are read without the lock.
    {
        std::lock_guard lock(transmitMutex_);
        // The flag may have been cleared since the thread woke: the completed cycle then waits for the
        // flag to be set again, and the next cycle is not opened.
        if (!transport_.IsOpen() || !queue_ || !run_) return;
        // Straight into the adapter's transmit ring where it has one: the frame is cut into packets
        // where the kernel sends them from, with no queue in between.
        const bool built = transport_.TransmitBuilt(plan_.largestPacket, [&](common::PacketSink& sink) {
            QueueGigabitCycle(sink, plan_, minPacket_, false);
        });
        if (!built) {
            queue_->Clear();
            QueueGigabitCycle(*queue_, plan_, minPacket_, false);
            transport_.Transmit(*queue_);
        }
    }
    cycleOpened_.Reset();
    if (win::PostMessage(mainWindow_, foundation::kGigabitFrameSentMessage)) cycleOpened_.Wait(stop);
}

}  // namespace kav::output
