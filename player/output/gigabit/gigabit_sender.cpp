#include "player/output/gigabit/gigabit_sender.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "player/foundation/binding/window_messages.h"

namespace kav::output {

namespace {

// Counts the bytes of the packets a cycle puts into the sink.
class CountingSink final : public common::PacketSink {
  public:
    explicit CountingSink(common::PacketSink& sink) : sink_(sink) {}
    std::span<std::uint8_t> AppendPacket(std::size_t size) override {
        std::span<std::uint8_t> packet = sink_.AppendPacket(size);
        if (!packet.empty()) bytes_ += size;
        return packet;
    }
    std::size_t bytes() const { return bytes_; }

  private:
    common::PacketSink& sink_;
    std::size_t bytes_ = 0;
};

// The bytes of the queued packets, without the queue's own headers.
std::size_t PacketBytes(const common::SendQueue& queue) {
    return queue.length() - queue.packetCount() * common::SendQueue::kPacketHeaderBytes;
}

}  // namespace

GigabitSender::GigabitSender(foundation::HostState& host, GigabitTransport& transport,
                             win::WindowHandle mainWindow, win::Clock& clock, Log log)
    : host_(host),
      transport_(transport),
      mainWindow_(mainWindow),
      log_(std::move(log)),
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
    // A cycle's row packets, in the order they go: the screens from the last to the first. The sync
    // frame follows on its own.
    std::vector<std::size_t> lengths;
    std::vector<std::size_t> firstPacket(plan.screens.size());
    for (std::size_t i = plan.screens.size(); i-- > 0;) {
        firstPacket[i] = lengths.size();
        const std::vector<std::size_t> screen = ScreenPacketLengths(plan.screens[i], minPacket);
        lengths.insert(lengths.end(), screen.begin(), screen.end());
    }
    // Every screen starts black, as its frame buffer would.
    const auto initial = [&](const common::CycleRing::FrameAt& frame) {
        for (std::size_t i = 0; i < plan.screens.size(); ++i) {
            WriteScreenPackets(plan.screens[i], static_cast<std::uint8_t>(i), 0, nullptr,
                               [&](std::size_t number) { return frame(firstPacket[i] + number); });
        }
    };
    std::lock_guard transmitLock(transmitMutex_);
    std::unique_ptr<common::CycleRing> ring =
        transport_.IsOpen() ? transport_.OpenCycleRing(std::move(lengths), initial) : nullptr;
    if (ring) {
        // The screens' frames go straight into the ring: no frame buffers.
        for (outSqueuedatalist& buffer : plan.buffers)
            std::vector<std::uint8_t>().swap(buffer.buf);
    }
    std::lock_guard lock(mutex_);
    notHeld_.assign(plan.screens.size(), false);
    plan_ = std::move(plan);
    ring_ = std::move(ring);
    firstPacket_ = std::move(firstPacket);
    queue_.emplace(static_cast<std::size_t>(plan_.totalQueueBytes));
    minPacket_ = minPacket;
    delivered_.clear();
    deliveredCount_ = 0;
}

void GigabitSender::FreeGigabitSendPlan() {
    std::lock_guard transmitLock(transmitMutex_);
    std::lock_guard lock(mutex_);
    plan_ = GigabitSendPlan{};
    ring_.reset();
    notHeld_.clear();
    firstPacket_.clear();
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
    if (!TakesLocked(screen, pixels.size())) return false;
    if (SkipWhileLinkDownLocked(screen)) return true;
    const sgibitscreeninfo& info = plan_.screens[static_cast<std::size_t>(screen)];
    if (ring_) {
        WriteScreenLocked(screen, PixelsOf(pixels, info.gibit_width));
    } else {
        std::vector<std::uint8_t>& buffer = plan_.buffers[static_cast<std::size_t>(screen)].buf;
        std::memcpy(buffer.data(), pixels.data(), pixels.size());
        std::memset(buffer.data() + pixels.size(), 0, buffer.size() - pixels.size());
    }
    MarkDeliveredLocked(screen);
    return true;
}

bool GigabitSender::PutGigabitScreenFrame(std::int32_t screen, const BgraFrame& frame) {
    if (!frame.Usable()) return false;
    std::lock_guard lock(mutex_);
    if (!TakesLocked(screen, frame.RgbBytes()) ||
        plan_.screens[static_cast<std::size_t>(screen)].gibit_width != frame.width) {
        return false;
    }
    if (SkipWhileLinkDownLocked(screen)) return true;
    if (ring_) {
        // Each row is packed from the frame straight into its packets in the ring.
        WriteScreenLocked(screen, PixelsOf(frame));
    } else {
        std::vector<std::uint8_t>& buffer = plan_.buffers[static_cast<std::size_t>(screen)].buf;
        PackRgb(frame, buffer);
        std::memset(buffer.data() + frame.RgbBytes(), 0, buffer.size() - frame.RgbBytes());
    }
    MarkDeliveredLocked(screen);
    return true;
}

bool GigabitSender::RepeatGigabitScreenFrame(std::int32_t screen) {
    std::lock_guard lock(mutex_);
    if (screen < 0 || screen >= plan_.plannedScreens) return false;
    const sgibitscreeninfo& info = plan_.screens[static_cast<std::size_t>(screen)];
    if (!TakesLocked(screen, static_cast<std::size_t>(info.gibit_len) -
                                 static_cast<std::size_t>(info.gibit_width) * 3))
        return false;
    if (notHeld_[static_cast<std::size_t>(screen)]) {
        // Its last frame is gone: while the link is down nothing would go anyway, and once it is back
        // the screen must deliver a new frame.
        if (transport_.LinkUp()) return false;
        MarkDeliveredLocked(screen);
        return true;
    }
    // The screen's packets in the ring are the ones it sent last: they only go out again, all at once
    // (nothing of them is in the caches to be used while it is there).
    if (ring_) FillScreenLocked(screen, nullptr);
    MarkDeliveredLocked(screen);
    return true;
}

void GigabitSender::WriteScreenLocked(std::int32_t screen, const RowPixels& pixels) {
    const std::size_t index = static_cast<std::size_t>(screen);
    const sgibitscreeninfo& info = plan_.screens[index];
    FillScreenLocked(screen, [&](int firstRow, int endRow) {
        // The plan's last row is the black one.
        WriteScreenPackets(
            info, static_cast<std::uint8_t>(screen), info.gibit_height - 1, pixels,
            [&](std::size_t number) { return ring_->Frame(firstPacket_[index] + number); }, firstRow, endRow);
    });
}

void GigabitSender::FillScreenLocked(std::int32_t screen,
                                     const std::function<void(int firstRow, int endRow)>& rows) {
    const std::size_t index = static_cast<std::size_t>(screen);
    const sgibitscreeninfo& info = plan_.screens[index];
    const std::size_t packs = info.gibit_Packetsplitterlen.size();
    const std::size_t first = firstPacket_[index];
    // When every packet before the screen's has gone and the output runs, each band of rows goes out as
    // soon as it is written, while it is still in this processor's caches; otherwise the thread sends
    // the packets with the rest of the cycle. A batch on the adapter just now (the thread's, or a black
    // frame) is not waited for.
    std::unique_lock transmit(transmitMutex_, std::try_to_lock);
    const bool stream = transmit.owns_lock() && run_ && transport_.IsOpen() && ring_->nextFrame() == first;
    // Rows of about this many bytes are written and go out together: small enough to stay in the caches,
    // large enough that the calls into the kernel cost little.
    constexpr std::size_t kBandBytes = std::size_t{64} << 10;
    const std::size_t rowBytes = static_cast<std::size_t>(info.gibit_width) * 3;
    const int band =
        rows ? static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes)) : info.gibit_height;
    for (int y = 0; y < info.gibit_height; y += band) {
        const int end = std::min(info.gibit_height, y + band);
        if (rows) rows(y, end);
        if (stream) ring_->SendThrough(first + static_cast<std::size_t>(end) * packs);
    }
}

bool GigabitSender::TakesLocked(std::int32_t screen, std::size_t frameBytes) const {
    if (screen < 0 || screen >= plan_.plannedScreens) return false;
    const sgibitscreeninfo& info = plan_.screens[static_cast<std::size_t>(screen)];
    const std::size_t rowBytes = static_cast<std::size_t>(info.gibit_width) * 3;
    // Without the black row.
    const std::size_t expected = static_cast<std::size_t>(info.gibit_len) - rowBytes;
    // A frame of another size would run past the buffer or leave stale rows: it is refused.
    if (frameBytes != expected) return false;
    const bool cycleComplete = std::all_of(plan_.screens.begin(), plan_.screens.end(),
                                           [](const sgibitscreeninfo& s) { return s.gibit_send; });
    return !cycleComplete && !info.gibit_send;
}

bool GigabitSender::SkipWhileLinkDownLocked(std::int32_t screen) {
    // The link is asked without the transmit lock: a batch on the adapter is not waited for.
    if (transport_.LinkUp()) {
        notHeld_[static_cast<std::size_t>(screen)] = false;
        return false;
    }
    notHeld_[static_cast<std::size_t>(screen)] = true;
    MarkDeliveredLocked(screen);
    return true;
}

bool GigabitSender::NeedsComposedFrame(std::int32_t screen) const {
    std::lock_guard lock(mutex_);
    return screen >= 0 && static_cast<std::size_t>(screen) < notHeld_.size() &&
           notHeld_[static_cast<std::size_t>(screen)];
}

void GigabitSender::MarkDeliveredLocked(std::int32_t screen) {
    sgibitscreeninfo& info = plan_.screens[static_cast<std::size_t>(screen)];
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
}

void GigabitSender::OpenNextCycle() {
    // After the sender's reads of the cycle: the next frames are written after them.
    (void)cyclesSent_.load(std::memory_order_acquire);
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
        // A wake-up may come late (the run flag set again while the complete cycle was already on its
        // way): the next cycle, opened meanwhile, is sent only once all its frames are in, never while
        // the renderers are writing them.
        if (run_ && CycleComplete()) TransmitCycle(stop);
    }
}

bool GigabitSender::CycleComplete() const {
    std::lock_guard lock(mutex_);
    return plan_.plannedScreens > 0 && std::all_of(plan_.screens.begin(), plan_.screens.end(),
                                                   [](const sgibitscreeninfo& s) { return s.gibit_send; });
}

void GigabitSender::TransmitCycle(std::stop_token stop) {
    // Every screen has delivered and no renderer writes its buffer until the next cycle opens, so the
    // buffers are read without the lock.
    {
        std::lock_guard lock(transmitMutex_);
        // The flag may have been cleared since the thread woke: the completed cycle then waits for the
        // flag to be set again, and the next cycle is not opened.
        if (!transport_.IsOpen() || !queue_ || !run_) return;
        if (ring_) {
            // The screens wrote their packets where the kernel sends them from (the first ones may be
            // gone already); the sync frame closes the cycle once they all have.
            const std::size_t sent = ring_->Send();
            bool whole = sent == ring_->bytesPerRound();
            if (sent > 0) {
                common::SendQueue sync(common::kControlFrameQueueBytes);
                sync.Queue(common::MakeSyncFrame());
                whole = transport_.Transmit(sync) == PacketBytes(sync) && whole;
            }
            NoteCycle(whole);
        } else {
            NoteCycle(SendQueuedCycle());
        }
    }
    cycleOpened_.Reset();
    cyclesSent_.fetch_add(1, std::memory_order_release);
    if (win::PostMessage(mainWindow_, foundation::kGigabitFrameSentMessage)) cycleOpened_.Wait(stop);
}

bool GigabitSender::SendQueuedCycle() {
    // Straight into the adapter's transmit ring where it has one: the frame is cut into packets where
    // the kernel sends them from, with no queue in between.
    std::size_t built = 0;
    const std::optional<std::size_t> sent =
        transport_.TransmitBuilt(plan_.largestPacket, [&](common::PacketSink& sink) {
            CountingSink counted(sink);
            QueueGigabitCycle(counted, plan_, minPacket_, false);
            built = counted.bytes();
        });
    if (sent) return built > 0 && *sent == built;
    queue_->Clear();
    QueueGigabitCycle(*queue_, plan_, minPacket_, false);
    return transport_.Transmit(*queue_) == PacketBytes(*queue_);
}

void GigabitSender::NoteCycle(bool whole) {
    if (whole) {
        if (droppedInRun_ > 0 && log_)
            log_("Gigabit output: frames go out again after " + std::to_string(droppedInRun_) +
                 " dropped frames");
        droppedInRun_ = 0;
        return;
    }
    ++dropped_;
    if (droppedInRun_++ == 0 && log_)
        log_(
            "Gigabit output: the adapter takes no frames (its link is down or its queue stays full); "
            "frames are dropped");
}

}  // namespace kav::output
