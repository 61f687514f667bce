#pragma once
// English texts of the command layer's progress and failure reports; each passes through translation where it
// is used.
#include <string>
#include <string_view>

namespace kav::vp::vptext {

inline constexpr const char* kParse = "Parse firmware update file";
inline constexpr const char* kReadVersion = "Read %s version";
inline constexpr const char* kErase = "Erase %s flash";
inline constexpr const char* kWriting = "Writing data to %s flash";
inline constexpr const char* kWriteMark = "Write %s flash mark";
inline constexpr const char* kUpdate = "Update %s firmware";
inline constexpr const char* kTypeDifferent = "%s type is different!";
inline constexpr const char* kVideoProcessor = "Video processor";
inline constexpr const char* kUnrecognized =
    "Unrecognized file type or file version number, please upgrade the latest software and try again!";
inline constexpr const char* kWait = ", please wait ...";
inline constexpr const char* kSucceeded = " successfully!";
inline constexpr const char* kFailed = " failed!";
inline constexpr const char* kReconnect = " Please reconnect!";

// The translated format with its "%s" replaced by `word`.
std::string Format(const char* format, std::string_view word);
// The translated text.
std::string Text(const char* text);

}  // namespace kav::vp::vptext
