#pragma once
// The automatic MAC address: three octets derived from the time, so that devices set a few seconds
// apart get different addresses.
#include <string>

#include "platform/win/clock.h"

namespace kav::vp {

// The last three octets of an automatic MAC address for the time `t`, each led by "-": the whole
// seconds since 2011-07-06 01:00:01 (local time), divided by 3, bytes 2, 1 and 0 each XORed with 0xAA.
// They change every 3 seconds. Callers put "00-FF-FE" in front.
std::string AutoMacSuffix(win::Clock::WallTime t);

inline constexpr const char* kAutoMacPrefix = "00-FF-FE";

}  // namespace kav::vp
