#pragma once
// The program-change thread of a screen: while a program started by schedule plays, it watches the
// area controllers and, once every one of them has finished its content, asks the screen's message
// window for the next program. It ends by itself when the screen's stop flag is raised.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/controllers/contract/play_stop_flags.h"

namespace kav::render::playback {

// What the thread reads and does on the renderer's side.
struct ProgramChangeHooks {
    std::function<bool()> startedPlay;  // a program is started and its areas are drawn
    std::function<int32_t()> controllerCount;
    std::function<int32_t()> countplayover;  // controllers whose play-over is set
    std::function<void()> leaveAreas;        // operation running, areas no longer drawn
    std::function<void(bool)> setplaystatic;
    std::function<void(const std::string&)> log;  // one log line
    // Posts to the message window; the program's PostMessage unless replaced.
    std::function<void(kav::win::WindowHandle, uint32_t, kav::win::WParam, kav::win::LParam)> post;
};

class D3DRender_ProgramChange {
  public:
    D3DRender_ProgramChange(int32_t tagid, kav::win::WindowHandle selfh, int32_t chgmode,
                            ProgramChangeHooks hooks, kav::controllers::PlayStopFlags& stopFlags,
                            kav::win::Clock& clock);
    // Ends and joins the thread.
    ~D3DRender_ProgramChange();
    D3DRender_ProgramChange(const D3DRender_ProgramChange&) = delete;
    D3DRender_ProgramChange& operator=(const D3DRender_ProgramChange&) = delete;

    void Start();
    // Asks the thread to end and waits for it.
    void TerminateAndWait();
    bool Finished() const { return finished_.load(); }

    int32_t fformid() const { return fformid_; }
    int32_t f_changemode() const { return f_changemode_; }

    // A change has been asked for and not yet answered.
    std::atomic<bool> fneedchange{false};
    std::atomic<bool> f_over{false};

    static constexpr auto kPollPeriod = std::chrono::milliseconds(15);

  private:
    void Execute(std::stop_token stop);

    int32_t fformid_;
    kav::win::WindowHandle fselfhandle_;
    int32_t f_changemode_;
    ProgramChangeHooks hooks_;
    kav::controllers::PlayStopFlags& stopFlags_;
    kav::win::Clock& clock_;
    std::atomic<bool> finished_{false};
    std::jthread thread_;
};

}  // namespace kav::render::playback
