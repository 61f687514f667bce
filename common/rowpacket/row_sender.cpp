/*
 * Sends a planned picture or a lone reset frame through a raw adapter. SendRowFrame first offers
 * to build the packets directly in the adapter's ring, and falls back to a queue of the planned
 * size.
 */
#include "common/rowpacket/row_sender.h"

#include <algorithm>
#include <optional>

namespace kav::common {

std::size_t SendRowFrame(const RawAdapter& adapter, const RowPacketPlan& plan,
                         std::span<const std::uint8_t> pixels, std::int32_t minLength,
                         std::uint8_t screenIndex) {
    if (!adapter.isOpen()) return 0;
    // Straight into the adapter's transmit ring where it has one, else through a queue.
    std::size_t largest = kControlFrameBytes;
    // Starts from the control frame's 78 bytes because the sync frame uses the same sink.
    // Four-pixel rows padded to 64 therefore still ask for 78.
    for (std::int32_t length : plan.gibit_Packetsplitterlen)
        largest = std::max(largest, static_cast<std::size_t>(std::max(length, minLength)));
    const std::optional<std::size_t> built = adapter.TransmitBuilt(largest, [&](PacketSink& sink) {
        QueueRowFrame(sink, plan, pixels, minLength, screenIndex);
        sink.Queue(plan.gibit_synframe);
    });
    // Tests whether a result is present, not whether it is nonzero: a reported 0 is returned as
    // is, and the picture is not sent again through the queue.
    if (built) return *built;
    // The capacity has no slack, so minLength must be the one the plan was made with; a larger one
    // can leave packets or the sync frame without room.
    SendQueue queue(static_cast<std::size_t>(plan.gibit_SqueueLen));
    QueueRowFrame(queue, plan, pixels, minLength, screenIndex);
    queue.Queue(plan.gibit_synframe);
    return adapter.Transmit(queue);
}

std::size_t SendResetFrame(const RawAdapter& adapter, const RowPacketPlan& plan) {
    if (!adapter.isOpen()) return 0;
    SendQueue queue(kControlFrameQueueBytes);
    queue.Queue(plan.gibit_resetframe);
    return adapter.Transmit(queue);
}

}  // namespace kav::common
