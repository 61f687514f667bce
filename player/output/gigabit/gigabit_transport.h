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
    // Writes the queued packets in order, back to back.
    virtual void Transmit(const common::SendQueue& queue) = 0;
    // Builds a batch straight where the adapter sends from and writes it, without a queue: `build`
    // appends the packets, none longer than `largestPacket`. False (and `build` is not called) when the
    // adapter cannot take a batch so; the caller then queues it and calls Transmit.
    virtual bool TransmitBuilt(std::size_t /*largestPacket*/,
                               const std::function<void(common::PacketSink&)>& /*build*/) {
        return false;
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
    void Transmit(const common::SendQueue& queue) override;
    bool TransmitBuilt(std::size_t largestPacket,
                       const std::function<void(common::PacketSink&)>& build) override;
    std::unique_ptr<common::CycleRing> OpenCycleRing(std::vector<std::size_t> frameLengths,
                                                     const common::CycleRing::Initial& initial) override;

  private:
    const common::PcapApi& api_;
    common::RawAdapter adapter_;
    std::string adapterName_;  // of the open adapter
};

}  // namespace kav::output
