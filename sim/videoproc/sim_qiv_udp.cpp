/*
 * Forwards each frame from the UDP port to the system by reference, so the system must outlive the
 * endpoint.
 */
#include "sim/videoproc/sim_qiv_udp.h"

namespace kav::sim {

SimQIVUdpEndpoint::SimQIVUdpEndpoint(SimQIVSystem& system, const std::string& address, std::uint16_t port)
    : port_(SimFrameHandler{[&system](std::span<const std::uint8_t> frame) { return system.Handle(frame); },
                            [&system] { return system.ReplyDelay(); }},
            address, port) {}

}  // namespace kav::sim
