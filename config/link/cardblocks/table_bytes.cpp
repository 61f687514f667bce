/*
 * Turns the card's scan description, parameter set and door list into the raw bytes of its table
 * blocks. The functions only compute: they read the model, return new buffers and send nothing,
 * and padding is a separate step the caller asks for. Values of 16 bits go through one helper, low
 * byte first. The door segments take the most work, as widths, start positions and the number of
 * doors in use must be settled in that order before anything is packed.
 */
#include "config/link/cardblocks/table_bytes.h"

#include <algorithm>

#include "config/link/cardblocks/block_addresses.h"
#include "config/model/common/json_readers.h"

namespace kav::link {
namespace {

// Low byte first; bits above the sixteenth are dropped, so a position of -1 goes out as FF FF.
void Append16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The count is in entries, not bytes: ten items give count 10 with 20 bytes when wide and with 10
// bytes when narrow. The narrow form keeps just the low byte of an item.
template <typename Item>
std::optional<TTableItems> ItemBytes(int count, Item item, bool wide) {
    TTableItems out;
    out.count = static_cast<uint16_t>(count);
    for (int i = 0; i < count; ++i) {
        if (wide)
            Append16(out.bytes, item(i));
        else
            out.bytes.push_back(static_cast<uint8_t>(item(i)));
    }
    return out;
}

}  // namespace

void PadTo1024(std::vector<uint8_t>& data, bool pad) {
    if (pad && data.size() < kPaddedTableLength) data.resize(kPaddedTableLength, 0);
}

std::vector<uint8_t> ScanYQTableBytes(const cfg::ScanJson& scan, int rowsLimit, int rows, int cols,
                                      bool varLength) {
    std::vector<uint8_t> out;
    const auto it = scan.find("SCAN_TABLEYQ");
    if (it == scan.end() || !it->is_array() || cols <= 0) return out;
    const auto& table = *it;
    const int length = varLength ? cols : 64;
    // An index past the end of the table reads as position 0, so a last row that is cut short can
    // still be filled.
    auto position = [&](std::size_t index) -> int64_t {
        return index < table.size() ? cfg::ReadJsonInt(table[index], "ScanYQ_Pos", 0) : 0;
    };
    for (int s = 0; s < rows; ++s) {
        const std::size_t first = static_cast<std::size_t>(cols) * static_cast<std::size_t>(s);
        if (first >= table.size()) break;  // the description has no more rows
        // Skips this row only, since a later one may start within the limit again. With rowsLimit
        // 1 and cols 4, a row starting at position 9 is dropped because 9 > 4.
        if (position(first) > static_cast<int64_t>(rowsLimit) * cols) continue;
        for (int j = 0; j < length; ++j) {
            // Positions count from 1 in the description and from 0 on the card. With a fixed
            // length of 64, a row of more than 64 columns is cut there.
            const uint32_t value = j < cols ? static_cast<uint32_t>(position(first + j) - 1) : 0;
            Append16(out, value);
        }
    }
    return out;
}

std::optional<TTableItems> RSTableBytes(const cfg::TRxc_DPARA& d, TRefreshKind kind) {
    switch (kind) {
        case TRefreshKind::Normal:
            return ItemBytes(
                d.RSTableItemCount(), [&](int i) { return d.GetRSTableItem(i).RSTableItem; }, true);
        case TRefreshKind::HighRefresh:
            // High refresh has its own item list, and its display mode decides the width; normal
            // mode is always 16-bit.
            return ItemBytes(
                d.RSTableItem_HRCount(), [&](int i) { return d.GetRSTableItem_HR(i).RSTableItem; },
                d.Display_Mode_HR == cfg::Display_PWM_HR);
        default:
            return std::nullopt;
    }
}

std::optional<TTableItems> RowOrderBytes(const cfg::TRxc_DPARA& d, TRefreshKind kind) {
    switch (kind) {
        case TRefreshKind::Normal:
            return ItemBytes(
                d.RowOrderItemCount(), [&](int i) { return d.GetRowOrderItem(i).WordItem; }, true);
        case TRefreshKind::HighRefresh:
            return ItemBytes(
                d.RowOrderItem_HRCount(), [&](int i) { return d.GetRowOrderItem_HR(i).WordItem; },
                d.Display_Mode_HR == cfg::Display_PWM_HR);
        default:
            return std::nullopt;
    }
}

std::vector<uint8_t> ETableBytes(const cfg::ScanJson& scan) {
    std::vector<uint8_t> out(kETableLength, 0);
    const auto it = scan.find("EMPTY_TABLE");
    if (it == scan.end() || !it->is_array()) return out;
    // The cap keeps i / 8 inside the fixed-size buffer.
    const std::size_t n = std::min(it->size(), kMaxETableEntries);
    for (std::size_t i = 0; i < n; ++i) {
        if (cfg::ReadJsonInt((*it)[i], "EMPTY_DATA", 0) != 0)
            out[i / 8] = static_cast<uint8_t>(out[i / 8] | (1u << (i % 8)));
    }
    return out;
}

std::array<uint8_t, 24> ChMuxLowBytes(const cfg::TRxc_ChMux& mux) {
    std::array<uint8_t, 24> out{};
    std::copy_n(mux.Ch_Mux.begin(), 24, out.begin());
    return out;
}

// Continues where ChMuxLowBytes stops, at entry 24; the two split the table by channel, not by
// high and low byte.
std::array<uint8_t, 8> ChMuxHighBytes(const cfg::TRxc_ChMux& mux) {
    std::array<uint8_t, 8> out{};
    std::copy_n(mux.Ch_Mux.begin() + 24, 8, out.begin());
    return out;
}

std::vector<uint8_t> DataOffsetBytes(bool dataOffsetCh, const cfg::TDATA_OFFSET& offsets) {
    std::vector<uint8_t> out;
    // One flag byte and 384 x 2 offset bytes.
    out.reserve(769);
    out.push_back(dataOffsetCh ? 1 : 0);
    for (std::size_t i = 0; i < 384; ++i) {
        const uint16_t v = offsets[i];
        // 12 becomes 500, sent as F4 01. Zero is kept apart because 512 - 0 would send 512 instead
        // of no offset.
        Append16(out, v == 0 ? 0u : static_cast<uint16_t>(512 - v));
    }
    return out;
}

std::pair<std::array<uint8_t, 12>, std::array<uint8_t, 8>> DoorBlocks(const cfg::TRxc& card,
                                                                      uint32_t routeSeq,
                                                                      uint16_t cardExtent) {
    constexpr int kMaxDoors = 8;
    const int doorNum = static_cast<int>(std::min<uint32_t>(card.DoorNum, kMaxDoors));
    // Working copies: doors 1 .. DoorNum, and always doors 1 and 2 when the card has doors. A door
    // missing from the card's list counts with the default door's width.
    std::vector<int> widths;
    if (doorNum > 0) {
        // A card with DoorNum 1 still gets a second width here, so the search below can count two
        // doors when the first falls short of the extent.
        const int taken = std::max(doorNum, 2);
        const cfg::TRxc_Door defaultDoor;
        for (int k = 0; k < taken; ++k)
            widths.push_back(k < card.Rxc_DoorCount() ? card.GetRxc_Door(k).DoorWidth
                                                      : defaultDoor.DoorWidth);
    }
    // The first door is always output 0, whatever its own order says; the others use twice their
    // order, modulo 256.
    auto outputOf = [&](int k) -> int {
        if (k == 0) return 0;
        const int sOutput =
            k < card.Rxc_DoorCount() ? card.GetRxc_Door(k).SOutput_Ord : cfg::TRxc_Door().SOutput_Ord;
        return (sOutput * 2) % 256;
    };

    // Taken before a door is trimmed or lengthened below, because the block reports the full width
    // and the reversed positions are measured against it.
    const int maxWidth = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    const int x = cardExtent;
    std::vector<int> starts(widths.size(), 0);
    for (std::size_t k = 1; k < widths.size(); ++k)
        starts[k] = starts[k - 1] + widths[k - 1];

    int count = 0;
    // A first door that already covers the extent leaves the count at 0: no segments are sent,
    // though the largest width still is.
    if (!widths.empty() && widths[0] < x) {
        int sum = 0;
        for (std::size_t k = 0; k < widths.size(); ++k) {
            sum += widths[k];
            if (sum >= x) {
                count = static_cast<int>(k) + 1;
                // The door that reaches the extent is cut to what remains. Three doors of 256 on
                // an extent of 600 add up to 768 at the third, which keeps 600 - 512 = 88.
                widths[k] = x - starts[k];
                break;
            }
        }
        // The doors together stop short of the extent, so all DoorNum of them count. With eight
        // doors the last is stretched to the end: eight of 64 on 600 give it 600 - 448 = 152.
        if (count == 0) {
            count = doorNum;
            if (doorNum == kMaxDoors) widths[kMaxDoors - 1] = x - starts[kMaxDoors - 1];
        }
    }

    const bool reversed = routeSeq == 1 || routeSeq == 3;
    // Doors beyond the effective count are not used and stay all zero.
    std::array<uint8_t, 16> entries{};
    for (int k = 0; k < count && k < static_cast<int>(widths.size()); ++k) {
        int p = starts[k];
        // A door narrower than the widest is moved back so that a full-width segment ends where
        // the door ends: 512 + 88 - 256 = 344. The double modulo brings a negative result into
        // 0..2047, the 11 bits an entry has for it.
        if (reversed && widths[k] < maxWidth) p = ((starts[k] + widths[k] - maxWidth) % 2048 + 2048) % 2048;
        const int o = outputOf(k);
        entries[2 * k] = static_cast<uint8_t>(p & 0xFF);
        // The low five bits of the output sit above the top three bits of the position: output 16
        // at 344 gives 128 + 1 = 129.
        entries[2 * k + 1] = static_cast<uint8_t>(((o * 8) & 0xF8) + ((p >> 8) & 0x07));
    }

    std::array<uint8_t, 12> first{};
    first[0] = count > 0 ? 1 : 0;
    first[1] = static_cast<uint8_t>(count);
    first[2] = static_cast<uint8_t>(maxWidth);
    first[3] = static_cast<uint8_t>(maxWidth >> 8);
    // Doors 0-3 follow the four head bytes; doors 4-7 fill the second block.
    std::copy_n(entries.begin(), 8, first.begin() + 4);
    std::array<uint8_t, 8> second{};
    std::copy_n(entries.begin() + 8, 8, second.begin());
    return {first, second};
}

}  // namespace kav::link
