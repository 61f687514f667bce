#pragma once
// A screen's frame written straight into its row packets where they are sent from, with no frame buffer
// in between: byte for byte the packets that cutting the packed frame into row packets gives.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "common/rowpacket/row_packet.h"
#include "player/output/gigabit/frame_packing.h"

namespace kav::output {

// Writes `count` pixels of row `y` from column `first` as 3-byte R, G, B into `rgb`.
using RowPixels = std::function<void(int y, int first, int count, std::uint8_t* rgb)>;
// Where the screen's packet `number` (counted from 0 in its frame) is written, at its padded length.
using PacketPlace = std::function<std::span<std::uint8_t>(std::size_t number)>;

// The padded length of each row packet of a frame of the plan, in the order they are sent.
std::vector<std::size_t> ScreenPacketLengths(const common::RowPacketPlan& plan, std::int32_t minLength);

// Writes the row packets of rows [firstRow, endRow) of a frame of the plan (all rows when endRow is
// negative): rows below `pictureRows` from `pixels`, the rest black, numbered from 0 at the frame's
// first row and carrying `screenIndex`, as QueueRowFrame cuts them; the place of each packet holds its
// padded length.
void WriteScreenPackets(const common::RowPacketPlan& plan, std::uint8_t screenIndex, int pictureRows,
                        const RowPixels& pixels, const PacketPlace& place, int firstRow = 0, int endRow = -1);

// The pixels of a renderer's frame, packed from its B, G, R, X rows as they are read.
RowPixels PixelsOf(const BgraFrame& frame);
// The pixels of a frame packed already: rows of `width` 3-byte pixels, top row first.
RowPixels PixelsOf(std::span<const std::uint8_t> rgb, int width);

}  // namespace kav::output
