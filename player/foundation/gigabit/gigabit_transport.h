#pragma once
// Where the gigabit output's batches go: the adapter opened through the capture library, or a recorder
// in tests.
#include <string>

#include "common/pcap/pcap_api.h"
#include "common/pcap/raw_adapter.h"
#include "common/pcap/send_queue.h"

namespace kav::foundation {

class GigabitTransport {
  public:
    virtual ~GigabitTransport() = default;
    // Forgets any adapter opened before, then opens the named one; false when that fails.
    virtual bool Open(const std::string& adapterName) = 0;
    virtual bool IsOpen() const = 0;
    // Writes the queued packets in order, back to back.
    virtual void Transmit(const common::SendQueue& queue) = 0;
};

class PcapGigabitTransport final : public GigabitTransport {
  public:
    explicit PcapGigabitTransport(const common::PcapApi& api) : api_(api) {}

    bool Open(const std::string& adapterName) override;
    bool IsOpen() const override { return adapter_.isOpen(); }
    void Transmit(const common::SendQueue& queue) override;

  private:
    const common::PcapApi& api_;
    common::RawAdapter adapter_;
};

}  // namespace kav::foundation
