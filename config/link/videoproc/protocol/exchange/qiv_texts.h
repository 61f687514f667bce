#pragma once
// The texts of the video-processor command layer: English keys passed through the translation
// lookup, with the translated device word put into a format's "%s".
#include <string>
#include <string_view>

#include "platform/win/gettext.h"

namespace kav::vp {

inline constexpr const char* kPleaseWait = ", please wait ...";
inline constexpr const char* kSucceeded = " successfully!";
inline constexpr const char* kFailed = " failed!";
inline constexpr const char* kDeviceWord = win::N_("video processor");
inline constexpr const char* kDevicesWord = win::N_("video processors");
inline constexpr const char* kPromptCaption = "Prompt";

// The translation of `text`.
std::string Tr(const char* text);
// The translation of `format` with every "%s" replaced by the translation of `word`.
std::string TrFormat(const char* format, const char* word);

}  // namespace kav::vp
