/*
 * Checks that the directory of a compound file can be walked without leaving the file or looping.
 * The header is read first and gives the sector size, from which a bounded sector reader is made.
 * The allocation table's own sectors are then collected, and the directory chain is followed
 * through them, one table entry per step. Each directory sector has its name lengths checked
 * before the next step. All reads share one stream, and each sector read seeks to its own position
 * first.
 */
#include "player/editors/celltable/sheet/compound_directory.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kav::editors::celltable {

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderBytes = 512;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// Where the header keeps what the walk needs.
constexpr std::size_t kMajorVersionAt = 0x1A;
constexpr std::size_t kByteOrderAt = 0x1C;
constexpr std::size_t kSectorShiftAt = 0x1E;
constexpr std::size_t kTableSectorCountAt = 0x2C;
constexpr std::size_t kFirstDirectorySectorAt = 0x30;
constexpr std::size_t kFirstExtraSlotSectorAt = 0x44;
constexpr std::size_t kExtraSlotSectorCountAt = 0x48;
constexpr std::size_t kHeaderSlotsAt = 0x4C;
constexpr std::size_t kHeaderSlots = 109;  // table sectors named in the header itself
constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kNameLengthAt = 0x40;
constexpr std::uint16_t kNameFieldBytes = 64;

// Joins two bytes, low byte first. There is no bounds check, so the caller must have at + 1 inside
// the vector.
std::uint16_t Read16(const std::vector<unsigned char>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t Read32(const std::vector<unsigned char>& bytes, std::size_t at) {
    // Each byte is widened to unsigned before the shift, since a high byte of 0x80 or more moved
    // up by 24 would not fit a signed int.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Whole sectors of the file; sector n starts after the header's sector, at (n + 1) * size.
class Sectors {
  public:
    // One sector is taken off for the header, and a partial sector at the end is not counted. A
    // file of 5632 bytes with 512-byte sectors gives 11 - 1 = 10, so sectors 0 to 9 are held. A
    // file shorter than one sector gives 0 without wrapping below zero.
    Sectors(std::istream& file, std::uint64_t fileBytes, std::uint32_t sectorBytes)
        : file_(file),
          sectorBytes_(sectorBytes),
          count_(fileBytes / sectorBytes > 0 ? fileBytes / sectorBytes - 1 : 0) {}

    std::uint32_t Bytes() const { return sectorBytes_; }
    bool Holds(std::uint32_t sector) const { return sector < count_; }
    std::uint64_t Count() const { return count_; }

    // Bytes [at, at + size) of a sector the file holds.
    bool Read(std::uint32_t sector, std::size_t at, std::vector<unsigned char>& into, std::size_t size) {
        if (!Holds(sector)) return false;
        into.resize(size);
        // A read that met the end of the file leaves failure flags set, and seekg would then fail
        // too, so they are cleared first.
        file_.clear();
        // The sector number is widened to 64 bits before the sum and product, which could overflow
        // 32 bits in a large file.
        file_.seekg(static_cast<std::streamoff>((std::uint64_t{sector} + 1) * sectorBytes_ + at));
        return static_cast<bool>(
            file_.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(size)));
    }

  private:
    std::istream& file_;
    const std::uint32_t sectorBytes_;
    const std::uint64_t count_;
};

// The sectors that hold the allocation table: those named in the header, then those named in the
// chain of extra slot sectors. Every slot past the table's sector count must be free.
std::optional<std::vector<std::uint32_t>> TableSectors(const std::vector<unsigned char>& header,
                                                       Sectors& sectors) {
    const std::uint32_t count = Read32(header, kTableSectorCountAt);
    // The count comes from the file, so it is limited to the sectors present before memory is
    // reserved for it.
    if (count == 0 || count > sectors.Count()) return std::nullopt;
    std::vector<std::uint32_t> table;
    table.reserve(count);
    // Accepts slots as table sectors until the announced count is reached; from then on a slot
    // passes only if it is marked free.
    const auto take = [&](std::uint32_t slot) {
        if (table.size() < count) {
            if (!sectors.Holds(slot)) return false;
            table.push_back(slot);
            return true;
        }
        return slot == kFreeSector;
    };
    for (std::size_t i = 0; i < kHeaderSlots; ++i)
        if (!take(Read32(header, kHeaderSlotsAt + 4 * i))) return std::nullopt;
    std::uint32_t next = Read32(header, kFirstExtraSlotSectorAt);
    const std::uint32_t extraCount = Read32(header, kExtraSlotSectorCountAt);
    // With 512-byte sectors this is 127 slots, followed by the link to the next extra sector.
    const std::size_t slotsPerSector = sectors.Bytes() / 4 - 1;  // the last names the next sector
    // This bounds the loop below even if the chain of extra sectors runs in a circle.
    if (extraCount > sectors.Count()) return std::nullopt;
    std::vector<unsigned char> sector;
    for (std::uint32_t k = 0; k < extraCount; ++k) {
        if (!sectors.Read(next, 0, sector, sectors.Bytes())) return std::nullopt;
        for (std::size_t i = 0; i < slotsPerSector; ++i)
            if (!take(Read32(sector, 4 * i))) return std::nullopt;
        next = Read32(sector, 4 * slotsPerSector);
    }
    // The table must be full, and the chain must stop exactly where the header's count says it
    // does.
    if (table.size() != count || (next != kEndOfChain && next != kFreeSector)) return std::nullopt;
    return table;
}

}  // namespace

CompoundDirectory CheckCompoundDirectory(std::istream& file) {
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    std::vector<unsigned char> header(kHeaderBytes);
    file.seekg(0);
    // A failed tellg gives -1, which also counts as too short and ends here as NotCompound.
    if (size < static_cast<std::streamoff>(kHeaderBytes) ||
        !file.read(reinterpret_cast<char*>(header.data()), kHeaderBytes) ||
        !std::equal(kSignature.begin(), kSignature.end(), header.begin()))
        return CompoundDirectory::NotCompound;
    // Version 3 has sectors of 512 bytes, version 4 of 4096.
    const std::uint16_t major = Read16(header, kMajorVersionAt);
    const std::uint16_t shift = Read16(header, kSectorShiftAt);
    // The sector size may only be 512 or 4096, so the shift that follows stays small and the
    // divisions by sector size never meet zero.
    if (Read16(header, kByteOrderAt) != 0xFFFE ||
        !((major == 3 && shift == 9) || (major == 4 && shift == 12)))
        return CompoundDirectory::Damaged;
    Sectors sectors(file, static_cast<std::uint64_t>(size), std::uint32_t{1} << shift);
    const auto table = TableSectors(header, sectors);
    if (!table) return CompoundDirectory::Damaged;
    const std::uint32_t entriesPerTableSector = sectors.Bytes() / 4;
    std::vector<unsigned char> bytes;
    std::uint32_t sector = Read32(header, kFirstDirectorySectorAt);
    // A directory has at least its root entry, and a chain visits each sector once at most.
    if (sector == kEndOfChain) return CompoundDirectory::Damaged;
    for (std::uint64_t visited = 0; sector != kEndOfChain; ++visited) {
        // A chain with no repeats cannot be longer than the number of sectors, so reaching that
        // number means it loops.
        if (visited >= sectors.Count() || !sectors.Read(sector, 0, bytes, sectors.Bytes()))
            return CompoundDirectory::Damaged;
        // Entries are 128 bytes, so a 512-byte sector is checked at offsets 0, 128, 256 and 384.
        for (std::size_t entry = 0; entry + kEntryBytes <= bytes.size(); entry += kEntryBytes)
            if (Read16(bytes, entry + kNameLengthAt) > kNameFieldBytes) return CompoundDirectory::Damaged;
        // Finds the table sector that holds this sector's link. With 512-byte sectors there are
        // 128 links in each, so sector 130 has its link in table sector 1 at byte 4 * 2 = 8.
        const std::size_t tableSector = sector / entriesPerTableSector;
        if (tableSector >= table->size() ||
            !sectors.Read((*table)[tableSector], 4 * (sector % entriesPerTableSector), bytes, 4))
            return CompoundDirectory::Damaged;
        // The buffer now holds the four link bytes in place of the directory sector, which is why
        // the name lengths are checked before this point. A free marker found here is refused by
        // the next round's read.
        sector = Read32(bytes, 0);
    }
    return CompoundDirectory::Sound;
}

}  // namespace kav::editors::celltable
