#pragma once
// Sending pictures as gigabit row packets on an open raw adapter.
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/pcap/raw_adapter.h"
#include "common/rowpacket/row_packet.h"

namespace kav::common {

// Sends one picture of the plan's size: all its row packets and the sync frame, as one batch of
// exactly plan.gibit_SqueueLen bytes. Returns the bytes written; nothing is sent on a closed adapter.
std::size_t SendRowFrame(const RawAdapter& adapter, const RowPacketPlan& plan,
                         std::span<const std::uint8_t> pixels, std::int32_t minLength,
                         std::uint8_t screenIndex);

// Sends the reset frame alone.
std::size_t SendResetFrame(const RawAdapter& adapter, const RowPacketPlan& plan);

}  // namespace kav::common
