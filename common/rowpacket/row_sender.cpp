#include "common/rowpacket/row_sender.h"

namespace kav::common {

std::size_t SendRowFrame(const RawAdapter& adapter, const RowPacketPlan& plan,
                         std::span<const std::uint8_t> pixels, std::int32_t minLength,
                         std::uint8_t screenIndex) {
    if (!adapter.isOpen()) return 0;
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
