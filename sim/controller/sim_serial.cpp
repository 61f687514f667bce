/*
 * Passes request frames and reply-delay queries to the controller by reference, so the controller
 * must outlive the endpoint.
 */
#include "sim/controller/sim_serial.h"

namespace kav::sim {

SimSerialEndpoint::SimSerialEndpoint(SimController& controller)
    : port_(
          SimFrameHandler{[&controller](std::span<const uint8_t> frame) { return controller.Handle(frame); },
                          [&controller] { return controller.NextReplyDelay(); }}) {}

}  // namespace kav::sim
