#pragma once
// Gigabit row packets: the raw Ethernet frames that carry a picture to a gigabit sending card, as pure
// functions over bytes. A picture is cut row by row into packets of at most the maximum length, each
// padded with zeros up to the minimum length, numbered from 0, and closed by one sync frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/pcap/packet_sink.h"
#include "common/pcap/send_queue.h"

namespace kav::common {

inline constexpr std::size_t kRowPacketHeaderBytes = 24;
inline constexpr std::size_t kControlFrameBytes = 78;
// Send-queue bytes of one control frame: the frame and its queue header.
inline constexpr std::size_t kControlFrameQueueBytes = kControlFrameBytes + SendQueue::kPacketHeaderBytes;

inline constexpr std::array<std::uint8_t, 6> kRowDestinationAddress = {0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44};
inline constexpr std::array<std::uint8_t, 6> kRowSourceAddress = {0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
inline constexpr std::uint16_t kRowPacketEtherType = 0xFE12;
inline constexpr std::uint16_t kSyncFrameEtherType = 0xFE13;
inline constexpr std::uint16_t kResetFrameEtherType = 0xFE14;

using ControlFrame = std::array<std::uint8_t, kControlFrameBytes>;

// How the rows of a picture of one size are cut into packets.
struct RowPacketPlan {
    std::int32_t gibit_width = 0;                       // row width in pixels
    std::int32_t gibit_height = 0;                      // number of rows
    std::int32_t gibit_splitterPacks = 0;               // packets per row
    std::vector<std::int32_t> gibit_Packetsplitterlen;  // unpadded length of each packet of a row
    std::vector<std::uint8_t> gibit_null_value;         // zeros padding a short last packet to the minimum
    std::int64_t gibit_SqueueLen = 0;                   // send-queue bytes of one picture and its sync frame
    ControlFrame gibit_synframe{};
    ControlFrame gibit_resetframe{};
};

// Plans `rows` rows of `width` pixels with packets of at most `maxLength` bytes padded to at least
// `minLength`. Throws std::invalid_argument when the width is not 1..65535, rows is negative, or the
// maximum leaves no room for one pixel (below 27).
RowPacketPlan PlanRowPackets(std::int32_t width, std::int32_t rows, std::int32_t maxLength,
                             std::int32_t minLength);

// Pixels a packet of `length` bytes carries.
inline std::int32_t RowPacketPixels(std::int32_t length) {
    return (length - static_cast<std::int32_t>(kRowPacketHeaderBytes)) / 3;
}

// Send-queue bytes the row packets of one picture take (without the sync frame).
std::int64_t RowPacketsQueueBytes(const RowPacketPlan& plan, std::int32_t minLength);

// Bytes one whole picture puts on the wire: every row packet at least the minimum length, and the sync
// frame. A send that reports fewer bytes was cut short.
std::int64_t RowFrameWireBytes(const RowPacketPlan& plan, std::int32_t minLength);

ControlFrame MakeSyncFrame();
ControlFrame MakeResetFrame();

struct RowPacketHeader {
    std::uint16_t packetNumber = 0;
    std::uint16_t row = 0;
    std::uint16_t firstPixel = 0;
    std::uint16_t endPixel = 0;  // column after the last pixel carried
    std::uint8_t screenIndex = 0;
};

// Writes the 24-byte header of a row packet at the start of `packet` (at least that long).
void WriteRowPacketHeader(std::span<std::uint8_t> packet, const RowPacketHeader& header);

// Writes one complete row packet into `packet`: the header, (end − first) pixels of 3 bytes taken
// from `rowPixels` at the first pixel, and zeros up to the packet's end. `packet` must hold at least
// the header and the pixels.
void WriteRowPacket(std::span<std::uint8_t> packet, const RowPacketHeader& header,
                    std::span<const std::uint8_t> rowPixels);

// Reads the header of a row packet (for checks and receivers).
RowPacketHeader ReadRowPacketHeader(std::span<const std::uint8_t> packet);

// Queues every row packet of a picture of plan.gibit_width × plan.gibit_height pixels (3 bytes each,
// R G B, rows top to bottom), numbering them from 0, into a send queue or straight into an adapter's
// transmit ring. When the sink refuses a packet the rest of that row is skipped. Returns the packets queued.
// Throws std::invalid_argument when `pixels` is shorter than the picture.
std::size_t QueueRowFrame(PacketSink& queue, const RowPacketPlan& plan, std::span<const std::uint8_t> pixels,
                          std::int32_t minLength, std::uint8_t screenIndex);

// Turns `pixelCount` 4-byte pixels in memory order B G R A into 3-byte pixels R G B.
void ConvertBgraToRgb(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
                      std::size_t pixelCount);

}  // namespace kav::common
