/*
 * Turns one request frame into the reply frames of the addressed devices: Handle parses and logs
 * the request, finds its handler, runs it on each matching device, applies the next queued fault
 * and packs the answer. One mutex guards the devices, handlers, faults, delay and request log. It
 * isn't recursive and stays held while a handler or a WithDevices callback runs, so neither may
 * call a locking method of the system. The reply delay is only stored here; Handle itself doesn't
 * wait.
 */
#include "sim/videoproc/sim_qiv_system.h"

#include <thread>

#include "config/link/frame/phy1_packet.h"

namespace kav::sim {
namespace {

constexpr std::uint16_t kAddressBase = 0xF100;
constexpr std::uint8_t kClassVideoProcessor = 8;
constexpr std::uint8_t kRefused = 1;
constexpr std::uint32_t kEdidFlashAddress = 0xAA000;

// The EDID block a device keeps in flash: the 0xAA 0xAA mark, then 1920 x 1080 at 60 Hz for each of
// its six inputs and the rest of the 25 words 0.
std::vector<std::uint8_t> DefaultEdidBlock() {
    std::vector<std::uint8_t> block = {0xAA, 0xAA};
    for (int input = 0; input < 6; ++input) {
        for (std::uint16_t word : {std::uint16_t{1920}, std::uint16_t{1080}, std::uint16_t{60}})
            PutLe16(block, word);
    }
    // The mark and the six inputs fill 2 + 6 x 6 = 38 bytes; the resize to 52 adds the last seven
    // words as zeros.
    block.resize(2 + 25 * 2, 0);
    return block;
}

std::vector<std::uint8_t> BuildReply(const link::TPhy1Packet& request, std::uint16_t src,
                                     std::uint8_t command, std::span<const std::uint8_t> data,
                                     std::uint8_t seq) {
    link::TPhy1Packet reply;
    // The reply goes back to the request's sender. Source, command and sequence number come in as
    // parameters so that a fault can falsify them.
    reply.SetDst_addr(request.Src_addr());
    reply.SetSrc_addr(src);
    reply.SetSeq_Num(seq);
    reply.SetController_Class(kClassVideoProcessor);
    reply.SetCommand(command);
    link::PackPhy1Frame(reply, data);
    const auto frame = reply.Frame();
    return {frame.begin(), frame.end()};
}

}  // namespace

SimQIVSystem::SimQIVSystem(std::size_t count) : handlers_(AllSimQIVHandlers()) {
    for (std::size_t i = 0; i < count; ++i) {
        SimQIVDevice device;
        device.number = static_cast<std::uint8_t>(i + 1);
        // Gives each device its own MAC address, so that replies to a search can be told apart.
        device.network.mac[5] = static_cast<std::uint8_t>(i + 1);
        device.WriteFlash(kEdidFlashAddress, DefaultEdidBlock());
        devices_.push_back(device);
    }
}

std::vector<std::vector<std::uint8_t>> SimQIVSystem::Handle(std::span<const std::uint8_t> frame) {
    std::lock_guard lock(mutex_);
    link::TPhy1Packet request;
    if (request.Get_Phy1Packet(frame) != link::Phy1LoadResult::kOk) return {};
    SimQIVRequest req{request.Dst_addr(),
                      request.Controller_Class(),
                      request.Command(),
                      request.Seq_Num(),
                      {request.Data().begin(), request.Data().end()}};
    // Logged before the class and handler checks, so requests that get no answer count too; frames
    // that fail to parse don't.
    requests_.push_back(req);
    if (req.controllerClass != kClassVideoProcessor) return {};
    const SimQIVHandler* handler = handlers_.Find(req.command, req.data);
    if (handler == nullptr) return {};

    std::vector<std::vector<std::uint8_t>> replies;
    for (SimQIVDevice& device : devices_) {
        const bool all = req.dst == kAddressBase;
        if (!all && req.dst != kAddressBase + device.number) continue;
        // Such a device still answers at its own address, for example 0xF102 for device 2.
        if (all && !device.answersSearch) continue;
        auto data = (*handler)(device, req);
        if (!data) continue;

        // A fault is used up per reply, not per request: a search answered by three devices takes
        // three from the queue, while a handler that returns nothing takes none.
        const SimQIVFault fault = faults_.empty() ? SimQIVFault::None : faults_.front();
        if (!faults_.empty()) faults_.pop_front();
        std::uint16_t src = static_cast<std::uint16_t>(kAddressBase + device.number);
        std::uint8_t seq = req.seq;
        std::uint8_t command = req.command;
        switch (fault) {
            case SimQIVFault::Drop:
                // Goes on with the next device, past the push_back after the switch.
                continue;
            case SimQIVFault::WrongSequence:
                seq = static_cast<std::uint8_t>(seq + 1);
                break;
            case SimQIVFault::WrongSource:
                src = static_cast<std::uint16_t>(src + 0x10);
                break;
            case SimQIVFault::WrongCommand:
                command = static_cast<std::uint8_t>(command ^ 0x01);
                break;
            case SimQIVFault::Refuse:
                data->assign(1, kRefused);
                break;
            case SimQIVFault::StaleFirst:
                // The stale copy carries the same data; the cast wraps, so sequence number 0 is
                // preceded by 255.
                replies.push_back(
                    BuildReply(request, src, command, *data, static_cast<std::uint8_t>(seq - 1)));
                break;
            case SimQIVFault::None:
                break;
        }
        replies.push_back(BuildReply(request, src, command, *data, seq));
    }
    return replies;
}

void SimQIVSystem::QueueFault(SimQIVFault fault, int count) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i)
        faults_.push_back(fault);
}

void SimQIVSystem::SetReplyDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
}

std::chrono::milliseconds SimQIVSystem::ReplyDelay() const {
    std::lock_guard lock(mutex_);
    return delay_;
}

void SimQIVSystem::AddHandler(std::uint8_t command, int sub, SimQIVHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_.Add(command, sub, std::move(handler));
}

std::vector<SimQIVRequest> SimQIVSystem::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t SimQIVSystem::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

bool SimQIVSystem::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    // The mutex isn't held here: RequestCount locks it for each check, which lets Handle log
    // requests in between.
    return kav::testing::WaitUntil([&] { return RequestCount() >= count; }, limit,
                                   std::chrono::milliseconds(2));
}

void SimQIVSystem::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

}  // namespace kav::sim
