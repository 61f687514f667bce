/*
 * Joins the pseudo-terminal port to the system through two callbacks that hold a reference, so the
 * system must outlive the endpoint.
 */
#include "sim/videoproc/sim_qiv_serial.h"

namespace kav::sim {

SimQIVSerialEndpoint::SimQIVSerialEndpoint(SimQIVSystem& system)
    : port_(SimFrameHandler{[&system](std::span<const std::uint8_t> frame) { return system.Handle(frame); },
                            [&system] { return system.ReplyDelay(); }}) {}

}  // namespace kav::sim
