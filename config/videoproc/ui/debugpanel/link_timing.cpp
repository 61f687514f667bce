/*
 * Ties each timing edit to the shared setting it changes. A table row holds a pointer to a member
 * of TQIVSharedState, so StoreQIVLinkTiming can write whichever setting the row names, and the
 * pointer's type decides between the 32-bit and the 16-bit store. The result tells the caller
 * whether the repeat timers must be given a new interval.
 */
#include "config/videoproc/ui/debugpanel/link_timing.h"

#include <algorithm>

namespace kav::vp {
namespace {

using S = TQIVSharedState;

// The labels are the panel's own texts; the frame wait edit shows a value and changes nothing.
const std::array<TQIVLinkTiming, kQIVLinkTimingCount> kTimings = {{
    {"RzSpinEditEx1", nullptr, "通信帧标准间隔时间(ms)", 10, 4096, kDefaultFrameGap, &S::QIVFrameGap},
    {"RzSpinEditEx2", nullptr, "帧等待超时时间(ms)", 10, 4096, 1530, nullptr},
    {"RzSpinEditEx5", nullptr, "一般参数实时设置间隔(ms)", 10, 4096, kDefaultLiveSetInterval,
     &S::QIVLiveSetInterval},
    {"RzSpinEditEx3", "视频处理器空闲询问(普通)：", "询问次数", 1, 4096, kDefaultIdlePollCount,
     &S::QIVIdlePollCount},
    {"RzSpinEditEx4", nullptr, "询问间隔时间（ms）", 10, 4096, kDefaultIdlePollInterval,
     &S::QIVIdlePollInterval},
    {"RzSpinEditEx6", "视频处理器空闲询问(特殊)：", "询问间隔时间（ms）", 10, 4096,
     kDefaultIdlePollIntervalSpecial, &S::QIVIdlePollIntervalSpecial},
    {"RzSpinEditEx8", nullptr, "$84指令帧等待超时时间(ms)", 10, 100000, kDefaultCmd84WaitTimeout,
     &S::QIVCmd84WaitTimeout},
    {"RzSpinEditEx7", nullptr, "MCU升级重启等待间隔时间（ms）", 10, 100000, kDefaultMcuRestartWait,
     &S::QIVMcuRestartWait},
    {"RzSpinEditEx9", nullptr, "TXC升级重启等待间隔时间(ms)", 10, 100000, kDefaultTxcRestartWait,
     &S::QIVTxcRestartWait},
}};

}  // namespace

const std::array<TQIVLinkTiming, kQIVLinkTimingCount>& QIVLinkTimings() {
    return kTimings;
}

bool StoreQIVLinkTiming(const TQIVLinkTiming& timing, TQIVSharedState& state, int value) {
    // Without this floor, -1 cast to 16 bits would be stored as 65535.
    value = std::max(value, 0);
    // get_if yields null when the row holds another alternative; RzSpinEditEx2 holds nullptr, so
    // it passes both tests and nothing is stored.
    if (const auto* wide = std::get_if<std::atomic<std::int32_t> S::*>(&timing.setting)) {
        (state.**wide) = value;
        // Compares the member, not the value: storing the same interval again also returns true.
        return *wide == &S::QIVLiveSetInterval;
    }
    if (const auto* narrow = std::get_if<std::atomic<std::uint16_t> S::*>(&timing.setting))
        // Up to 100000 can be typed; more than 65535 ms would wrap to a short wait.
        (state.**narrow) = static_cast<std::uint16_t>(std::min(value, 0xFFFF));
    return false;
}

}  // namespace kav::vp
