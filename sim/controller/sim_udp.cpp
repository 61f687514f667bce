/*
 * Hands the port two callbacks holding the controller by reference; the port's thread calls them,
 * so the controller must outlive the endpoint.
 */
#include "sim/controller/sim_udp.h"

namespace kav::sim {

SimUdpEndpoint::SimUdpEndpoint(SimController& controller, const std::string& address, uint16_t port)
    : port_(
          SimFrameHandler{[&controller](std::span<const uint8_t> frame) { return controller.Handle(frame); },
                          [&controller] { return controller.NextReplyDelay(); }},
          address, port) {}

}  // namespace kav::sim
