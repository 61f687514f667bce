/*
 * Runs the loop that grabs the screen, shapes the picture and hands it to an output, on a thread
 * of its own. The screen and the output sit behind two small interfaces, with implementations here
 * for X11 and for a raw adapter. The thread plans the output before its first picture and, once
 * stopped, sends a black one and drops the plan. Stop and the destructor both wait for that
 * ending, so the thread does not outlive the object.
 */
#include "capture-sender/core/capture_thread.h"

#include <algorithm>
#include <chrono>

#include "capture-sender/core/capture_picture.h"
#include "common/pcap/pcap_api.h"
#include "common/pcap/raw_adapter.h"
#include "common/rowpacket/row_sender.h"

namespace kav::fencel {
namespace {

constexpr std::int32_t kMaxPacketLength = 1500;
constexpr std::int32_t kMinPacketLength = 78;
// How often a black picture that the adapter cut short is offered again, and the pause before each.
constexpr int kBlackFrameAttempts = 20;
constexpr std::chrono::milliseconds kBlackFrameRetryWait{5};

class X11ScreenReader final : public ScreenReader {
  public:
    explicit X11ScreenReader(std::unique_ptr<common::X11ScreenGrabber> grabber)
        : grabber_(std::move(grabber)) {}
    bool Read(const common::GrabRect& rect, std::span<std::uint8_t> bgra) override {
        return grabber_->Grab(rect, bgra);
    }

  private:
    std::unique_ptr<common::X11ScreenGrabber> grabber_;
};

class RawRowOutput final : public RowOutput {
  public:
    explicit RawRowOutput(common::RawAdapter adapter) : adapter_(std::move(adapter)) {}
    void Plan(int width, int height) override {
        plan_ = common::PlanRowPackets(width, height, kMaxPacketLength, kMinPacketLength);
    }
    // Counts as sent only when the amount SendRowFrame reports equals the wire size of the whole
    // plan; a smaller amount means the picture was cut short.
    bool Send(std::span<const std::uint8_t> rgb) override {
        return common::SendRowFrame(adapter_, plan_, rgb, kMinPacketLength, 0) ==
               static_cast<std::size_t>(common::RowFrameWireBytes(plan_, kMinPacketLength));
    }
    void FreePlan() override { plan_ = {}; }

  private:
    common::RawAdapter adapter_;
    common::RowPacketPlan plan_;
};

}  // namespace

// Hands out openers and not open devices, so the X connection is made on the capture thread, while
// the adapter can be opened earlier by the caller.
CaptureDevices SystemCaptureDevices() {
    CaptureDevices devices;
    devices.openScreen = []() -> std::unique_ptr<ScreenReader> {
        auto grabber = common::X11ScreenGrabber::Open();
        if (!grabber) return nullptr;
        return std::make_unique<X11ScreenReader>(std::move(grabber));
    };
    devices.openOutput = [](const std::string& adapterId) -> std::unique_ptr<RowOutput> {
        common::RawAdapter adapter = common::OpenRawAdapter(common::BoundPcap(), adapterId);
        if (!adapter.isOpen()) return nullptr;
        return std::make_unique<RawRowOutput>(std::move(adapter));
    };
    return devices;
}

CapScreenThread::CapScreenThread(CaptureRequest request, CaptureDevices devices,
                                 std::unique_ptr<RowOutput> output)
    : request_(std::move(request)), devices_(std::move(devices)), opened_(std::move(output)) {}

CapScreenThread::~CapScreenThread() {
    Stop();
}

void CapScreenThread::Start() {
    // The thread stays joinable even after Execute has returned by itself, so a second Start does
    // nothing until Stop has joined it.
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

// The stop request is seen only between pictures. The wait therefore covers the current picture
// and the black one, whose retries add at most 20 pauses of 5 ms, 100 ms in all.
void CapScreenThread::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void CapScreenThread::resetpacketframe(RowOutput& output) {
    output.Plan(request_.ledWidth, request_.ledHeight);
    m_reset_ = false;
}

void CapScreenThread::Execute(std::stop_token stop) {
    // Zero or negative sizes must not get further: they are used as divisors when scaling and as
    // factors of buffer sizes.
    if (request_.rect.width <= 0 || request_.rect.height <= 0 || request_.ledWidth <= 0 ||
        request_.ledHeight <= 0) {
        return;
    }
    // An adapter opened by the caller is taken over here, so the output is released on this thread
    // when Execute ends.
    std::unique_ptr<RowOutput> output =
        opened_ ? std::move(opened_) : devices_.openOutput(request_.adapterId);
    if (!output) return;
    // Send works from the plan, so planning comes before the first picture and before the black
    // one.
    resetpacketframe(*output);
    std::unique_ptr<ScreenReader> screen = devices_.openScreen();
    if (!screen) return;
    // Four bytes per pixel, all zero: if the very first read fails, a black picture goes out.
    captureBuffer_.assign(static_cast<std::size_t>(request_.rect.width) * request_.rect.height * 4, 0);
    while (!stop.stop_requested()) {
        if (!m_reset_) CaptureFrame(*screen, *output);
    }
    // The screen is no longer needed and is released before the retries below can take their time.
    screen.reset();
    SendBlackFrame(*output);
    output->FreePlan();
}

void CapScreenThread::SendBlackFrame(RowOutput& output) {
    // The screen goes dark when capturing ends. The adapter's queue may still be full of the last
    // pictures: a black picture it cut short is offered again, whole, after a moment.
    const std::vector<std::uint8_t> black(
        static_cast<std::size_t>(request_.ledWidth) * request_.ledHeight * 3, 0);
    for (int attempt = 0; attempt < kBlackFrameAttempts; ++attempt) {
        if (output.Send(black)) return;
        std::this_thread::sleep_for(kBlackFrameRetryWait);
    }
}

void CapScreenThread::CaptureFrame(ScreenReader& screen, RowOutput& output) {
    // A rectangle that cannot be read repeats the previous picture.
    screen.Read(request_.rect, captureBuffer_);
    // The result of Send is ignored because the next pass brings a newer picture; only the final
    // black one is repeated.
    output.Send(MakeLedPicture(captureBuffer_, request_.rect.width, request_.rect.height, request_.ledWidth,
                               request_.ledHeight));
}

}  // namespace kav::fencel
