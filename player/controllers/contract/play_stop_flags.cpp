/*
 * Keeps one stop flag per window behind a mutex, so that resizing cannot disturb a thread that is
 * reading or writing a flag.
 */
#include "player/controllers/contract/play_stop_flags.h"

namespace kav::controllers {

PlayStopFlags::PlayStopFlags(int32_t count) {
    Resize(count);
}

void PlayStopFlags::Resize(int32_t count) {
    std::lock_guard guard(mutex_);
    const auto n = static_cast<size_t>(count < 0 ? 0 : count);
    // Each flag sits behind a pointer because std::atomic cannot be moved when the vector grows.
    while (flags_.size() < n)
        flags_.push_back(std::make_unique<std::atomic<bool>>(false));
    flags_.resize(n);
}

int32_t PlayStopFlags::Count() const {
    std::lock_guard guard(mutex_);
    return static_cast<int32_t>(flags_.size());
}

void PlayStopFlags::Set(int32_t index, bool value) {
    std::lock_guard guard(mutex_);
    if (index < 0 || static_cast<size_t>(index) >= flags_.size()) return;
    flags_[static_cast<size_t>(index)]->store(value);
}

void PlayStopFlags::SetAll(bool value) {
    std::lock_guard guard(mutex_);
    for (auto& flag : flags_)
        flag->store(value);
}

bool PlayStopFlags::IsSet(int32_t index) const {
    std::lock_guard guard(mutex_);
    if (index < 0 || static_cast<size_t>(index) >= flags_.size()) return false;
    return flags_[static_cast<size_t>(index)]->load();
}

PlayStopFlags& gPlayStopFlags() {
    // Built on the first call and starts with no entries, so until Resize runs Set does nothing
    // and IsSet answers false.
    static PlayStopFlags flags;
    return flags;
}

}  // namespace kav::controllers
