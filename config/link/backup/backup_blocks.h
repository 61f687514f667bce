#pragma once
// The two configuration backup blocks kept in controller flash, so that a screen whose configuration
// file is lost can be read back: the sending-device block and the screen block. Pure: the model in,
// the bytes out.
#include <cstdint>
#include <vector>

#include "config/model/screen/tx.h"

namespace kav::link {

inline constexpr uint8_t kBackupMark = 0xCC;
inline constexpr std::size_t kTxcBackupHeader = 6;
inline constexpr std::size_t kTxcBackupRecord = 40;
inline constexpr std::size_t kScreenBackupHeader = 5;
inline constexpr std::size_t kScreenBackupRecord = 33;
inline constexpr std::size_t kCardBackupRecord = 137;

std::vector<uint8_t> BuildTxcBackupBlock(const cfg::TTx& tx);
std::vector<uint8_t> BuildScreenBackupBlock(const cfg::TTx& tx);

}  // namespace kav::link
