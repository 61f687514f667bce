#pragma once
// The most the hardware and its parameter blocks can address. Files and read-backs that name more
// are refused rather than built: every card costs memory and a send.
#include <cstddef>

namespace kav::cfg {

// The backup header counts sending cards and screens in one byte each.
inline constexpr std::size_t kMaxTxcCount = 255;
inline constexpr std::size_t kMaxScreenCount = 255;
// Copy screens of one screen, as the connection editor offers them.
inline constexpr std::size_t kMaxCopyScreens = 16;
// Card numbers are 16-bit with 0xFFFF meaning "empty": the cards of a screen, its copies included.
inline constexpr std::size_t kMaxRxcCountPerScreen = 0xFFFF;

}  // namespace kav::cfg
