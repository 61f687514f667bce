#pragma once
// The stop flags of the play windows, one per window and indexed by the controller's Formid. The
// renderer clears a window's flag when a program starts and sets it before it stops the program's
// controllers; controllers and their threads only read it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kav::controllers {

class PlayStopFlags {
  public:
    explicit PlayStopFlags(int32_t count = 0);

    // Sizes the array; existing entries keep their value, new ones are clear.
    void Resize(int32_t count);
    int32_t Count() const;
    // Writes one entry; an index outside the array is ignored.
    void Set(int32_t index, bool value);
    void SetAll(bool value);
    // An index outside the array reads as clear.
    bool IsSet(int32_t index) const;

  private:
    mutable std::mutex mutex_;  // guards the vector's size, not the values
    std::vector<std::unique_ptr<std::atomic<bool>>> flags_;
};

// The program's one set of stop flags (sized by the main window).
PlayStopFlags& gPlayStopFlags();

}  // namespace kav::controllers
