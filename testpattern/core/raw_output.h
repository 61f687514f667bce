#pragma once
// The test window's raw-Ethernet output: every rendered picture as gigabit row packets, rows at least
// 768 pixels wide (the columns beyond the window black), packets padded to 64 bytes, and one reset
// frame when the output starts.
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "common/pcap/raw_adapter.h"
#include "common/rowpacket/row_packet.h"

namespace kav::probix {

inline constexpr int kRawMinimumRowWidth = 768;
inline constexpr std::int32_t kRawMaxPacketLength = 1500;
inline constexpr std::int32_t kRawMinPacketLength = 64;

// The row width sent for a window of `windowWidth` pixels.
int PlannedRowWidth(int windowWidth);

// The R G B picture sent for a rendered window picture (Format_RGB32): PlannedRowWidth(width) × height
// pixels, the window's picture in the left columns, black beyond.
std::vector<std::uint8_t> MakeRawPicture(const QImage& rendered);

class RawOutput {
  public:
    // Opens the adapter (closing one left from before), plans the rows and sends the reset frame.
    void Start(const std::string& adapterName, int windowWidth, int windowHeight);
    // Sends one rendered picture of the window's size; nothing when the output is not started or the
    // picture has another size.
    void Send(const QImage& rendered);
    // Closes the adapter and forgets the plan.
    void Stop();
    bool started() const { return started_; }

  private:
    // Owned by the window thread.
    common::RawAdapter adapter_;
    common::RowPacketPlan plan_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    bool started_ = false;
};

}  // namespace kav::probix
