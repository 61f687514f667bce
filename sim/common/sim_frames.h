#pragma once
// A simulated device as its transports see it, and the splitting of a byte stream into frames.
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "config/link/frame/serial_framing.h"

namespace kav::sim {

// Answers one request frame (unescaped) with the frames to send back, and says how long to wait before
// sending them.
struct SimFrameHandler {
    std::function<std::vector<std::vector<std::uint8_t>>(std::span<const std::uint8_t> frame)> handle;
    std::function<std::chrono::milliseconds()> replyDelay;
};

// Takes the first whole frame out of `pending` (bytes read from a stream so far) and gives it
// unescaped in `frame`; false, leaving `pending` as it is, while no frame has ended yet.
bool TakeFrame(std::vector<std::uint8_t>& pending, link::FrameAssembler& assembler,
               std::vector<std::uint8_t>& frame);

}  // namespace kav::sim
