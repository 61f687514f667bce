/*
 * Keeps one process-wide set of host procedures behind a mutex and forwards events to them. Each
 * notifier takes a copy through GetHostCallbacks, tests the one pointer it needs and calls it
 * after the lock is released, so a host procedure may itself replace the callbacks without
 * deadlocking.
 */
#include "config/model/common/host_callbacks.h"

#include <mutex>
#include <vector>

#include "config/model/common/text_convert.h"

namespace kav::cfg {

namespace {

std::mutex& CallbackMutex() {
    static std::mutex mutex;
    return mutex;
}

THostCallbacks& StoredCallbacks() {
    static THostCallbacks callbacks;
    return callbacks;
}

}  // namespace

void SetHostCallbacks(const THostCallbacks& callbacks) {
    std::lock_guard lock(CallbackMutex());
    StoredCallbacks() = callbacks;
}

THostCallbacks GetHostCallbacks() {
    std::lock_guard lock(CallbackMutex());
    return StoredCallbacks();
}

void NotifyHostLinkUse(int32_t phase, int32_t flag, int32_t mode, std::string_view adapterId) {
    auto callback = GetHostCallbacks().linkUse;
    if (callback == nullptr) return;
    // The text goes through a zero-filled local buffer, so the pointer handed to the host is valid
    // only during the call.
    std::vector<char16_t> buffer(TUNORA_TEXT_BUFFER_SIZE, u'\0');
    size_t length = CopyWideToBuffer(adapterId, buffer);
    callback(phase, flag, mode, buffer.data(), static_cast<int32_t>(length));
}

void NotifyHostConnectState(int32_t state) {
    if (auto callback = GetHostCallbacks().connectState) callback(state);
}

void NotifyHostFrameRate(int32_t rate) {
    if (auto callback = GetHostCallbacks().frameRate) callback(rate);
}

}  // namespace kav::cfg
