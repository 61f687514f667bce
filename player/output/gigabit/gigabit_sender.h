#pragma once
// The gigabit output: every play window's renderer packs its finished frame into the screen's row
// packets; when all have, the sender thread sends the cycle closed by a sync frame and tells the main
// window (message 2056), whose handler opens the next cycle with OpenNextCycle(). Where the adapter has
// a cycle ring, the packets are written straight into it (and the screen whose packets go first sends
// them as it writes them); otherwise the frames wait in the plan's frame buffers and the thread cuts
// them into packets.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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
#include "player/output/gigabit/screen_packets.h"

namespace kav::output {

class GigabitSender {
  public:
    using Log = std::function<void(const std::string&)>;

    // `log` is told when cycles start to be dropped and when they go out again.
    GigabitSender(foundation::HostState& host, GigabitTransport& transport, win::WindowHandle mainWindow,
                  win::Clock& clock = win::SystemClock(), Log log = nullptr);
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
    // The same from the frame's own B, G, R, X rows, packed straight into the screen's row packets.
    bool PutGigabitScreenFrame(std::int32_t screen, const BgraFrame& frame);
    // The screen delivers the frame it delivered last again (a round in which it drew nothing new).
    // False, with nothing delivered, when the sender no longer holds it and the link is up again.
    bool RepeatGigabitScreenFrame(std::int32_t screen);
    // While the adapter has no link, delivered frames are not packed (they would be dropped): the
    // screen's last frame is then not held, and it must deliver a new one.
    bool NeedsComposedFrame(std::int32_t screen) const;
    // What the main window's handler of message 2056 does: empties the delivered list and clears every
    // screen's delivered mark.
    void OpenNextCycle();
    // Sends one black frame of every planned screen when the gigabit mode is on and an adapter is known.
    void SendBlankFrame();

    // Cycles the adapter did not take whole since the sender was made: while its link is down (nothing
    // is handed over then) or its queue stayed full. The next cycle opens as after any other.
    std::uint64_t DroppedFrames() const { return dropped_; }

  private:
    // Whether the cycle takes a frame of `frameBytes` (without the black row) from the screen now: a
    // planned screen, its size, and not delivered yet in this cycle. mutex_ held.
    bool TakesLocked(std::int32_t screen, std::size_t frameBytes) const;
    // Counts the screen as delivered; wakes the thread when the cycle is complete. mutex_ held.
    void MarkDeliveredLocked(std::int32_t screen);
    // A frame delivered while the adapter has no link is not packed: the screen's frame is marked as not
    // held. mutex_ held.
    bool SkipWhileLinkDownLocked(std::int32_t screen);
    // Writes the screen's frame into its packets in the ring. mutex_ held, ring_ set.
    void WriteScreenLocked(std::int32_t screen, const RowPixels& pixels);
    // Fills the screen's packets in the ring a band of rows at a time with `rows`, sending each band
    // at once where it can; null `rows` leaves the packets as they are and sends them in one go where
    // it can. mutex_ held, ring_ set.
    void FillScreenLocked(std::int32_t screen, const std::function<void(int firstRow, int endRow)>& rows);
    void Run(std::stop_token stop);
    // Every planned screen has delivered its frame of the open cycle. Takes mutex_.
    bool CycleComplete() const;
    void TransmitCycle(std::stop_token stop);
    // Cuts the frame buffers into a cycle of packets and sends it; whether the adapter took it whole.
    // transmitMutex_ held.
    bool SendQueuedCycle();
    // Counts a cycle sent whole or not, and tells the log when that changes. The sender thread only.
    void NoteCycle(bool whole);

    foundation::HostState& host_;
    GigabitTransport& transport_;
    win::WindowHandle mainWindow_;

    // Lock order: transmitMutex_ before mutex_ (with mutex_ held, transmitMutex_ is only tried).
    mutable std::mutex mutex_;  // the delivery state below
    GigabitSendPlan plan_;
    // Where the adapter sends each cycle's row packets from, when it can: each screen's packets have
    // their own place in it for good, rewritten when the screen delivers a new frame (under mutex_,
    // while the cycle is open), and the thread sends them once the cycle is complete (under
    // transmitMutex_). Set and cleared under both locks. Without it, the plan's frame buffers hold the
    // frames and each cycle is cut from them.
    std::unique_ptr<common::CycleRing> ring_;
    std::vector<std::size_t> firstPacket_;  // each screen's first packet in a cycle
    std::vector<std::int32_t> delivered_;
    std::vector<bool> notHeld_;  // per screen: its last frame was not packed (delivered without a link)
    std::int32_t deliveredCount_ = 0;
    std::int32_t minPacket_ = 64;
    bool deliveryActive_ = false;

    std::mutex transmitMutex_;  // the adapter and the cycle queue: one batch at a time
    std::optional<common::SendQueue> queue_;
    std::atomic<bool> run_{false};
    Log log_;
    std::atomic<std::uint64_t> dropped_{0};
    // Cycles the thread has read and handed over: stored (release) before it tells the main window,
    // loaded (acquire) by OpenNextCycle, so the renderers' next frames are ordered after its reads
    // (the message itself goes through Qt's queue).
    std::atomic<std::uint64_t> cyclesSent_{0};
    std::uint64_t droppedInRun_ = 0;  // the sender thread's: cycles dropped since the last one went whole
    win::Event wake_;
    win::Event cycleOpened_;
    std::optional<std::jthread> thread_;
};

}  // namespace kav::output
