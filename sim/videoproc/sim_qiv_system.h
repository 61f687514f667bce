#pragma once
// The simulated video processors behind one link: device 1 on the PC's cable and any devices
// cascaded behind it, each answering at 0xF100 + its number; 0xF100 itself reaches every device (the
// network search). Takes one request frame (unescaped) and gives the reply frames, with switches that
// drop, delay or falsify replies. Thread-safe: the endpoints call it from their own threads.
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

#include "sim/videoproc/sim_qiv_device.h"
#include "sim/videoproc/sim_qiv_handlers.h"
#include "testing/wait_until.h"

namespace kav::sim {

// What happens to the next reply.
enum class SimQIVFault {
    None,
    Drop,           // no reply
    WrongSequence,  // the sequence number is off by one
    WrongSource,    // the reply comes from another address
    WrongCommand,
    Refuse,      // status byte 1, no further data
    StaleFirst,  // a reply with the previous sequence number comes first, then the right one
};

class SimQIVSystem {
  public:
    // Devices 1..count of the default model, with the handlers of every handler file.
    explicit SimQIVSystem(std::size_t count = 1);

    // The reply frames (unescaped) to one request frame; none when no device answers.
    std::vector<std::vector<std::uint8_t>> Handle(std::span<const std::uint8_t> frame);

    // Faults for the next replies, in order.
    void QueueFault(SimQIVFault fault, int count = 1);
    // Real time to wait before each reply.
    void SetReplyDelay(std::chrono::milliseconds delay);
    std::chrono::milliseconds ReplyDelay() const;

    // Runs `f(devices)` with the system locked: to set up or inspect the devices. A device that is
    // removed from the list stops answering.
    template <typename F>
    auto WithDevices(F&& f) {
        std::lock_guard lock(mutex_);
        return f(devices_);
    }
    // Replaces or adds handlers (for a test's own command).
    void AddHandler(std::uint8_t command, int sub, SimQIVHandler handler);

    std::vector<SimQIVRequest> Requests() const;
    std::size_t RequestCount() const;
    // Waits in real time (at most `limit`) until `count` requests have come in.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = kav::testing::kWaitLimit) const;
    void ClearRequests();

  private:
    mutable std::mutex mutex_;
    std::vector<SimQIVDevice> devices_;
    SimQIVHandlerTable handlers_;
    std::deque<SimQIVFault> faults_;
    std::chrono::milliseconds delay_{0};
    std::vector<SimQIVRequest> requests_;
};

}  // namespace kav::sim
