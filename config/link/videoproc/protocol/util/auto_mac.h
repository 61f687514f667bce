#pragma once
// The automatic MAC address offered by the network set-up: its last three groups follow the clock.
#include <chrono>
#include <cstdint>
#include <string>

namespace kav::vp {

// The fixed first three groups the callers put in front of AutoMacAddress.
inline constexpr const char* kAutoMacPrefix = "00-FF-FE";

// "-XX-XX-XX" from the whole seconds between 2011-07-06 01:00:01 and the local time of `now` (in
// either direction), divided by 3, its three low bytes each XOR 0xAA. The address changes every three
// seconds and repeats after 2^24 steps.
std::string AutoMacAddress(std::chrono::system_clock::time_point now);

// The same from the seconds counted from that moment.
std::string AutoMacAddressFromSeconds(int64_t seconds);

}  // namespace kav::vp
