#pragma once
// The numbers of the internal messages that controllers, their threads and the video texture
// exchange. (Each kind states its own kind code and the element types it plays where it registers.)
#include <cstdint>

namespace kav::controllers {

// Single-line text controller: its watcher asks the hidden window to start the next element.
inline constexpr uint32_t kMsgNextScrollElement = 21025;
// Flash-text controller: its draw asks the hidden window to start the next element.
inline constexpr uint32_t kMsgNextFlashElement = 2106;
// To a placeholder thread's own queue: leave the placeholder loop.
inline constexpr uint32_t kMsgLeavePlaceholder = 43771;
// To a controller's hidden window from one of its threads: run the calls waiting in the controller's
// own queue on the main thread (the message carries nothing; the queue is the controller's, under its
// lock, and each caller waits on its call's future).
inline constexpr uint32_t kMsgRunOnMainThread = 43780;

}  // namespace kav::controllers
