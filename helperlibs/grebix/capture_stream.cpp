/*
 * Sends pictures through a raw network adapter as row packets cut to a fixed plan. Init makes the
 * plan and opens the adapter; after that each bitmap is decoded, compared with the planned size
 * and sent. End closes the adapter but keeps plan and adapter name, from which Start can open it
 * again. The public calls hold mutex_ while they use this shared state.
 */
#include "helperlibs/grebix/capture_stream.h"

#include <stdexcept>
#include <vector>

#include "common/pcap/pcap_api.h"
#include "common/rowpacket/row_sender.h"
#include "helperlibs/grebix/bitmap_file.h"

namespace kav::grebix {

StreamResult CaptureStream::Init(std::int32_t width, std::int32_t height, std::int32_t screenIndex,
                                 const std::string& adapter) {
    std::lock_guard lock(mutex_);
    // The index is later sent as a single byte, hence the limit of 255.
    if (screenIndex < 0 || screenIndex > 255 || height <= 0 || height > kMaxBitmapSide)
        return StreamResult::Failed;
    try {
        plan_ = common::PlanRowPackets(width, height, kMaxRowPacketLength, kMinRowPacketLength);
    } catch (const std::invalid_argument&) {
        // Leaves no plan from an earlier Init behind; Start refuses a plan of width 0.
        plan_ = {};
        return StreamResult::Failed;
    }
    // Stored before the adapter is opened, so that Start can try the same one again if opening
    // fails.
    adapterName_ = adapter;
    screenIndex_ = screenIndex;
    if (!common::LoadWinPcap()) return StreamResult::Failed;
    adapter_ = common::OpenRawAdapter(common::BoundPcap(), adapterName_);
    return adapter_.isOpen() ? StreamResult::Sent : StreamResult::Failed;
}

StreamResult CaptureStream::Stream(std::span<const std::uint8_t> bitmapFile) {
    // Decoding touches no shared state, so it is done before the lock and does not hold up other
    // callers.
    const std::optional<RgbPicture> picture = DecodeBitmapFile(bitmapFile);
    if (!picture) return StreamResult::Failed;
    std::lock_guard lock(mutex_);
    if (picture->width != plan_.gibit_width || picture->height != plan_.gibit_height)
        return StreamResult::Failed;
    return SendPicture(picture->rgb);
}

// Takes no lock itself: Stream and End call it with mutex_ already held.
StreamResult CaptureStream::SendPicture(std::span<const std::uint8_t> rgb) {
    if (!adapter_.isOpen()) return StreamResult::Failed;
    const std::size_t sent = common::SendRowFrame(adapter_, plan_, rgb, kMinRowPacketLength,
                                                  static_cast<std::uint8_t>(screenIndex_));
    // Only a frame whose full byte count went out counts as sent; a partly sent one is a failure.
    return sent == static_cast<std::size_t>(common::RowFrameWireBytes(plan_, kMinRowPacketLength))
               ? StreamResult::Sent
               : StreamResult::Failed;
}

StreamResult CaptureStream::Reset() {
    std::lock_guard lock(mutex_);
    if (!adapter_.isOpen()) return StreamResult::Failed;
    return common::SendResetFrame(adapter_, plan_) > 0 ? StreamResult::Sent : StreamResult::Failed;
}

StreamResult CaptureStream::End() {
    std::lock_guard lock(mutex_);
    if (!adapter_.isOpen()) return StreamResult::Failed;
    // One zero byte per colour channel: a 128 by 64 plan takes 24576 bytes.
    const std::vector<std::uint8_t> black(
        static_cast<std::size_t>(plan_.gibit_width) * static_cast<std::size_t>(plan_.gibit_height) * 3, 0);
    const StreamResult result = SendPicture(black);
    // Closed even when the black picture failed; the caller still gets the result of that send.
    adapter_.Close();
    return result;
}

StreamResult CaptureStream::Start() {
    std::lock_guard lock(mutex_);
    // Starting an open stream succeeds without opening the adapter a second time.
    if (adapter_.isOpen()) return StreamResult::Sent;
    if (adapterName_.empty() || plan_.gibit_width == 0) return StreamResult::Failed;
    adapter_ = common::OpenRawAdapter(common::BoundPcap(), adapterName_);
    return adapter_.isOpen() ? StreamResult::Sent : StreamResult::Failed;
}

}  // namespace kav::grebix
