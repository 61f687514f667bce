#pragma once
// FrameGate: the renderer's frame lock. The play-window thread holds it through each frame; any other
// thread takes it to change what the frame draws. It is not recursive: a thread that already holds it
// and asks again gets std::logic_error instead of a hang, so a nested take shows up at once.
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

namespace kav::render {

class FrameGate {
  public:
    // Proof that the gate is held; the gate is let go when it is dropped.
    class Hold {
      public:
        Hold(Hold&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
        Hold& operator=(Hold&&) = delete;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

      private:
        friend class FrameGate;
        explicit Hold(FrameGate& gate) : gate_(&gate) {}
        FrameGate* gate_;
    };

    // Waits until no other thread holds the gate. Throws std::logic_error when this thread holds it.
    [[nodiscard]] Hold Enter();
    // True while the calling thread holds the gate.
    bool HeldHere() const { return owner_.load() == std::this_thread::get_id(); }

  private:
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
};

}  // namespace kav::render
