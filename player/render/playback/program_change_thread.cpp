/*
 * Polls a playing program and asks the renderer's window for a program change once all controllers
 * are over. The fneedchange flag keeps the request from being repeated on later polls while it
 * stays set.
 */
#include "player/render/playback/program_change_thread.h"

#include <utility>

#include "player/render/messages/render_messages.h"

namespace kav::render::playback {

D3DRender_ProgramChange::D3DRender_ProgramChange(int32_t tagid, kav::win::WindowHandle selfh, int32_t chgmode,
                                                 ProgramChangeHooks hooks,
                                                 kav::controllers::PlayStopFlags& stopFlags,
                                                 kav::win::Clock& clock)
    : fformid_(tagid),
      fselfhandle_(selfh),
      f_changemode_(chgmode),
      hooks_(std::move(hooks)),
      stopFlags_(stopFlags),
      clock_(clock) {
    // An empty std::function throws when called, so a missing post hook falls back to the window
    // message call.
    if (!hooks_.post) {
        hooks_.post = [](kav::win::WindowHandle w, uint32_t m, kav::win::WParam wp, kav::win::LParam lp) {
            kav::win::PostMessage(w, m, wp, lp);
        };
    }
}

D3DRender_ProgramChange::~D3DRender_ProgramChange() {
    TerminateAndWait();
}

void D3DRender_ProgramChange::Start() {
    // A thread that ended through the stop flag is still joinable, so Start takes effect again
    // only after TerminateAndWait.
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

void D3DRender_ProgramChange::TerminateAndWait() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void D3DRender_ProgramChange::Execute(std::stop_token stop) {
    while (!stop.stop_requested()) {
        if (stopFlags_.IsSet(fformid_)) break;
        // A program without controllers counts as finished.
        if (!fneedchange.load() && hooks_.startedPlay() &&
            hooks_.countplayover() == hooks_.controllerCount()) {
            // The flag is set before the hooks run and the message goes out last, so the areas
            // have been left by the time the window can receive it.
            fneedchange.store(true);
            hooks_.leaveAreas();
            hooks_.setplaystatic(true);
            hooks_.log(std::to_string(fformid_) + "_send change programe");
            hooks_.post(fselfhandle_, kMsgProgramChange, static_cast<kav::win::WParam>(f_changemode_), 0);
        }
        clock_.SleepFor(kPollPeriod, stop);
    }
    // Reached by both ways out of the loop, the stop request and the stop flag.
    finished_.store(true);
}

}  // namespace kav::render::playback
