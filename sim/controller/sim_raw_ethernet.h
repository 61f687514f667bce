#pragma once
// The simulated receiving cards behind a gigabit network card: a packet socket on one interface that
// answers every controller frame of EtherType 0xFE21 with a raw frame of the same kind, and counts
// the lead frames (EtherType 0xFE12). Needs the right to open packet sockets (root, or a network
// namespace of one's own).
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"
#include "sim/controller/sim_controller.h"

namespace kav::sim {

class SimRawEthernetEndpoint {
  public:
    // Opens the packet socket on the interface and starts answering; throws std::system_error when it
    // cannot.
    SimRawEthernetEndpoint(SimController& controller, const std::string& interfaceName);
    ~SimRawEthernetEndpoint();
    SimRawEthernetEndpoint(const SimRawEthernetEndpoint&) = delete;
    SimRawEthernetEndpoint& operator=(const SimRawEthernetEndpoint&) = delete;

    std::size_t LeadFrames() const { return leadFrames_; }

    // True while a request is waiting to be read or is being handled (not during a reply delay).
    bool Busy() const;

  private:
    void Run(std::stop_token stop);
    std::atomic<bool> handling_ = false;

    SimController& controller_;
    link::UniqueFd socket_;
    int interfaceIndex_ = 0;
    std::atomic<std::size_t> leadFrames_ = 0;
    std::jthread thread_;
};

}  // namespace kav::sim
