#pragma once
// The progress texts of a transfer: "512 Bytes/4096 Bytes", "2.5 KBytes/20.0 KBytes (About 1 Min 5 S)".
#include <chrono>
#include <cstdint>
#include <string>

namespace kav::vp {

// Bytes up to a total of 10240, KBytes with one decimal up to 1 MiB, MBytes above.
std::string FormatTransferProgress(uint32_t done, uint32_t total);

// The progress, and for a transfer under way the time left at the rate so far: " (About" then
// " N Min" when a minute or more is left and " N S" for the seconds, the words translated.
std::string FormatTransferTime(uint32_t done, uint32_t total, std::chrono::system_clock::time_point now,
                               std::chrono::system_clock::time_point start);

}  // namespace kav::vp
