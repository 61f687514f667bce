#pragma once
// Test support: the console's environment over the simulated devices of a serial-line rig, with the
// port list the test gives and no adapters. Header only; the including test links kav_vp_console,
// kav_sim_videoproc and kav_testing.
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/videoproc/ui/console/qiv_console.h"

namespace kav::vp::testing {

// `ports` must outlive the console.
inline TQIVConsoleEnvironment QIVSimConsoleEnvironment(QIVSerialSimRig& rig, link::TCommunicateThread& worker,
                                                       cfg::Tqiv& qiv, pugi::xml_node classList,
                                                       win::Prompter& prompter,
                                                       const std::vector<std::string>& ports) {
    return TQIVConsoleEnvironment{rig.guard,
                                  rig.link,
                                  &worker,
                                  qiv,
                                  rig.state,
                                  classList,
                                  &prompter,
                                  [&ports] { return ports; },
                                  [](bool) { return cfg::Ttag_adapterInfos{}; },
                                  {},
                                  {},
                                  {},
                                  {}};
}

}  // namespace kav::vp::testing
