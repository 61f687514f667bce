#pragma once
// The gigabit output: every play window's renderer packs its finished frame into the screen's packet
// buffer; when all have, the sender thread cuts the buffers into row packets, closes the batch with a sync
// frame, transmits it and tells the main window (message 2056), whose handler opens the next cycle with
// OpenNextCycle().
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/foundation/binding/host_state.h"
#include "player/output/gigabit/frame_packing.h"
#include "player/output/gigabit/gigabit_send_plan.h"
#include "player/output/gigabit/gigabit_transport.h"

namespace kav::output {

class GigabitSender {
  public:
    GigabitSender(foundation::HostState& host, GigabitTransport& transport, win::WindowHandle mainWindow,
                  win::Clock& clock = win::SystemClock());
    // Stops the output.
    ~GigabitSender();
    GigabitSender(const GigabitSender&) = delete;
    GigabitSender& operator=(const GigabitSender&) = delete;

    // Starts the output on `adapterName` for the given play windows. When it runs already, only marks
    // delivery active again and lets the thread transmit while the link is connected. False when the
    // adapter cannot be opened or the plan is impossible; the output then stays stopped.
    bool Start(const std::string& adapterName, std::span<const GigabitScreenSize> screens,
               std::int32_t maxPacket, std::int32_t minPacket);
    // Stops the thread and frees the plan; the adapter stays open. Never waits on the main window.
    void Stop();
    bool IsRunning() const { return thread_.has_value(); }
    bool IsDeliveryActive() const;
    // The run flag: batches are transmitted only while it is set. Setting it sends a cycle that was
    // completed while it was clear. Clearing it waits for a batch being transmitted, so nothing is
    // sent after it returns.
    void SetRun(bool run);
    bool RunFlag() const { return run_; }

    // The steps Start takes, for callers that drive them one by one.
    bool OpenGigabitAdapter(const std::string& adapterName);
    void BuildGigabitSendPlan(std::span<const GigabitScreenSize> screens, std::int32_t maxPacket,
                              std::int32_t minPacket);
    void FreeGigabitSendPlan();
    void SendGigabitStartFrame();

    // A screen's finished frame: width × height × 3 bytes, R G B, top row first. False when it is
    // ignored: no plan, an unknown screen, a size other than the screen's, or a screen that has
    // delivered already in this cycle.
    bool PutGigabitScreenFrame(std::int32_t screen, std::span<const std::uint8_t> pixels);
    // The same from the frame's own B, G, R, X rows, packed straight into the screen's buffer.
    bool PutGigabitScreenFrame(std::int32_t screen, const BgraFrame& frame);
    // The screen delivers the frame its buffer holds again (a round in which it drew nothing new).
    bool RepeatGigabitScreenFrame(std::int32_t screen);
    // What the main window's handler of message 2056 does: empties the delivered list and clears every
    // screen's delivered mark.
    void OpenNextCycle();
    // Sends one black frame of every planned screen when the gigabit mode is on and an adapter is known.
    void SendBlankFrame();

  private:
    // Takes a frame of `frameBytes` for the screen when the cycle wants one: `fill` writes it into the
    // buffer (null keeps what is there), then the screen counts as delivered. mutex_ held.
    bool DeliverLocked(std::int32_t screen, std::size_t frameBytes,
                       const std::function<void(std::span<std::uint8_t> buffer)>& fill);
    void Run(std::stop_token stop);
    void TransmitCycle(std::stop_token stop);

    foundation::HostState& host_;
    GigabitTransport& transport_;
    win::WindowHandle mainWindow_;

    mutable std::mutex mutex_;  // the delivery state below
    GigabitSendPlan plan_;
    std::vector<std::int32_t> delivered_;
    std::int32_t deliveredCount_ = 0;
    std::int32_t minPacket_ = 64;
    bool deliveryActive_ = false;

    std::mutex transmitMutex_;  // the adapter and the cycle queue: one batch at a time
    std::optional<common::SendQueue> queue_;
    std::atomic<bool> run_{false};
    win::Event wake_;
    win::Event cycleOpened_;
    std::optional<std::jthread> thread_;
};

}  // namespace kav::output
