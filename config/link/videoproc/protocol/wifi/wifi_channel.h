#pragma once
// The UDP channel to the WiFi module: a socket bound to the wireless adapter's address and port 14769
// with broadcast on, sending each command as a broadcast to port 13769. One exchange makes up to two
// tries; each clears the reply head, sends, and takes in every datagram that arrives within the wait,
// in order, until the expected head is in or the wait is over.
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "config/link/videoproc/protocol/wifi/wifi_protocol.h"
#include "config/model/common/traffic_log.h"
#include "config/model/linksettings/link_handles.h"
#include "platform/win/clock.h"

namespace kav::vp {

struct WifiChannelOptions {
    std::string destination = kWifiBroadcastAddress;
    uint16_t modulePort = kWifiModulePort;
    uint16_t localPort = kWifiLocalPort;
    uint16_t frameWaitMs = kWifiDefaultFrameWaitMs;  // TIME_INTERVAL
    // Appends sent and received frames to the traffic log; empty while the log is off.
    cfg::TLogLineSink log;
    // Called between polls of a wait, so that the user thread can repaint.
    std::function<void()> pump;
};

class WifiModuleChannel {
  public:
    static constexpr int kTries = 2;
    static constexpr std::chrono::milliseconds kPollStep{10};

    // Binds localAddress (empty: every local address) and the local port. Throws std::system_error
    // when the socket cannot be made or bound.
    WifiModuleChannel(const std::string& localAddress, win::Clock& clock, WifiChannelOptions options = {});

    // A text command; true when a reply with exactly `expectedHead` came.
    bool Exchange(std::string_view command, std::string_view expectedHead, std::chrono::milliseconds wait);
    // A data packet (logged as hexadecimal).
    bool ExchangeBytes(std::span<const uint8_t> packet, std::string_view expectedHead,
                       std::chrono::milliseconds wait);

    // The frame wait and its multiples.
    std::chrono::milliseconds FrameWait(int factor = 1) const {
        return std::chrono::milliseconds(static_cast<int64_t>(options_.frameWaitMs) * factor);
    }
    const WifiReplyState& Reply() const { return reply_; }

  private:
    bool Run(std::span<const uint8_t> bytes, bool text, std::string_view expectedHead,
             std::chrono::milliseconds wait);
    void Send(std::span<const uint8_t> bytes, bool text);
    void TakeWaiting();

    // Used by the one thread that runs the operation.
    win::Clock& clock_;
    WifiChannelOptions options_;
    link::UniqueFd socket_;
    WifiReplyState reply_;
};

}  // namespace kav::vp
