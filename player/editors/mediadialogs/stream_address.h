#pragma once
// Which addresses the streaming dialog accepts: network protocols only.
#include <string>
#include <string_view>

namespace kav::editors::mediadialogs {

// The schemes a stream address may start with (compared without regard to case).
inline constexpr std::string_view kStreamSchemes[] = {"http", "https", "rtsp", "rtmp", "udp", "tcp", "hls"};

// True when `address` is "<scheme>://..." with one of kStreamSchemes (also "hls+http" and
// "hls+https"); file names, "file:", "concat:" and every other reader are refused.
bool IsStreamAddress(std::string_view address);

}  // namespace kav::editors::mediadialogs
