#pragma once
// Constant tables shared by the configuration library's model and windows. Captions are the English
// texts; the windows translate them when they show them.
#include <array>
#include <optional>
#include <string_view>

#include "config/model/common/records.h"
#include "platform/win/gettext.h"

namespace kav::cfg {

// Translation-catalog codes by language id; entry 0 is empty.
inline constexpr std::array<std::string_view, 18> LanguageCodes = {
    "",   "en", "zh_cn", "zh_tw", "ko", "ja", "fr", "ru", "th",
    "ar", "de", "es",    "pt",    "vi", "kk", "hr", "tr", "he",
};

// The code of a language id; nullopt for ids outside the table.
std::optional<std::string_view> LanguageCode(int languageId);
// Whether the windows lay out from right to left in the language (Arabic, Hebrew).
bool IsRightToLeft(int languageId);

// Language id 2 (Simplified Chinese) selects the Chinese names of scans and firmware factories.
inline constexpr int kSimplifiedChineseLanguageId = 2;

extern const std::array<tag_RGBMux, 6> RgbMuxOptions;

// Sending-card input sizes offered to the user.
inline constexpr std::array<std::string_view, 20> InputResolutionPresets = {
    "800*600",  "1024*768",  "1280*720",  "1280*768",  "1280*800",  "1280*1024", "1366*768",
    "1440*900", "1440*1080", "1600*900",  "1600*1200", "1680*1050", "1728*1296", "1792*1344",
    "1920*540", "1920*1080", "1920*1200", "2048*1152", "2560*1600", "3840*1080",
};

// Route choices in list order (right to left first).
extern const std::array<tag_RouteSeq_Info, 4> RouteSeqOptions;

inline constexpr std::array<std::string_view, 4> DisplayModeCaptions = {
    win::N_("Video(Hight Refresh)"),
    win::N_("Recommended mode"),
    win::N_("Text mode"),
    win::N_("PWM"),
};

}  // namespace kav::cfg
