#pragma once
// Where the gigabit output's batches go: the adapter opened through the capture library, or a recorder
// in tests.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/pcap/cycle_ring.h"
#include "common/pcap/pcap_api.h"
#include "common/pcap/raw_adapter.h"
#include "common/pcap/send_queue.h"

namespace kav::output {

class GigabitTransport {
  public:
    virtual ~GigabitTransport() = default;
    // Forgets any adapter opened before, then opens the named one; false when that fails.
    virtual bool Open(const std::string& adapterName) = 0;
    virtual bool IsOpen() const = 0;
    // Whether the open adapter has its link (a cable and a partner); frames handed over without it
    // are dropped. True where it cannot tell.
    virtual bool LinkUp() const { return true; }
    // Writes the queued packets in order, back to back; returns the bytes of the packets the adapter
    // took (fewer than queued when it refused one, none while its link is down).
    virtual std::size_t Transmit(const common::SendQueue& queue) = 0;
    // Builds a batch straight where the adapter sends from and writes it, without a queue: `build`
    // appends the packets, none longer than `largestPacket`. Returns the bytes taken as Transmit does;
    // nothing (and `build` is not called) when the adapter cannot take a batch so, and the caller then
    // queues it and calls Transmit.
    virtual std::optional<std::size_t> TransmitBuilt(
        std::size_t /*largestPacket*/, const std::function<void(common::PacketSink&)>& /*build*/) {
        return std::nullopt;
    }
    // A ring on the open adapter that sends rounds of frames of these lengths, written in place (see
    // CycleRing); null when the adapter has none, and the caller then queues each round.
    virtual std::unique_ptr<common::CycleRing> OpenCycleRing(std::vector<std::size_t> /*frameLengths*/,
                                                             const common::CycleRing::Initial& /*initial*/) {
        return nullptr;
    }
};

class PcapGigabitTransport final : public GigabitTransport {
  public:
    explicit PcapGigabitTransport(const common::PcapApi& api) : api_(api) {}

    bool Open(const std::string& adapterName) override;
    bool IsOpen() const override { return adapter_.isOpen(); }
    bool LinkUp() const override { return adapter_.LinkUp(); }
    std::size_t Transmit(const common::SendQueue& queue) override;
    std::optional<std::size_t> TransmitBuilt(std::size_t largestPacket,
                                             const std::function<void(common::PacketSink&)>& build) override;
    std::unique_ptr<common::CycleRing> OpenCycleRing(std::vector<std::size_t> frameLengths,
                                                     const common::CycleRing::Initial& initial) override;

  private:
    const common::PcapApi& api_;
    common::RawAdapter adapter_;
    std::string adapterName_;  // of the open adapter
};

}  // namespace kav::output
