/*
 * Turns screen sizes into packet plans, buffers and queue sizes, then queues a cycle from them.
 * Screen i keeps index i in both vectors and in its packets, so the two lists must stay in step.
 * The totals size the send queue and the longest packet for the sender.
 */
#include "player/output/gigabit/gigabit_send_plan.h"

#include <algorithm>
#include <stdexcept>

namespace kav::output {

GigabitSendPlan BuildGigabitSendPlan(std::span<const GigabitScreenSize> screens, std::int32_t maxPacket,
                                     std::int32_t minPacket) {
    if (screens.size() > 256) throw std::invalid_argument("at most 256 screens fit the screen index byte");
    GigabitSendPlan plan;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const GigabitScreenSize& size = screens[i];
        if (size.height < 1) throw std::invalid_argument("screen height must be at least 1");
        sgibitscreeninfo info;
        // The extra row is the black one: 1920 x 1080 is planned as 1081 rows, giving a gibit_len
        // of 1920 * 1081 * 3 = 6226560 bytes.
        static_cast<common::RowPacketPlan&>(info) =
            common::PlanRowPackets(size.width, size.height + 1, maxPacket, minPacket);
        info.gibit_SqueueLen = common::RowPacketsQueueBytes(info, minPacket);
        info.gibit_len = static_cast<std::int64_t>(size.width) * (size.height + 1) * 3;
        info.gibit_send = false;
        plan.totalQueueBytes += info.gibit_SqueueLen;
        // Short packets count at their padded length: 40 bytes with a minPacket of 64 count as 64.
        for (std::int32_t length : info.gibit_Packetsplitterlen)
            plan.largestPacket =
                std::max(plan.largestPacket, static_cast<std::size_t>(std::max(length, minPacket)));
        plan.buffers.push_back({static_cast<std::int32_t>(i), std::vector<std::uint8_t>(info.gibit_len, 0)});
        plan.screens.push_back(std::move(info));
    }
    plan.totalQueueBytes += static_cast<std::int64_t>(common::kControlFrameQueueBytes);
    plan.largestPacket = std::max(plan.largestPacket, common::kControlFrameBytes);
    plan.plannedScreens = static_cast<std::int32_t>(screens.size());
    return plan;
}

void QueueGigabitCycle(common::PacketSink& queue, const GigabitSendPlan& plan, std::int32_t minPacket,
                       bool blank) {
    std::vector<std::uint8_t> black;
    // Three screens go out as 2, 1, 0. GigabitSender numbers its ring packets in the same order.
    for (std::size_t i = plan.screens.size(); i-- > 0;) {
        const sgibitscreeninfo& screen = plan.screens[i];
        // Black comes from its own buffer, since the sender empties the plan's buffers when it
        // uses a ring.
        if (blank) black.assign(static_cast<std::size_t>(screen.gibit_len), 0);
        common::QueueRowFrame(queue, screen, blank ? black : plan.buffers[i].buf, minPacket,
                              static_cast<std::uint8_t>(i));
    }
    queue.Queue(common::MakeSyncFrame());
}

}  // namespace kav::output
