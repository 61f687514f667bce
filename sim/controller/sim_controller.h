#pragma once
// A simulated controller system as the PC sees it: sending devices (a chain, reached at 0xF000 through
// the selected route or directly at 0xF000 + i), each with its output ports and on every port a chain
// of receiving cards and multi-function cards; optionally a video processor at 0xF100. It takes one
// request frame (unescaped) and gives the reply frame, with switches that drop, corrupt, delay or
// falsify replies.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "platform/win/clock.h"
#include "sim/controller/sim_card.h"
#include "testing/wait_until.h"

namespace kav::sim {

struct SimPortConfig {
    uint16_t receivingCards = 0;
    uint16_t multiFunctionCards = 0;
    // False: the device's information block flags the port as carrying cards but counts none, so
    // that the PC has to probe the chain card by card.
    bool countedInInfo = true;
};

// Controller types of the catalog that the simulated cards report in their version records.
inline constexpr uint16_t kSimSendCardType = 2818;     // four ports, no on-board controller
inline constexpr uint16_t kSimSendCardMcuType = 2565;  // two ports, with the on-board controller
inline constexpr int kSimMcuModelPorts = 2;
inline constexpr uint16_t kSimReceivingCardType = 2720;
inline constexpr uint16_t kSimMultiFunctionType = 2800;
inline constexpr uint16_t kSimVideoProcessorType = 2563;
// The receiving-card brand the sending devices report: the system's own cards.
inline constexpr uint8_t kSimOwnCardBrand = 0;
// Where a simulated receiving card keeps its saved memory parameters in flash (the catalog's
// "RAMParas_Addr" of its type), and their size.
inline constexpr uint32_t kSimReceivingParamFlash = 1572864;
inline constexpr std::size_t kSimReceivingParamAreaSize = 1024;
// The same for the sending devices, by the type they report: a block-0 save keeps their memory
// parameter area there.
inline constexpr uint32_t kSimSendCardParamFlash = 3629056;
inline constexpr uint32_t kSimSendCardMcuParamFlash = 1572864;
inline constexpr std::size_t kSimSendParamAreaSize = 256;

struct SimSendDeviceConfig {
    std::vector<SimPortConfig> ports = std::vector<SimPortConfig>(4);
    uint16_t controllerType = kSimSendCardType;
    // The video input the device reports in its information block.
    uint16_t inputWidth = 1920;
    uint16_t inputHeight = 1080;
    uint32_t inputFrameTime = 16667;
};

struct SimConfig {
    std::vector<SimSendDeviceConfig> sendDevices = std::vector<SimSendDeviceConfig>(1);
    bool videoProcessor = false;
    // The first device reports sending devices cascaded behind it (register 1, bit 3).
    bool cascade = false;
};

// Offsets in the 128-byte information block at memory address 0 of a sending device.
inline constexpr uint32_t kSimInfoBlockSize = 128;
inline constexpr std::size_t kSimInfoCardFlags = 96;

// What happens to one reply.
enum class SimFault {
    None,
    Drop,           // no reply
    Corrupt,        // one bit of the reply flipped after its check byte was made
    WrongSequence,  // the sequence number is off by one
    WrongSource,    // the reply comes from another address
    WrongVersion,
    WrongCommand,
    Refuse,      // status byte 1
    NoData,      // a reply without data
    StaleFirst,  // a reply with the previous sequence number comes first, then the right one
};

struct SimRequest {
    uint16_t dst = 0;
    uint8_t controllerClass = 0;
    uint8_t command = 0;
    uint8_t seq = 0;
    std::vector<uint8_t> data;
    std::chrono::steady_clock::time_point at{};  // on the attached clock, when one is attached
};

// Answers one command for a card: the reply data, status byte first.
using SimCommandHandler = std::function<std::vector<uint8_t>(SimCard& card, std::span<const uint8_t> data)>;

class SimController {
  public:
    explicit SimController(const SimConfig& config = {});

    // The reply frames (unescaped) to one request frame; none when it is not for us or is dropped.
    std::vector<std::vector<uint8_t>> Handle(std::span<const uint8_t> frame);

    // Random faults for every reply, drawn from a seeded generator.
    void SetRandomFaults(double dropRate, double corruptRate, uint32_t seed = 1);
    // Faults for the next replies, in order (taking precedence over the random ones).
    void QueueFault(SimFault fault, int count = 1);
    // Every reply gets this fault until cleared with SimFault::None.
    void SetStandingFault(SimFault fault);
    // Real time to wait before each reply (a device's own time).
    void SetReplyDelay(std::chrono::milliseconds delay);
    std::chrono::milliseconds ReplyDelay() const;
    // A share of the replies (0..1) waits a further random time in [shortest, longest].
    void SetRandomDelays(double rate, std::chrono::milliseconds shortest, std::chrono::milliseconds longest);
    // The wait before the next reply: the fixed delay plus, drawn by the rate, a random one.
    std::chrono::milliseconds NextReplyDelay();
    // Stamps each request with the time of this clock.
    void AttachClock(const win::Clock* clock);
    // Commands beyond the built-in ones, for every card.
    void SetCommandHandler(uint8_t command, SimCommandHandler handler);

    // Cards: nullptr when there is none at the address (device index for sending devices).
    SimCard* SendDevice(std::size_t index);
    SimCard* ReceivingCard(std::size_t device, std::size_t port, std::size_t card);  // card from 0
    SimCard* MultiFunctionCard(std::size_t device, std::size_t port, std::size_t card);
    SimCard* VideoProcessor();
    std::size_t SelectedDevice() const;

    // Runs `f` with the controller's state locked (the endpoints' threads use it too).
    template <typename F>
    auto Locked(F&& f) {
        std::lock_guard lock(mutex_);
        return f();
    }

    std::vector<SimRequest> Requests() const;
    std::size_t RequestCount() const;
    // Waits in real time (at most `limit`) until `count` requests have come in; true when they have.
    // A request can reach the simulator a moment after the link has stopped waiting for its reply.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = kav::testing::kWaitLimit) const;
    void ClearRequests();
    std::size_t DroppedCount() const;
    std::size_t CorruptedCount() const;

  private:
    struct Port {
        uint16_t startAddress = 0;
        std::vector<std::unique_ptr<SimCard>> receiving;
        std::vector<std::unique_ptr<SimCard>> multiFunction;
    };
    struct Device {
        std::unique_ptr<SimCard> card;
        std::vector<Port> ports;
    };

    // The cards a request reaches and the one that answers.
    std::vector<SimCard*> Targets(uint16_t dst, uint8_t command, std::span<const uint8_t> data,
                                  SimCard*& answering);
    std::vector<uint8_t> Execute(SimCard& card, uint8_t command, std::span<const uint8_t> data);
    // The card count of a port broadcast (command 0x10 on a gigabit link): status, receiving cards
    // (16 bits), multi-function cards; nothing when the address is no port's or the port is empty.
    std::optional<std::vector<uint8_t>> CountCards(uint16_t dst);
    void WriteInfoBlock(Device& device, const SimSendDeviceConfig& config);
    SimFault NextFault();

    mutable std::mutex mutex_;
    std::vector<Device> devices_;
    std::unique_ptr<SimCard> videoProcessor_;
    std::size_t selected_ = 0;
    std::map<uint8_t, SimCommandHandler> handlers_;
    std::deque<SimFault> queued_;
    SimFault standing_ = SimFault::None;
    double dropRate_ = 0;
    double corruptRate_ = 0;
    std::mt19937 random_{1};
    std::chrono::milliseconds delay_{0};
    double delayRate_ = 0;
    std::chrono::milliseconds shortestDelay_{0};
    std::chrono::milliseconds longestDelay_{0};
    const win::Clock* clock_ = nullptr;
    std::vector<SimRequest> requests_;
    std::size_t dropped_ = 0;
    std::size_t corrupted_ = 0;
};

}  // namespace kav::sim
