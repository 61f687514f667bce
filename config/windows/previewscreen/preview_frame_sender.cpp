/*
 * Keeps one picture flowing to a network adapter from a thread of its own. Offer replaces the
 * stored picture under the mutex and wakes the loop in Run, which copies it out, releases the
 * mutex and passes the copy to the output. The output is opened, used and destroyed on that
 * thread, so it needs no lock.
 */
#include "config/windows/previewscreen/preview_frame_sender.h"

#include <chrono>

#include "common/pcap/pcap_api.h"
#include "common/pcap/raw_adapter.h"
#include "common/rowpacket/row_sender.h"

namespace kav::cfgwin {

namespace {

constexpr std::int32_t kMaxPacketLength = 1500;
constexpr std::int32_t kMinPacketLength = 78;

class RawPreviewOutput final : public TPreviewRowOutput {
  public:
    explicit RawPreviewOutput(common::RawAdapter adapter) : adapter_(std::move(adapter)) {}
    bool Send(int width, int height, std::span<const std::uint8_t> rgb) override {
        // Repeats of a picture reuse the packet plan; the 0 x 0 start makes the first picture
        // build one.
        if (width != planWidth_ || height != planHeight_) {
            plan_ = common::PlanRowPackets(width, height, kMaxPacketLength, kMinPacketLength);
            planWidth_ = width;
            planHeight_ = height;
        }
        return common::SendRowFrame(adapter_, plan_, rgb, kMinPacketLength, 0) ==
               static_cast<std::size_t>(plan_.gibit_SqueueLen);
    }

  private:
    // Owned by the sending thread.
    common::RawAdapter adapter_;
    common::RowPacketPlan plan_;
    int planWidth_ = 0;
    int planHeight_ = 0;
};

}  // namespace

TPreviewOutputOpener SystemPreviewOutput() {
    return [](const std::string& adapterId) -> std::unique_ptr<TPreviewRowOutput> {
        common::RawAdapter adapter = common::OpenRawAdapter(common::BoundPcap(), adapterId);
        if (!adapter.isOpen()) return nullptr;
        return std::make_unique<RawPreviewOutput>(std::move(adapter));
    };
}

TPreviewFrameSender::TPreviewFrameSender(std::string adapterId, TPreviewOutputOpener opener, int intervalMs)
    : adapterId_(std::move(adapterId)),
      opener_(std::move(opener)),
      intervalMs_(intervalMs),
      thread_([this](std::stop_token stop) { Run(stop); }) {}

TPreviewFrameSender::~TPreviewFrameSender() {
    // The stop comes before the join, which happens when thread_ is destroyed: it is declared
    // last, so it goes before the fields that Run uses.
    thread_.request_stop();
    changed_.notify_all();
}

void TPreviewFrameSender::Offer(int width, int height, std::vector<std::uint8_t> rgb) {
    {
        std::lock_guard lock(mutex_);
        width_ = width;
        height_ = height;
        rgb_ = std::move(rgb);
        fresh_ = true;
    }
    changed_.notify_all();
}

std::uint64_t TPreviewFrameSender::SentCount() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

void TPreviewFrameSender::Run(std::stop_token stop) {
    // An empty opener counts as a failed one: the thread ends, and later offers are stored but not
    // sent.
    const std::unique_ptr<TPreviewRowOutput> output = opener_ ? opener_(adapterId_) : nullptr;
    if (!output) return;
    std::vector<std::uint8_t> frame;
    while (!stop.stop_requested()) {
        int width = 0;
        int height = 0;
        {
            std::unique_lock lock(mutex_);
            // Returns early for a new picture or a stop; otherwise the interval runs out and the
            // old picture goes out again.
            changed_.wait_for(lock, stop, std::chrono::milliseconds(intervalMs_), [this] { return fresh_; });
            fresh_ = false;
            if (stop.stop_requested()) break;
            width = width_;
            height = height_;
            // Copied, not moved, since the next timeout sends rgb_ again.
            frame = rgb_;
        }
        // Before the first offer the size is 0 x 0 and nothing is sent; a 2 x 1 picture needs at
        // least 6 bytes.
        if (width <= 0 || height <= 0 || frame.size() < static_cast<std::size_t>(width) * height * 3)
            continue;
        output->Send(width, height, frame);
        std::lock_guard lock(mutex_);
        ++sent_;
    }
}

}  // namespace kav::cfgwin
