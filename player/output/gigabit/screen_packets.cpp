/*
 * Cuts a screen's frame into row packets without an intermediate frame. ScreenPacketLengths gives
 * the sizes in row order, and WriteScreenPackets walks the same order, asking `place` for each
 * packet's memory and `pixels` for its colours. The two PixelsOf adapters let one writer serve
 * both B, G, R, X rows and packed R, G, B; they keep pointers, so the source must outlive the
 * calls.
 */
#include "player/output/gigabit/screen_packets.h"

#include <algorithm>
#include <cstring>

namespace kav::output {

std::vector<std::size_t> ScreenPacketLengths(const common::RowPacketPlan& plan, std::int32_t minLength) {
    std::vector<std::size_t> lengths;
    lengths.reserve(plan.gibit_Packetsplitterlen.size() * static_cast<std::size_t>(plan.gibit_height));
    for (std::int32_t y = 0; y < plan.gibit_height; ++y)
        for (std::int32_t length : plan.gibit_Packetsplitterlen)
            lengths.push_back(static_cast<std::size_t>(std::max(length, minLength)));
    return lengths;
}

void WriteScreenPackets(const common::RowPacketPlan& plan, std::uint8_t screenIndex, int pictureRows,
                        const RowPixels& pixels, const PacketPlace& place, int firstRow, int endRow) {
    if (endRow < 0 || endRow > plan.gibit_height) endRow = plan.gibit_height;
    common::RowPacketHeader header;
    header.screenIndex = screenIndex;
    // Numbering starts where the earlier rows end, so bands join up as one pass would: with four
    // packets a row, row 10 begins at packet 40.
    std::size_t number = static_cast<std::size_t>(firstRow) * plan.gibit_Packetsplitterlen.size();
    for (std::int32_t y = firstRow; y < endRow; ++y) {
        header.row = static_cast<std::uint16_t>(y);
        std::int32_t first = 0;
        for (std::int32_t length : plan.gibit_Packetsplitterlen) {
            const std::int32_t count = common::RowPacketPixels(length);
            const std::span<std::uint8_t> packet = place(number);
            header.packetNumber = static_cast<std::uint16_t>(number);  // 16 bits: wraps after 65535
            header.firstPixel = static_cast<std::uint16_t>(first);
            header.endPixel = static_cast<std::uint16_t>(first + count);
            common::WriteRowPacketHeader(packet, header);
            std::uint8_t* rgb = packet.data() + common::kRowPacketHeaderBytes;
            const std::size_t pixelBytes = static_cast<std::size_t>(count) * 3;
            // Rows from `pictureRows` on never call `pixels`, so the source need not contain them.
            if (y < pictureRows)
                pixels(y, first, count, rgb);
            else
                std::memset(rgb, 0, pixelBytes);
            // Clears the padding, which may hold old bytes where the place is reused. The place
            // must hold at least header and pixels, or this unsigned length wraps.
            std::memset(rgb + pixelBytes, 0, packet.size() - common::kRowPacketHeaderBytes - pixelBytes);
            ++number;
            first += count;
        }
    }
}

RowPixels PixelsOf(const BgraFrame& frame) {
    // Chosen once per frame rather than for each packet.
    const PackWay way = FastestPackWay();
    return [frame, way](int y, int first, int count, std::uint8_t* rgb) {
        PackRgbRow(frame.bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.pitch) +
                       static_cast<std::size_t>(first) * 4,
                   count, rgb, way);
    };
}

RowPixels PixelsOf(std::span<const std::uint8_t> rgb, int width) {
    return [rgb, width](int y, int first, int count, std::uint8_t* out) {
        const std::size_t start = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(first)) *
                                  3;
        std::memcpy(out, rgb.data() + start, static_cast<std::size_t>(count) * 3);
    };
}

}  // namespace kav::output
