#pragma once
// The state that the video-processor tasks (on the communication worker thread) and the console with
// its dialogs (on the user-interface thread) share for the library's lifetime: link timing settings,
// the send and package units, the request and traffic-log flags and the index of the device the
// console shows, the catalog and the device profile of the connected model. One instance, owned by
// the library state and handed to the tasks and the console.
#include <atomic>
#include <cstdint>
#include <mutex>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/profile/qiv_range.h"

namespace kav::vp {

// Defaults of the timing settings (milliseconds unless named a count).
inline constexpr std::uint16_t kDefaultFrameWaitTimeout = 1500;
inline constexpr std::uint16_t kDefaultMcuRestartWait = 30000;
inline constexpr std::uint16_t kDefaultCmd84WaitTimeout = 3600;
inline constexpr std::uint16_t kDefaultTxcRestartWait = 8000;
inline constexpr std::int32_t kDefaultIdlePollCount = 30;
inline constexpr std::int32_t kDefaultIdlePollInterval = 150;
inline constexpr std::int32_t kDefaultIdlePollIntervalSpecial = 500;
inline constexpr std::int32_t kDefaultLiveSetInterval = 800;
// The console's value-repeat timers run at a timer's standard interval until the live-set interval
// is given to them.
inline constexpr std::int32_t kStandardRepeatInterval = 1000;
inline constexpr std::int32_t kDefaultFrameGap = 50;
inline constexpr std::uint16_t kDefaultUnitLen = 512;

class TQIVSharedState {
  public:
    TQIVSharedState() = default;
    TQIVSharedState(const TQIVSharedState&) = delete;
    TQIVSharedState& operator=(const TQIVSharedState&) = delete;

    // Puts the timing settings back to their defaults (the first colour-scheme set-up does this).
    void ResetTimingDefaults();

    // The device profile of the connected model (CurrentQIVProfile): all zero at first. Written on the
    // user-interface thread (reset, profile application, splicing limits), read by both threads;
    // every access copies it under the state's own lock.
    tag_QIVRange Profile() const;
    void SetProfile(tag_QIVRange profile);
    // Puts the profile into the unconnected state: name "Unconnected", generation 1, two windows,
    // one output, the seven generation-1 sources, nothing left of an earlier profile.
    void ResetQIVState();

    // Timing settings. Written on the user-interface thread (scheme set-up, the console's timing
    // editors), read by the tasks on the worker thread: each one atomic.
    std::atomic<std::uint16_t> QIVFrameWaitTimeout = kDefaultFrameWaitTimeout;  // reply wait of each exchange
    std::atomic<std::uint16_t> QIVMcuRestartWait = kDefaultMcuRestartWait;
    std::atomic<std::uint16_t> QIVCmd84WaitTimeout = kDefaultCmd84WaitTimeout;
    std::atomic<std::uint16_t> QIVTxcRestartWait = kDefaultTxcRestartWait;
    std::atomic<std::int32_t> QIVIdlePollCount = kDefaultIdlePollCount;
    std::atomic<std::int32_t> QIVIdlePollInterval = kDefaultIdlePollInterval;
    std::atomic<std::int32_t> QIVIdlePollIntervalSpecial = kDefaultIdlePollIntervalSpecial;
    std::atomic<std::int32_t> QIVLiveSetInterval = kDefaultLiveSetInterval;  // the console's repeat timers
    // The interval the console's 13 value-repeat timers run at: the standard interval from the
    // console's creation until its debug panel hands them QIVLiveSetInterval. User-interface thread.
    std::atomic<std::int32_t> QIVRepeatTimerInterval = kStandardRepeatInterval;
    std::atomic<std::int32_t> QIVFrameGap = kDefaultFrameGap;  // pause after an exchange

    // Units of the connected model. Written at library start and by the console's profile
    // application (user-interface thread), read by the exchanges and the firmware task (worker).
    std::atomic<std::uint16_t> QIVPackageDataLen = kDefaultUnitLen;
    std::atomic<std::uint16_t> QIVSendUnitLen = kDefaultUnitLen;

    // True while a video-processor request runs: set and cleared around each task on the worker
    // thread, cleared by the console's show handler; the close queries read it.
    std::atomic<bool> QIVRequestRunning = false;
    // The console's traffic-log switch (user-interface thread); the link's frame logging reads it.
    std::atomic<bool> QIVTrafficLogOn = false;
    // The device the console shows: an index into the three lists of Tqiv. User-interface thread.
    std::atomic<std::int32_t> CurrentQIVDeviceIndex = 0;

    // The device-profile catalog's "Class_List": set once when the library starts, before any request
    // runs, and only read afterwards (by both threads). The document belongs to the catalog's owner.
    pugi::xml_node QIVCatalogClassList;

  private:
    mutable std::mutex profileMutex_;
    tag_QIVRange profile_;  // under profileMutex_
};

}  // namespace kav::vp
