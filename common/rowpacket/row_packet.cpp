/*
 * Cuts a picture into raw Ethernet row packets and writes their bytes. PlanRowPackets works out
 * the packet lengths for one row and the queue size for a whole picture; QueueRowFrame then
 * applies those lengths to each row, reserving room in a sink and filling it through
 * WriteRowPacket. The same minimum length must be used for planning and queueing, or the planned
 * size no longer matches. EtherTypes are stored high byte first, while the numeric header fields
 * after them are low byte first.
 */
#include "common/rowpacket/row_packet.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kav::common {
namespace {

constexpr std::int32_t kHeader = static_cast<std::int32_t>(kRowPacketHeaderBytes);

void PutLittleEndian16(std::uint8_t* out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value & 0xFF);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t GetLittleEndian16(const std::uint8_t* in) {
    return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}

// Fills the 14 bytes common to row packets and control frames: destination at 0, source at 6,
// EtherType at 12.
void WriteAddressesAndType(std::uint8_t* out, std::uint16_t etherType) {
    std::copy(kRowDestinationAddress.begin(), kRowDestinationAddress.end(), out);
    std::copy(kRowSourceAddress.begin(), kRowSourceAddress.end(), out + 6);
    out[12] = static_cast<std::uint8_t>(etherType >> 8);  // the EtherType is high byte first
    out[13] = static_cast<std::uint8_t>(etherType & 0xFF);
}

}  // namespace

RowPacketPlan PlanRowPackets(std::int32_t width, std::int32_t rows, std::int32_t maxLength,
                             std::int32_t minLength) {
    // The upper limit keeps the column after the last pixel, which equals the width in a row's
    // final packet, within its 16-bit header field.
    if (width < 1 || width > 0xFFFF) throw std::invalid_argument("row width must be 1 to 65535 pixels");
    if (rows < 0) throw std::invalid_argument("row count must not be negative");
    // With at least 27 bytes, perPacket below is at least 1, so the divisions by it cannot hit
    // zero.
    if (maxLength < kHeader + 3)
        throw std::invalid_argument("maximum packet length leaves no room for a pixel");

    RowPacketPlan plan;
    plan.gibit_width = width;
    plan.gibit_height = rows;
    // Rounds down to whole pixels: a maximum of 1500 gives (1500 - 24) / 3 = 492.
    const std::int32_t perPacket = (maxLength - kHeader) / 3;
    if (width <= perPacket) {
        plan.gibit_Packetsplitterlen.push_back(width * 3 + kHeader);
    } else {
        // A width of 1920 at 492 pixels per packet gives 3 full packets of 1500 bytes and a rest
        // of 444 pixels, so a last packet of 1356 bytes. A width of 984 leaves no rest and adds no
        // short packet.
        const std::int32_t full = width / perPacket;
        const std::int32_t rest = width % perPacket;
        plan.gibit_Packetsplitterlen.assign(static_cast<std::size_t>(full), perPacket * 3 + kHeader);
        if (rest > 0) {
            const std::int32_t last = rest * 3 + kHeader;
            plan.gibit_Packetsplitterlen.push_back(last);
            // For a width of 493 and a minimum of 64, the last packet holds one pixel in 27 bytes,
            // so 37 zeros are stored.
            if (last < minLength) plan.gibit_null_value.assign(static_cast<std::size_t>(minLength - last), 0);
        }
    }
    plan.gibit_splitterPacks = static_cast<std::int32_t>(plan.gibit_Packetsplitterlen.size());
    // RowPacketsQueueBytes reads the packet lengths and the height from the plan, so both must be
    // filled in before this call.
    plan.gibit_SqueueLen =
        RowPacketsQueueBytes(plan, minLength) + static_cast<std::int64_t>(kControlFrameQueueBytes);
    plan.gibit_synframe = MakeSyncFrame();
    plan.gibit_resetframe = MakeResetFrame();
    return plan;
}

// Counts each packet at its padded length plus its queue header. For 493 pixels, 2 rows, a maximum
// of 1500 and a minimum of 64, a row takes 1516 + 80 = 1596 bytes and the picture 3192. The sum is
// 64-bit, so tall pictures do not overflow 32 bits.
std::int64_t RowPacketsQueueBytes(const RowPacketPlan& plan, std::int32_t minLength) {
    std::int64_t perRow = 0;
    for (std::int32_t length : plan.gibit_Packetsplitterlen) {
        perRow += std::max(length, minLength) + static_cast<std::int64_t>(SendQueue::kPacketHeaderBytes);
    }
    return perRow * plan.gibit_height;
}

// Leaves out the queue headers, which are not sent. The same 493 by 2 picture gives (1500 + 64) *
// 2 + 78 = 3206.
std::int64_t RowFrameWireBytes(const RowPacketPlan& plan, std::int32_t minLength) {
    std::int64_t perRow = 0;
    for (std::int32_t length : plan.gibit_Packetsplitterlen)
        perRow += std::max(length, minLength);
    return perRow * plan.gibit_height + static_cast<std::int64_t>(kControlFrameBytes);
}

ControlFrame MakeSyncFrame() {
    ControlFrame frame{};
    WriteAddressesAndType(frame.data(), kSyncFrameEtherType);
    // Byte 14 is the first after the EtherType; the rest of the frame stays zero from the
    // initialisation.
    frame[14] = 0x01;
    return frame;
}

ControlFrame MakeResetFrame() {
    ControlFrame frame{};
    WriteAddressesAndType(frame.data(), kResetFrameEtherType);
    return frame;
}

void WriteRowPacketHeader(std::span<std::uint8_t> packet, const RowPacketHeader& header) {
    if (packet.size() < kRowPacketHeaderBytes)
        throw std::invalid_argument("row packet shorter than its header");
    std::uint8_t* out = packet.data();
    WriteAddressesAndType(out, kRowPacketEtherType);
    PutLittleEndian16(out + 14, header.packetNumber);
    PutLittleEndian16(out + 16, header.row);
    PutLittleEndian16(out + 18, header.firstPixel);
    PutLittleEndian16(out + 20, header.endPixel);
    out[22] = header.screenIndex;
    // Cleared explicitly because the caller's buffer may hold old bytes.
    out[23] = 0;
}

void WriteRowPacket(std::span<std::uint8_t> packet, const RowPacketHeader& header,
                    std::span<const std::uint8_t> rowPixels) {
    const std::size_t pixelBytes = static_cast<std::size_t>(header.endPixel - header.firstPixel) * 3;
    const std::size_t sourceOffset = static_cast<std::size_t>(header.firstPixel) * 3;
    // The order of the two columns is tested first: if end lies before first, the sizes above have
    // wrapped to huge values, and the throw happens before they are used. Equal columns are
    // accepted and give a packet without pixels.
    if (header.endPixel < header.firstPixel || packet.size() < kRowPacketHeaderBytes + pixelBytes ||
        rowPixels.size() < sourceOffset + pixelBytes) {
        throw std::invalid_argument("row packet does not fit its buffer or its row");
    }
    WriteRowPacketHeader(packet, header);
    std::uint8_t* out = packet.data();
    std::memcpy(out + kRowPacketHeaderBytes, rowPixels.data() + sourceOffset, pixelBytes);
    // Zeros everything after the pixels, so no old buffer content is sent. Ten pixels in a 64-byte
    // packet use 54 bytes and leave 10 zeros.
    std::memset(out + kRowPacketHeaderBytes + pixelBytes, 0,
                packet.size() - kRowPacketHeaderBytes - pixelBytes);
}

// Only the length is checked; the addresses and the EtherType are not compared, so the caller must
// know that this is a row packet.
RowPacketHeader ReadRowPacketHeader(std::span<const std::uint8_t> packet) {
    if (packet.size() < kRowPacketHeaderBytes)
        throw std::invalid_argument("row packet shorter than its header");
    RowPacketHeader header;
    header.packetNumber = GetLittleEndian16(packet.data() + 14);
    header.row = GetLittleEndian16(packet.data() + 16);
    header.firstPixel = GetLittleEndian16(packet.data() + 18);
    header.endPixel = GetLittleEndian16(packet.data() + 20);
    header.screenIndex = packet[22];
    return header;
}

std::size_t QueueRowFrame(PacketSink& queue, const RowPacketPlan& plan, std::span<const std::uint8_t> pixels,
                          std::int32_t minLength, std::uint8_t screenIndex) {
    const std::size_t rowBytes = static_cast<std::size_t>(plan.gibit_width) * 3;
    // Checked before the first packet is reserved, so a throw leaves the sink unchanged. A larger
    // buffer is accepted and its surplus ignored.
    if (pixels.size() < rowBytes * static_cast<std::size_t>(plan.gibit_height)) {
        throw std::invalid_argument("picture is smaller than its plan");
    }
    std::size_t queued = 0;
    RowPacketHeader header;
    header.screenIndex = screenIndex;
    for (std::int32_t y = 0; y < plan.gibit_height; ++y) {
        // The row number keeps its low 16 bits, so row 65536 is written as 0.
        header.row = static_cast<std::uint16_t>(y);
        const std::span<const std::uint8_t> row =
            pixels.subspan(static_cast<std::size_t>(y) * rowBytes, rowBytes);
        std::int32_t first = 0;
        for (std::int32_t length : plan.gibit_Packetsplitterlen) {
            // Uses the unpadded length. A 27-byte packet padded to 64 carries 1 pixel, whereas the
            // padded length would give 13.
            const std::int32_t end = first + RowPacketPixels(length);
            std::span<std::uint8_t> packet =
                queue.AppendPacket(static_cast<std::size_t>(std::max(length, minLength)));
            if (packet.empty()) break;  // the queue is full: the rest of this row is skipped
            header.firstPixel = static_cast<std::uint16_t>(first);
            header.endPixel = static_cast<std::uint16_t>(end);
            WriteRowPacket(packet, header, row);
            // Reached only for a packet the sink accepted, so a refusal leaves no gap in the
            // numbering.
            ++header.packetNumber;  // 16 bits: wraps after 65535
            ++queued;
            first = end;
        }
    }
    return queued;
}

// Drops the fourth byte of each source pixel. The two buffers must not start at the same address:
// writing out[0] would overwrite the blue byte before it is read.
void ConvertBgraToRgb(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
                      std::size_t pixelCount) {
    if (source.size() < pixelCount * 4 || destination.size() < pixelCount * 3) {
        throw std::invalid_argument("pixel buffers are smaller than the pixel count");
    }
    const std::uint8_t* in = source.data();
    std::uint8_t* out = destination.data();
    for (std::size_t i = 0; i < pixelCount; ++i, in += 4, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
}

}  // namespace kav::common
