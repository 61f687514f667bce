#pragma once
// Sending desktop frames, handed over as bitmap file images, to a gigabit sending card as row packets
// on a raw adapter.
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "common/pcap/raw_adapter.h"
#include "common/rowpacket/row_packet.h"

namespace kav::grebix {

enum class StreamResult : std::int32_t { Failed = 0, Sent = 1 };

class CaptureStream {
  public:
    // Opens `adapter` (a network interface name) and plans pictures of width x height pixels for the
    // card's screen `screenIndex`. Failed when the adapter cannot be opened or the size is unusable.
    StreamResult Init(std::int32_t width, std::int32_t height, std::int32_t screenIndex,
                      const std::string& adapter);
    // Sends one frame; the picture must have the size given to Init.
    StreamResult Stream(std::span<const std::uint8_t> bitmapFile);
    // Sends the card's reset frame.
    StreamResult Reset();
    // Sends a black frame and closes the adapter; Start opens the same adapter again.
    StreamResult End();
    StreamResult Start();

  private:
    StreamResult SendPicture(std::span<const std::uint8_t> rgb);

    // Guarded by mutex_: every call of the library may come from any thread.
    std::mutex mutex_;
    std::string adapterName_;
    std::int32_t screenIndex_ = 0;
    common::RawAdapter adapter_;
    common::RowPacketPlan plan_;
};

inline constexpr std::int32_t kMaxRowPacketLength = 1500;
inline constexpr std::int32_t kMinRowPacketLength = 78;

}  // namespace kav::grebix
