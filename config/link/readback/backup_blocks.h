#pragma once
// The two configuration backup blocks the controllers keep in flash, and their readers: the
// sending-device block (header of 6 bytes, 40-byte records) and the screen block (header of 5 bytes,
// 33-byte screen records, then 137-byte card records). Readers accept the older, shorter record
// sizes the header names and never use a byte outside the record.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kav::cfg {
class TTx;
}

namespace kav::link {

inline constexpr uint8_t kBackupMark = 0xCC;
inline constexpr std::size_t kTxcBackupHeader = 6;
inline constexpr std::size_t kScreenBackupHeader = 5;
inline constexpr uint8_t kTxcRecordSize = 40;
inline constexpr uint8_t kScreenRecordSize = 33;
inline constexpr uint8_t kCardRecordSize = 137;

std::vector<uint8_t> BuildTxcBackupBlock(const cfg::TTx& tx);
std::vector<uint8_t> BuildScreenBackupBlock(const cfg::TTx& tx);

struct TTxcBackupHeader {
    uint8_t count = 0;
    bool custom = false;
    uint8_t recordSize = 0;
};
struct TScreenBackupHeader {
    uint8_t screens = 0;
    uint8_t screenRecordSize = 0;
    uint8_t cardRecordSize = 0;
};
// Nothing when the block is too short or does not start with 0xCC.
std::optional<TTxcBackupHeader> DecodeTxcBackupHeader(std::span<const uint8_t> header);
std::optional<TScreenBackupHeader> DecodeScreenBackupHeader(std::span<const uint8_t> header);

// Resizes the sending-card list to the header's count and sets TxcArea_Custom.
void ApplyTxcBackupHeader(const TTxcBackupHeader& header, cfg::TTx& tx);
// The records into the sending cards (Version_Sub given).
void ApplyTxcBackupRecords(const TTxcBackupHeader& header, std::span<const uint8_t> records,
                           uint8_t versionSub, cfg::TTx& tx);

// Resizes the screen list and reads the screen records; gives the number of card records that follow.
std::size_t ApplyScreenRecords(const TScreenBackupHeader& header, std::span<const uint8_t> records,
                               cfg::TTx& tx, std::vector<uint8_t>& outputsByGroups);
// Empties every screen's card list and adds the cards of the records to their screens.
void ApplyCardRecords(const TScreenBackupHeader& header, std::span<const uint8_t> records,
                      const std::vector<uint8_t>& outputsByGroups, cfg::TTx& tx);

}  // namespace kav::link
