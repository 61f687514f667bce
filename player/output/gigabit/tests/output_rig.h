#pragma once
// A gigabit output as the main window makes it, in GigE mode, linked and with an adapter named, and
// the main window's handler of 2056 (the round reset) on a message window of the calling thread.
#include <memory>
#include <string>

#include "platform/win/messages.h"
#include "player/foundation/binding/host_state.h"
#include "player/foundation/binding/window_messages.h"
#include "player/output/gigabit/gigabit_output.h"

namespace kav::output::testing_support {

struct GigabitOutputRig {
    // `deps` names the transport and the screens; the rest is filled here.
    GigabitOutputRig(GigabitOutputDeps deps, const std::string& adapterName) {
        host.gigabitMode = true;
        host.connected = true;
        host.setGigabitAdapterName(adapterName);
        window.Bind(kav::foundation::kGigabitFrameSentMessage, [this](kav::win::WParam, kav::win::LParam) {
            ++rounds;
            output->WMGigabitRoundSent();
            return kav::win::LResult{0};
        });
        deps.host = &host;
        deps.mainWindow = window.handle();
        output = std::make_unique<GigabitOutput>(std::move(deps));
    }

    kav::foundation::HostState host;
    kav::win::MessageWindow window;
    int rounds = 0;  // round resets handled
    std::unique_ptr<GigabitOutput> output;
};

}  // namespace kav::output::testing_support
