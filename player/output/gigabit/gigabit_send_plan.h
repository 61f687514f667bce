#pragma once
// The send plan of the gigabit output: per play window, how its frame is cut into row packets, and the
// frame buffers that the renderers fill. Each frame carries one black row more than the screen has.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/pcap/packet_sink.h"
#include "common/pcap/send_queue.h"
#include "common/rowpacket/row_packet.h"

namespace kav::output {

struct GigabitScreenSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// One play window's plan: the row packets of its gibit_height (screen height + 1) rows, the bytes it
// needs in the send queue (gibit_SqueueLen, without the sync frame), its frame buffer size and whether
// it has delivered its frame for the current cycle.
struct sgibitscreeninfo : common::RowPacketPlan {
    std::int64_t gibit_len = 0;
    bool gibit_send = false;
};

struct outSqueuedatalist {
    std::int32_t Id = 0;
    std::vector<std::uint8_t> buf;  // gibit_len bytes, R G B, rows top to bottom; the last row stays black
};

struct GigabitSendPlan {
    std::vector<sgibitscreeninfo> screens;
    std::vector<outSqueuedatalist> buffers;
    std::int64_t totalQueueBytes = 0;  // every screen and the sync frame
    std::size_t largestPacket = 0;     // the longest frame of a cycle, padding included
    std::int32_t plannedScreens = 0;
};

// Plans the given play windows. Throws std::invalid_argument for a size or packet length that cannot
// be sent.
GigabitSendPlan BuildGigabitSendPlan(std::span<const GigabitScreenSize> screens, std::int32_t maxPacket,
                                     std::int32_t minPacket);

// Queues one cycle, into a send queue or straight into the adapter's transmit ring: the screens from the
// last to the first, each numbered from 0 and carrying its index, then the sync frame. With `blank` every
// screen sends black instead of its buffer.
void QueueGigabitCycle(common::PacketSink& queue, const GigabitSendPlan& plan, std::int32_t minPacket,
                       bool blank);

}  // namespace kav::output
